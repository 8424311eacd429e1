/*
 * Drives the shared VKLDataCenter through clipboard changes, start-up and template replacement,
 * then checks the state it holds. A FakeClipboard stands in for the general clipboard: a test
 * fills it with file URLs and a marker, notifies the center, and compares the paths VKLFileChanges
 * announced, which collect in m_announced. The base fixture is set up before the clipboard and
 * listener are installed, and torn down after the listener is gone.
 */
#include "Core/VKLConf.h"
#include "Core/VKLDataCenter.h"
#include "Core/VKLFileChanges.h"
#include "Platform/Desktop/VKLPasteboardType.h"
#include "Support/FakeClipboard.h"
#include "Support/TarnixTest.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <memory>

using tarnix::test::FakeClipboard;

namespace {

QList<QUrl> urls(const QStringList& paths)
{
    QList<QUrl> list;
    for (const QString& p : paths)
        list.append(QUrl::fromLocalFile(p));
    return list;
}

class VKLDataCenterSharedStateTest : public tarnix::test::TarnixTest {
protected:
    void SetUp() override
    {
        TarnixTest::SetUp();
        auto clipboard = std::make_unique<FakeClipboard>();
        // Kept as a plain pointer because ownership moves to the platform in the next statement;
        // it stays usable only as long as that clipboard remains installed.
        m_clipboard = clipboard.get();
        platform::Clipboard::setGeneral(std::move(clipboard));
        m_context = std::make_unique<QObject>();
        // The lambda captures this, so the connection is tied to m_context: destroying that object
        // disconnects it.
        QObject::connect(&VKLFileChanges::shared(), &VKLFileChanges::entryChanged, m_context.get(),
                         [this](const QString& path) { m_announced << path; });
    }

    void TearDown() override
    {
        // Disconnect first, so nothing announced during the base teardown reaches this fixture.
        m_context.reset();
        TarnixTest::TearDown();
    }

    // Plays another program changing the clipboard and waits for the cut set to settle.
    QStringList clipboardChanged(const QStringList& paths, const QString& marker)
    {
        // Drops earlier announcements, so the result holds just what this one change caused.
        m_announced.clear();
        QMap<QString, QString> strings;
        // An empty marker leaves the action entry out altogether, which is how a clipboard filled
        // by a program that knows nothing of the marker looks.
        if (!marker.isEmpty())
            strings.insert(VKLPasteboardType::action, marker);
        m_clipboard->setContent(urls(paths), strings);
        VKLDataCenter::shared().notifyPasteboardChanged();
        // Lets announcements that wait in the event loop arrive before the list is read.
        QCoreApplication::processEvents();
        // The cut files are kept in a QSet, which has no fixed order; sorting makes the lists
        // comparable.
        m_announced.sort();
        return m_announced;
    }

    FakeClipboard* m_clipboard = nullptr;
    std::unique_ptr<QObject> m_context;
    QStringList m_announced;
};

TEST_F(VKLDataCenterSharedStateTest, TheCutSetAnnouncesOnlyWhatChanged)
{
    auto& center = VKLDataCenter::shared();
    // The trailing slash of "/b/" is dropped both in the announcement and in the set, so a folder
    // has one spelling.
    EXPECT_EQ(clipboardChanged({"/a", "/b/"}, "cut"), (QStringList{"/a", "/b"}));
    EXPECT_EQ(center.cuttingFiles(), (QSet<QString>{"/a", "/b"}));
    EXPECT_EQ(clipboardChanged({"/a", "/b"}, "cut"), QStringList{});
    // From {/a, /b} to {/b, /c}: /a left and /c joined, so both are announced, while /b stays cut
    // and is not.
    EXPECT_EQ(clipboardChanged({"/b", "/c"}, "cut"), (QStringList{"/a", "/c"}));
    // A copy (no marker, or another one) empties the set and announces what was cut.
    EXPECT_EQ(clipboardChanged({"/x"}, "copy"), (QStringList{"/b", "/c"}));
    EXPECT_TRUE(center.cuttingFiles().isEmpty());
    EXPECT_EQ(clipboardChanged({"/x"}, ""), QStringList{});
}

TEST_F(VKLDataCenterSharedStateTest, UnmarkedCutFilesChangeSilently)
{
    // With the setting off the set must still follow the clipboard; only the announcements stop,
    // both when files enter it and when they leave.
    VKLConf::markCuttingFiles().set(false);
    EXPECT_EQ(clipboardChanged({"/a"}, "cut"), QStringList{});
    EXPECT_EQ(VKLDataCenter::shared().cuttingFiles(), QSet<QString>{"/a"});
    EXPECT_EQ(clipboardChanged({}, ""), QStringList{});
    EXPECT_TRUE(VKLDataCenter::shared().cuttingFiles().isEmpty());
    VKLConf::markCuttingFiles().set(true);
    clipboardChanged({"/z"}, "cut");
    // Discards the announcement made by the cut itself, so the one checked below can come only
    // from postCuttingFilesChanged(), which announces the current set although nothing changed.
    m_announced.clear();
    VKLDataCenter::shared().postCuttingFilesChanged();
    EXPECT_EQ(m_announced, QStringList{"/z"});
}

TEST_F(VKLDataCenterSharedStateTest, StartCreatesTheFoldersAndAcceptsNoUpdateRequest)
{
    auto& center = VKLDataCenter::shared();
    EXPECT_EQ(center.spacePath(), home() + "/.local/share/Tarnix/guest/spaces");
    EXPECT_EQ(center.newfileTemplatePath(), home() + "/.local/share/Tarnix/newfile.templates");
    int requests = 0;
    center.setUpdateRequest([&] { ++requests; });
    center.start();
    EXPECT_TRUE(QDir(center.spacePath()).exists());
    EXPECT_TRUE(QDir(center.newfileTemplatePath()).exists());
    // The count is read after both start() and checkUpdate(), so the two together must run the
    // callback exactly once.
    center.checkUpdate();
    EXPECT_EQ(requests, 1);
}

TEST_F(VKLDataCenterSharedStateTest, ReplacingATemplateNeverLosesIt)
{
    auto& center = VKLDataCenter::shared();
    const QString folder = center.newfileTemplatePath();
    makeDir(folder);
    const QString tmpl = folder + "/note.txt";
    writeFile(path("source.txt"), "new");
    auto read = [](const QString& p) {
        QFile f(p);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    };

    center.replaceTemplate("note.txt", path("source.txt")); // not there yet
    EXPECT_EQ(read(tmpl), "new");
    writeFile(path("other.txt"), "newer");
    center.replaceTemplate("note.txt", path("other.txt"));
    EXPECT_EQ(read(tmpl), "newer");
    // Source and target are one file here; removing the target before copying would destroy the
    // only content.
    center.replaceTemplate("note.txt", tmpl); // the template itself
    EXPECT_EQ(read(tmpl), "newer");
    center.replaceTemplate("note.txt", path("missing.txt")); // a copy that fails
    EXPECT_EQ(read(tmpl), "newer");
    // None of these is a plain file name: empty, the folder itself, its parent, and two names with
    // a separator. Each must be ignored rather than resolved against the folder.
    for (const char* name : {"", ".", "..", "../escape.txt", "a/b"})
        center.replaceTemplate(name, path("source.txt"));
    EXPECT_FALSE(QFile::exists(folder + "/../escape.txt"));
    // Hidden files are listed too, so a dot-named temporary left behind by a replacement would
    // fail the check.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"note.txt"});
}

} // namespace
