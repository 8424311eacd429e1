#include "EndToEnd/EndToEndFixture.h"
#include "Extension/FileFacts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

const QString kDefault = QStringLiteral("Default");
// The first button of the toolbar, in the window: below the menu bar, at the leading end.
const QPoint kToolbarButton(22, 45);

// The user keeps a short context menu (Preferences > Menu): the steps below then reach their
// item the same way whatever "Open With", "Share" and "Services" offer on the machine.
QVariantMap contextMenuOf(const QStringList& items)
{
    QStringList identifiers;
    for (const QString& item : items)
        identifiers << QStringLiteral("com.tessalwick.tarnix.") + item;
    return {{QStringLiteral("settings_enabled_context_menu_items"), identifiers}};
}

class ToolsTest : public EndToEndFixture {
protected:
    // Right-clicks the first row of pane `pane` after selecting everything in it, and waits
    // until the context menu is drawn.
    bool openContextMenuOnRow(const QString& window, int pane)
    {
        const QRect row = selectAllAndFindRow(window, pane);
        if (row.isEmpty())
            return false;
        const QImage before = grabScreen();
        return xdo().click(window, row.center().x(), row.center().y(), 3) &&
               waitForScreenChange(before) && waitForSteadyScreen();
    }

    static bool installed(const QString& tool)
    {
        const bool found = !QStandardPaths::findExecutable(tool).isEmpty();
        EXPECT_TRUE(found) << tool.toStdString() << " is not installed (scripts/setup installs it)";
        return found;
    }

    static QString runTool(const QString& program, const QStringList& arguments)
    {
        QProcess tool;
        tool.start(program, arguments);
        if (!tool.waitForFinished(30000) || tool.exitStatus() != QProcess::NormalExit ||
            tool.exitCode() != 0)
            return {};
        return QString::fromUtf8(tool.readAllStandardOutput());
    }
};

// With two templates File > New File is a submenu; its second entry makes a file of that name
// in the active pane's folder with the bytes of the template's file.
TEST_F(ToolsTest, MakesAFileFromATemplate)
{
    storeSettings({{QStringLiteral("settings_newfile_templates"),
                    QStringList{QStringLiteral("untitled.txt"), QStringLiteral("Letter.md")}}});
    makeFile(QStringLiteral(".local/share/Tarnix/newfile.templates/Letter.md"), "Dear reader,\n");
    const QString folder = home() + QStringLiteral("/letters");
    QDir().mkpath(folder);
    const QString window = startOn({folder});
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(clickPane(window, 1));
    // New File is the first item of the File menu; Right opens its submenu on the first entry.
    ASSERT_TRUE(press(window, {QStringLiteral("alt+f"), QStringLiteral("Right"),
                               QStringLiteral("Down"), QStringLiteral("Return")}));
    const QString made = folder + QStringLiteral("/Letter.md");
    EXPECT_TRUE(waitUntil([&] { return contentOf(made) == "Dear reader,\n"; }));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 1);
    press(window, {QStringLiteral("Escape")});
}

// A template that is a link to a file kept elsewhere gives the new file that file's bytes: the
// new file is a plain file, not another link.
TEST_F(ToolsTest, MakesAFileFromATemplateThatIsALink)
{
    storeSettings({{QStringLiteral("settings_newfile_templates"),
                    QStringList{QStringLiteral("untitled.txt"), QStringLiteral("Invoice.txt")}}});
    makeFile(QStringLiteral("Templates/invoice-form.txt"), "Invoice no. ____\n");
    const QString templates = home() + QStringLiteral("/.local/share/Tarnix/newfile.templates");
    QDir().mkpath(templates);
    ASSERT_TRUE(QFile::link(home() + QStringLiteral("/Templates/invoice-form.txt"),
                            templates + QStringLiteral("/Invoice.txt")));
    const QString folder = home() + QStringLiteral("/invoices");
    QDir().mkpath(folder);
    const QString window = startOn({folder});
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(clickPane(window, 1));
    ASSERT_TRUE(press(window, {QStringLiteral("alt+f"), QStringLiteral("Right"),
                               QStringLiteral("Down"), QStringLiteral("Return")}));
    const QString made = folder + QStringLiteral("/Invoice.txt");
    EXPECT_TRUE(waitUntil([&] { return contentOf(made) == "Invoice no. ____\n"; }));
    EXPECT_FALSE(QFileInfo(made).isSymLink());
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 1);
    press(window, {QStringLiteral("Escape")});
}

