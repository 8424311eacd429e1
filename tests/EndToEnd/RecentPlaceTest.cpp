// The "Recent" place beside the desktop's other programs: what they opened, newest first,
// while the place is shown.

#include "EndToEnd/EndToEndFixture.h"
#include "Platform/Desktop/RecentFiles.h"
#include "Platform/Desktop/RecentFilesFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QUrl>

namespace {

// Checks that the "Recent" place follows the desktop's list of used files while a pane shows it.
// The helper writes that list from scratch on each call, and the test reads the outcome from two
// sides: the workspace the program saves, for the pane's folder and sort order, and the links in
// the place's folder, for its files. The list and the settings must be written before the program
// starts, so that its first view already rests on them.
class RecentPlaceTest : public EndToEndFixture {
protected:
    // The desktop's list as GTK writes it: a new file renamed over the old one.
    void writeRecentList(const QList<std::pair<QString, QString>>& usedAt)
    {
        QByteArray document = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                              "<xbel version=\"1.0\"\n"
                              "      xmlns:bookmark=\"http://www.freedesktop.org/standards/"
                              "desktop-bookmarks\"\n"
                              "      xmlns:mime=\"http://www.freedesktop.org/standards/"
                              "shared-mime-info\"\n>\n";
        for (const auto& [file, time] : usedAt) {
            // Percent-encoded, since a list entry holds a URL and not a path: "a older.txt"
            // becomes "a%20older.txt".
            const QByteArray href = QUrl::fromLocalFile(file).toEncoded();
            document += "  <bookmark href=\"" + href + "\" added=\"" + time.toUtf8() +
                        "\" modified=\"" + time.toUtf8() + "\" visited=\"" + time.toUtf8() +
                        "\">\n    <info>\n      <metadata owner=\"http://freedesktop.org\">\n"
                        "        <mime:mime-type type=\"text/plain\"/>\n"
                        "        <bookmark:applications>\n"
                        "          <bookmark:application name=\"gedit\" "
                        "exec=\"&apos;gedit %u&apos;\" modified=\"" +
                        time.toUtf8() +
                        "\" count=\"1\"/>\n"
                        "        </bookmark:applications>\n      </metadata>\n    </info>\n"
                        "  </bookmark>\n";
        }
        document += "</xbel>\n";
        const QString list = platform::RecentFiles::defaultFilePath();
        writeFile(list + QStringLiteral(".new"), document);
        // QFile::rename does not replace an existing file, so the old list has to go first. On the
        // first call there may be none: remove then returns false and the second half lets that
        // pass.
        ASSERT_TRUE(QFile::remove(list) || !QFileInfo::exists(list));
        ASSERT_TRUE(QFile::rename(list + QStringLiteral(".new"), list));
    }

    // A key missing from the saved workspace reads as an empty string or false, so a descending
    // check only means something together with the column's name.
    static bool sortsBy(const QJsonObject& saved, const QString& column, bool ascend)
    {
        const QJsonObject pane = saved.value(QStringLiteral("vd1")).toObject();
        return pane.value(QStringLiteral("sortColumn")).toString() == column &&
               pane.value(QStringLiteral("sortAscend")).toBool() == ascend;
    }
};

} // namespace

// A pane sorted by name opens the place newest first and sorts by name again once it goes
// back; a file another program opens meanwhile joins the place while it is shown.
TEST_F(RecentPlaceTest, TheRecentPlaceListsNewestFirstAndFollowsOtherPrograms)
{
    // Name ascending differs from the place's Date Modified descending in both column and
    // direction, so neither can pass for the other.
    storeSettings({{QStringLiteral("settings_default_sort_column"), QStringLiteral("Name")},
                   {QStringLiteral("settings_default_sort_ascend"), true}});
    const QString older = makeFile(QStringLiteral("docs/a older.txt"), "a\n");
    const QString newer = makeFile(QStringLiteral("docs/b newer.txt"), "b\n");
    const QString later = makeFile(QStringLiteral("docs/c later.txt"), "c\n");
    // Listed oldest first, the reverse of the order the place should show.
    writeRecentList({{older, QStringLiteral("2024-03-01T09:00:00.000001Z")},
                     {newer, QStringLiteral("2025-03-01T09:00:00Z")}});
    const QString docs = home() + QStringLiteral("/docs");
    const QString window = startOn({docs});
    ASSERT_FALSE(window.isEmpty());
    // The starting order must be on record before the place is opened, or the return to it at the
    // end would prove little.
    ASSERT_TRUE(waitForSavedWorkspace(window, QStringLiteral("Default"), [](const auto& saved) {
        return sortsBy(saved, QStringLiteral("Name"), true);
    }));

    // Go ▸ Recent, the item above Go to Location at the menu's end.
    const QString place = platform::RecentFilesFolder::path();
    ASSERT_TRUE(clickPane(window, 1));
    ASSERT_TRUE(runMenuItem(window, QStringLiteral("g"), -2));
    EXPECT_TRUE(waitForSavedWorkspace(window, QStringLiteral("Default"), [&](const auto& saved) {
        return paneRoot(saved, 1) == place &&
               sortsBy(saved, QStringLiteral("Date Modified"), false);
    })) << QJsonDocument(readWorkspace(QStringLiteral("Default"))).toJson().toStdString();
    EXPECT_EQ(QFileInfo(place + QStringLiteral("/b newer.txt")).symLinkTarget(), newer);

    // The third file has been on disk since the start, so only its new entry in the list can bring
    // it into the place.
    writeRecentList({{older, QStringLiteral("2024-03-01T09:00:00.000001Z")},
                     {newer, QStringLiteral("2025-03-01T09:00:00Z")},
                     {later, QStringLiteral("2025-04-01T09:00:00Z")}});
    EXPECT_TRUE(waitUntil([&] {
        return QFileInfo(place + QStringLiteral("/c later.txt")).symLinkTarget() == later;
    })) << "what another program opened did not join the place";

    // Go ▸ Back, the menu's first item.
    ASSERT_TRUE(runMenuItem(window, QStringLiteral("g")));
    // Folder and order must match in the same saved state: the place's own sorting may not stick
    // to the folder.
    EXPECT_TRUE(waitForSavedWorkspace(window, QStringLiteral("Default"), [&](const auto& saved) {
        return paneRoot(saved, 1) == docs && sortsBy(saved, QStringLiteral("Name"), true);
    })) << QJsonDocument(readWorkspace(QStringLiteral("Default"))).toJson().toStdString();
}
