#include "Platform/Desktop/RecentFilesChanges.h"
#include "Platform/Desktop/RecentFilesFolder.h"
#include "Platform/Desktop/RecentFilesRecorder.h"
#include "SidebarFixture.h"
#include "Support/EventDrain.h"

#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <cstdio>

using tarnix::test::SidebarTest;

namespace {

class VKLRecentPlaceTest : public SidebarTest {
protected:
    QStringList homeRows()
    {
        places.rebuildEntries();
        QStringList rows;
        for (const auto& entry : places.group(Type::home).entries)
            rows << entry->name + " " + entry->path();
        return rows;
    }
};

} // namespace

// Until a file was opened there is no "Recent" row; then it leads to the place that links it.
TEST_F(VKLRecentPlaceTest, TheRecentRowComesWithTheFirstOpenedFile)
{
    const QString folder = platform::RecentFilesFolder::path();
    EXPECT_EQ(homeRows(), QStringList{});

    writeFile(home() + "/doc.txt", "d");
    platform::RecentFilesRecorder::shared().record({{home() + "/doc.txt", "text/plain", "ed %f"}});
    platform::RecentFilesRecorder::shared().flush();
    EXPECT_EQ(homeRows(), QStringList{"Recent " + folder});
    EXPECT_EQ(QFileInfo(folder + "/doc.txt").symLinkTarget(), home() + "/doc.txt");
}

// Every start brings the place up to date, and each announcement rebuilds every sidebar: only a
// refresh that changed the place's links says so. Another program adding a file still does.
TEST_F(VKLRecentPlaceTest, TheRecentPlaceAnnouncesOnlyWhatChanged)
{
    QSignalSpy changes(&platform::RecentFilesChanges::shared(),
                       &platform::RecentFilesChanges::changed);
    auto& recorder = platform::RecentFilesRecorder::shared();
    writeFile(home() + "/doc.txt", "d");
    recorder.record({{home() + "/doc.txt", "text/plain", "ed %f"}});
    ASSERT_TRUE(changes.wait(5000));
    ASSERT_EQ(changes.size(), 1);

    // The next start's refresh, and another program rewriting the list as it was (GTK writes a
    // new file and renames it over the old one).
    recorder.refreshFolder();
    recorder.flush();
    const QString list = platform::RecentFiles::defaultFilePath();
    QFile file(list);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    writeFile(list + ".new", file.readAll());
    file.close();
    ASSERT_EQ(
        ::rename(QFile::encodeName(list + ".new").constData(), QFile::encodeName(list).constData()),
        0);
    recorder.refreshFolder();
    recorder.flush();
    ASSERT_TRUE(tarnix::test::drainPostedEvents());
    EXPECT_EQ(changes.size(), 1);

    writeFile(home() + "/other.txt", "o");
    ASSERT_TRUE(platform::RecentFiles::add({{home() + "/other.txt", "text/plain", "ed %f"}}));
    recorder.refreshFolder();
    EXPECT_TRUE(changes.wait(5000));
    EXPECT_EQ(homeRows(), QStringList{"Recent " + platform::RecentFilesFolder::path()});
}