// The context menu's "Tags..." opens the tag editor of the selection; a tag typed for the first
// time and Return write it on the file and add it to the tag list. "tag:" and the tag's name in
// the path bar show the tag's folder, which lists the file: copied from there it lands in
// another pane.
TEST_F(ToolsTest, TagsAFileAndFindsItInTheTagFolder)
{
    storeSettings(contextMenuOf({QStringLiteral("tags")}));
    const QString file = makeFile(QStringLiteral("tagging/report.txt"), "quarterly\n");
    const QString other = makeFolderOfFiles(QStringLiteral("other"), 1);
    const QString collected = home() + QStringLiteral("/collected");
    QDir().mkpath(collected);
    const QString window = startOn({home() + QStringLiteral("/tagging"), other, collected});
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(openContextMenuOnRow(window, 1));
    // The menu holds the colour row and "Tags..." below it: Up from nothing reaches the last.
    ASSERT_TRUE(xdo().keys({QStringLiteral("Up"), QStringLiteral("Return")}));
    ASSERT_TRUE(waitForSteadyScreen());
    // A comma makes the typed name a token (and closes the list of known tags it matches).
    ASSERT_TRUE(xdo().type(QStringLiteral("Quarterly,")));
    ASSERT_TRUE(waitForSteadyScreen());
    ASSERT_TRUE(xdo().keys({QStringLiteral("Return")}));
    ASSERT_TRUE(waitUntil([&] {
        return tagNames(QUrl::fromLocalFile(file)).value_or(QStringList()) ==
               QStringList{QStringLiteral("Quarterly")};
    })) << tagNames(QUrl::fromLocalFile(file)).value_or(QStringList()).join(u',').toStdString();

    ASSERT_TRUE(clickPane(window, 2));
    ASSERT_TRUE(press(window, {QStringLiteral("ctrl+l"), QStringLiteral("ctrl+a")}));
    ASSERT_TRUE(type(window, QStringLiteral("tag:Quarterly")));
    ASSERT_TRUE(press(window, {QStringLiteral("Return")}));
    ASSERT_TRUE(waitForSavedWorkspace(window, kDefault, [](const QJsonObject& saved) {
        return paneRoot(saved, 2) == QStringLiteral("tag:Quarterly");
    }));
    ASSERT_FALSE(selectAllAndFindRow(window, 2).isEmpty()) << "the tag folder lists nothing";
    ASSERT_TRUE(press(window, {QStringLiteral("ctrl+c")}));
    ASSERT_TRUE(clickPane(window, 3));
    ASSERT_TRUE(press(window, {QStringLiteral("ctrl+v")}));
    EXPECT_TRUE(waitUntil(
        [&] { return contentOf(collected + QStringLiteral("/report.txt")) == "quarterly\n"; }));
}

// The toolbar's Tags… button opens the tag editor for the selection under itself, with no
// context menu opened before; a tag typed there and Return write it on the file.
TEST_F(ToolsTest, TagsAFileFromTheToolbar)
{
    // The toolbar holds only the button, at its leading end.
    storeSettings({{QStringLiteral("cached_toolbar_item_identifiers"),
                    QStringList{QStringLiteral("com.tessalwick.tarnix.edit_tag")}}});
    const QString file = makeFile(QStringLiteral("tagging/report.txt"), "quarterly\n");
    const QString window = startOn({home() + QStringLiteral("/tagging")});
    ASSERT_FALSE(window.isEmpty());
    ASSERT_FALSE(selectAllAndFindRow(window, 1).isEmpty());
    const QImage before = grabScreen();
    ASSERT_TRUE(xdo().click(window, kToolbarButton.x(), kToolbarButton.y()));
    ASSERT_TRUE(waitForScreenChange(before));
    ASSERT_TRUE(waitForSteadyScreen());
    ASSERT_TRUE(xdo().type(QStringLiteral("Quarterly,")));
    ASSERT_TRUE(waitForSteadyScreen());
    ASSERT_TRUE(xdo().keys({QStringLiteral("Return")}));
    EXPECT_TRUE(waitUntil([&] {
        return tagNames(QUrl::fromLocalFile(file)).value_or(QStringList()) ==
               QStringList{QStringLiteral("Quarterly")};
    })) << tagNames(QUrl::fromLocalFile(file)).value_or(QStringList()).join(u',').toStdString();
}

