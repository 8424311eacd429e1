/*
 * Runs paste, drop, copy and the new-item commands against a view whose root is a tag folder and
 * checks that each leaves the disk untouched. The fixture puts a real file on the clipboard and a
 * real folder named like the tag in the working directory, so a command that took the tag for a
 * relative path would leave a trace. One loop runs the commands and makes the same checks after
 * each.
 */
#include "Model/VKLTagEntry.h"
#include "SpaceCommandTestSupport.h"
#include "SpaceView/VKLSpaceClipboardCommands.h"
#include "SpaceView/VKLSpaceDrop.h"
#include "SpaceView/VKLSpaceFileOperations.h"
#include "SpaceView/VKLSpaceNewItems.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <functional>

using namespace tarnix::test;

namespace {

// A tag folder ("tag:Red") is a search, not a place: nothing is pasted, dropped or made in it,
// even where a folder of that name lies in the working directory.
class SpaceTagFolderTest : public SpaceCommandTest {
protected:
    void SetUp() override
    {
        SpaceCommandTest::SetUp();
        m_workingDirectory = QDir::currentPath();
        makeDir(path("tag:Red"));
        // With the parent as working directory, the relative path "tag:Red" resolves to the folder
        // just made.
        QDir::setCurrent(QFileInfo(path("tag:Red")).path());
        tag = VKLTagEntry::make(QStringLiteral("tag:Red"), false, false);
        content.setRoot(tag, false);
        content.controller = presenter;
        clipboard->setContent({platform::fileUrlFromPath(path("r/a.txt"))});
    }
    void TearDown() override
    {
        // The working directory belongs to the whole process, so it is put back for the tests that
        // follow.
        QDir::setCurrent(m_workingDirectory);
        SpaceCommandTest::TearDown();
    }

    VKLFileEntryPtr tag;
    VKLSpaceClipboardCommands clipboardCommands{content};
    // Really creates the file and returns its path, or nullopt if it can't be opened, so a wrongly
    // allowed newFile shows up in the folder check.
    VKLSpaceNewItems newItems{content, [](const QString& name, const QString& folder) {
                                  QFile file(folder + "/" + name);
                                  return file.open(QIODevice::WriteOnly)
                                             ? std::optional(file.fileName())
                                             : std::nullopt;
                              }};

private:
    QString m_workingDirectory;
};

} // namespace

TEST_F(SpaceTagFolderTest, NothingIsPastedDroppedOrMadeInATagFolder)
{
    // The clipboard holds r/a.txt from SetUp, so the refusal can't be due to an empty clipboard.
    EXPECT_FALSE(clipboardCommands.canPaste());

    QMimeData data;
    // A local file and a web address, since a drop can take either; the web address is what the
    // check for example.com.webloc below is about.
    data.setUrls({platform::fileUrlFromPath(path("r/b.txt")), QUrl("https://example.com/")});
    const struct {
        const char* name;
        std::function<void()> run;
    } commands[] = {
        {"paste", [&] { EXPECT_FALSE(clipboardCommands.paste(nullptr, false)); }},
        {"paste after cut", [&] { EXPECT_FALSE(clipboardCommands.paste(tag, true)); }},
        {"drop",
         [&] {
             EXPECT_FALSE(VKLSpaceDrop(content).performDrop(
                 {&data, Qt::CopyAction | Qt::MoveAction}, nullptr, tag));
         }},
        {"copy into",
         [&] {
             EXPECT_FALSE(VKLSpaceFileOperations::of(content)->performFileOperation(
                 tag, {path("r/a.txt")}, true));
         }},
        {"new file", [&] { newItems.newFile(QStringLiteral("untitled.txt"), tag); }},
        {"new folder", [&] { newItems.newFolder(tag); }},
    };
    for (const auto& command : commands) {
        command.run();
        // Checked after every command, so that a failure names the one that caused it.
        EXPECT_TRUE(VKLFileOperationManager::shared().tasks()->empty()) << command.name;
        EXPECT_TRUE(QDir(path("tag:Red")).isEmpty()) << command.name;
        EXPECT_FALSE(QFileInfo::exists(path("example.com.webloc"))) << command.name;
    }
    // The sources must survive as well, since the paste after a cut and the drop with a move
    // action could have taken them away.
    EXPECT_TRUE(QFileInfo::exists(path("r/a.txt")));
    EXPECT_TRUE(QFileInfo::exists(path("r/b.txt")));
    EXPECT_TRUE(alerts->messages.empty());
}
