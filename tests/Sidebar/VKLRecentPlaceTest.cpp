#include "Platform/Desktop/RecentFilesFolder.h"
#include "Platform/Desktop/RecentFilesRecorder.h"
#include "SidebarFixture.h"

#include <QFileInfo>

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