// Command-F opens the search window; with the workspace as its scope, a name finds the folder
// in a pane's folder, and Return on the first result opens it in a pane of the window.
TEST_F(ToolsTest, SearchesByNameAndOpensTheResult)
{
    const QString projects = makeFolderOfFiles(QStringLiteral("projects"), 20);
    const QString found =
        makeFolderOfFiles(QStringLiteral("projects/deep/inside/harbour-plans"), 3);
    const QString window = startOn({projects});
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(clickPane(window, 1));
    ASSERT_TRUE(press(window, {QStringLiteral("ctrl+f")}));
    const QString search = waitForWindow(QStringLiteral("Search"));
    ASSERT_FALSE(search.isEmpty());
    // The scope after the name field: below "Global" and a separator, the workspace.
    ASSERT_TRUE(press(
        search, {QStringLiteral("Tab"), QStringLiteral("Down"), QStringLiteral("shift+Tab")}));
    ASSERT_TRUE(type(search, QStringLiteral("harbour-pl")));
    // Down goes from the field to the first result once there is one; Return opens it and
    // closes the window.
    ASSERT_TRUE(waitUntil(
        [&] {
            press(search, {QStringLiteral("Down"), QStringLiteral("Return")});
            return waitUntil(
                [&] { return xdo().windowsNamed(QStringLiteral("^Search$")).isEmpty(); }, 1000);
        },
        20000));
    EXPECT_TRUE(waitForSavedWorkspace(window, kDefault, [&](const QJsonObject& saved) {
        for (int pane = 1; pane <= 4; ++pane) {
            if (paneRoot(saved, pane) == found)
                return true;
        }
        return false;
    }));
}

// "Hash Value" in the context menu opens the checksum window; a click on the SHA-256 row copies
// the digest, which is the one `sha256sum` computes.
TEST_F(ToolsTest, ComputesASha256LikeSha256sum)
{
    ASSERT_TRUE(installed(QStringLiteral("xclip")) && installed(QStringLiteral("sha256sum")));
    QVariantMap settings = contextMenuOf({QStringLiteral("file_hash")});
    // SHA-256 alone is ticked.
    settings.insert(QStringLiteral("settings_file_hash_default_types"), QVariantList{2});
    storeSettings(settings);
    QByteArray content;
    for (int i = 0; i < 5000; ++i)
        content += "line " + QByteArray::number(i) + '\n';
    const QString file = makeFile(QStringLiteral("sums/data.bin"), content);
    const QString expected =
        runTool(QStringLiteral("sha256sum"), {file}).section(QLatin1Char(' '), 0, 0);
    ASSERT_EQ(expected.size(), 64);
    const QString window = startOn({home() + QStringLiteral("/sums")});
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(openContextMenuOnRow(window, 1));
    ASSERT_TRUE(press(window, {QStringLiteral("Down"), QStringLiteral("Return")}));
    const QString checksums = waitForWindow(QStringLiteral("Checksums"));
    ASSERT_FALSE(checksums.isEmpty());
    // The digest row lies above the field at the bottom; clicks go up from there until one
    // lands on it once its digest is known (the boxes at the top stay untouched).
    const QRegularExpression digest(QStringLiteral("^[0-9a-f]{64}$"));
    QString copied;
    ASSERT_TRUE(waitUntil(
        [&] {
            const QRect frame = xdo().geometry(checksums);
            for (int y = frame.height() - 8; y > 40 && !copied.contains(digest); y -= 6) {
                xdo().click(checksums, frame.width() / 2, y);
                waitUntil([&] { return (copied = clipboardText().trimmed()).contains(digest); },
                          300);
            }
            return copied.contains(digest);
        },
        20000))
        << copied.toStdString();
    EXPECT_EQ(copied, expected);
}

// File > Compress makes a ZIP archive of the selected folder beside it, which `unzip -l` lists
// with the folder's files.
TEST_F(ToolsTest, CompressesAFolderToZip)
{
    ASSERT_TRUE(installed(QStringLiteral("unzip")));
    const QString parent = home() + QStringLiteral("/packing");
    makeFile(QStringLiteral("packing/album/one.txt"), "one\n");
    makeFile(QStringLiteral("packing/album/two.txt"), "two\n");
    makeFile(QStringLiteral("packing/album/inner/three.txt"), "three\n");
    const QString window = startOn({parent});
    ASSERT_FALSE(window.isEmpty());
    ASSERT_FALSE(selectAllAndFindRow(window, 1).isEmpty());
    // From the end of the File menu: Quit, Preferences, Empty Trash, Move to Trash, Quick Look,
    // Duplicate, Compress (all enabled with a selection).
    ASSERT_TRUE(runMenuItem(window, QStringLiteral("f"), -7));
    const QString archive = parent + QStringLiteral("/album.zip");
    QString listing;
    EXPECT_TRUE(waitUntil([&] {
        listing = QFileInfo::exists(archive)
                      ? runTool(QStringLiteral("unzip"), {QStringLiteral("-l"), archive})
                      : QString();
        return listing.contains(QStringLiteral("album/inner/three.txt"));
    })) << listing.toStdString();
    for (const char* name : {"album/one.txt", "album/two.txt", "album/inner/three.txt"})
        EXPECT_TRUE(listing.contains(QLatin1String(name))) << name;
    EXPECT_EQ(contentOf(parent + QStringLiteral("/album/one.txt")), "one\n");
}

} // namespace
