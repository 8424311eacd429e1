/*
 * Checks the commands that hand a view's entries to other windows: checksums, archives, the
 * preview panel and the slide show. Recording fakes stand in for the tool windows and the panel,
 * while the entries come from a real folder tree with links. The preview case follows the
 * selection from the content through the VKLSpaceQuickLookSource to the panel, and key events back
 * from the source to a callback.
 */
#include "SpaceView/VKLSpaceToolCommands.h"

#include "Platform/Files/FileName.h"
#include "Platform/Runtime/KeyEvent.h"
#include "SpaceView/VKLSpaceQuickLookSource.h"
#include "SpaceView/VKLSpaceToolWindows.h"
#include "SpaceViewFakes.h"
#include "Support/TarnixTest.h"

#include <QFile>

namespace {

using namespace tarnix::test;
using Entries = std::vector<VKLFileEntryPtr>;

class RecordingToolWindows : public VKLSpaceToolWindows {
public:
    void showArchiveSheet(const QStringList& paths) override { archives.push_back(paths); }
    void showChecksumWindow(const QList<QUrl>& urls) override { checksums.push_back(urls); }

    std::vector<QStringList> archives;
    std::vector<QList<QUrl>> checksums;
};

// A panel that keeps just enough state for the toggle to be decided: whether it is visible and
// which source it shows. The calls list records the order of what it was told to do; releaseSource
// clears the source without an entry there.
class RecordingPanel : public VKLQuickLookPanel {
public:
    bool isVisible() const override { return visible; }
    const VKLQuickLookSource* shownSource() const override { return source; }
    void showFor(VKLQuickLookSource& shown) override
    {
        source = &shown;
        visible = true;
        calls << "show";
    }
    void releaseSource(VKLQuickLookSource&) override { source = nullptr; }
    void reloadItems() override { calls << "reload"; }
    void close() override
    {
        visible = false;
        calls << "close";
    }
    // Reports success, so the command goes on as if full screen had been reached.
    bool showFullScreenFor(VKLQuickLookSource& shown) override
    {
        source = &shown;
        visible = true;
        calls << "fullscreen";
        return true;
    }

    bool visible = false;
    VKLQuickLookSource* source = nullptr;
    QStringList calls;
};

class VKLSpaceToolCommandsTest : public TarnixTest {
protected:
    void SetUp() override
    {
        TarnixTest::SetUp();
        writeFile(path("shown/a.txt"));
        writeFile(path("shown/sub/inner.txt"));
        // One link to a file and one to a folder, because the commands treat a link according to
        // its target.
        QFile::link(path("shown/a.txt"), path("shown/to-file"));
        QFile::link(path("shown/sub"), path("shown/to-folder"));
        content.setRoot(VKLFileEntry::make(path("shown"), nullptr, true, false, true), false);
        // Loads the tree down to the nested file, so that child() can find the entries by path.
        content.root()->loadChildrenToPath(path("shown/sub/inner.txt"));
        // The links' targets, as the view's facts reading gives them.
        child("shown/to-file")->prepareExtra();
        child("shown/to-folder")->prepareExtra();
    }

    VKLFileEntryPtr child(const char* name)
    {
        return content.root()->descendantForPath(path(name));
    }
    static QUrl url(const QString& path) { return platform::fileUrlFromPath(path); }

    // The order of these members matters: source and commands are built from the content, windows
    // and panel declared before them, and are destroyed first.
    RecordingContent content;
    RecordingToolWindows windows;
    RecordingPanel panel;
    std::vector<std::pair<QString, bool>> forwardedKeys;
    VKLSpaceQuickLookSource source{content, [this](const platform::KeyEvent& event, bool down) {
                                       forwardedKeys.emplace_back(event.characters, down);
                                   }};
    VKLSpaceToolCommands commands{content, windows, &panel, source};
};

TEST_F(VKLSpaceToolCommandsTest, ChecksumsTakeFilesAndLinksToFilesOnly)
{
    // With only a folder and a link to a folder nothing is left to hash, and no window opens.
    commands.showFileHash({child("shown/sub"), child("shown/to-folder")});
    EXPECT_TRUE(windows.checksums.empty());
    // The folder drops out, and the link to a file stays under its own path, in the order given.
    commands.showFileHash({child("shown/sub"), child("shown/to-file"), child("shown/a.txt")});
    commands.showFileHash({child("shown/a.txt")});
    ASSERT_EQ(windows.checksums.size(), 2u);
    EXPECT_EQ(windows.checksums[0],
              (QList<QUrl>{url(path("shown/to-file")), url(path("shown/a.txt"))}));
}

TEST_F(VKLSpaceToolCommandsTest, CompressPassesTopLevelPathsOnly)
{
    commands.compress({});
    // The nested file is left out because its folder is in the list and already contains it. The
    // paths arrive as a.txt before sub, although sub was given first.
    commands.compress({child("shown/sub/inner.txt"), child("shown/sub"), child("shown/a.txt")});
    ASSERT_EQ(windows.archives.size(), 1u);
    EXPECT_EQ(windows.archives[0], (QStringList{path("shown/a.txt"), path("shown/sub")}));
    commands.shareViaAirDrop({child("shown/a.txt")});
    // Still the one archive from compress: sharing opens no archive sheet.
    EXPECT_EQ(windows.archives.size(), 1u);
}

TEST_F(VKLSpaceToolCommandsTest, ThePreviewShowsTheSelectionAndTakesItsKeys)
{
    // Nothing is selected yet, so neither command may reach the panel.
    commands.toggleQuickLook();
    commands.instantSlideShow();
    EXPECT_TRUE(panel.calls.isEmpty());

    content.setSelectedItems(
        {child("shown/to-folder"), child("shown/a.txt"), child("shown/to-file")});
    commands.toggleQuickLook();
    EXPECT_EQ(panel.calls, (QStringList{"show", "reload"}));
    ASSERT_EQ(panel.source, &source);
    EXPECT_EQ(source.previewItemCount(), 3);
    // A link previews what it points to; a position past the selection gives nothing.
    EXPECT_EQ(source.previewItemPath(0), path("shown/sub"));
    EXPECT_EQ(source.previewItemPath(1), path("shown/a.txt"));
    EXPECT_EQ(source.previewItemPath(2), path("shown/a.txt"));
    EXPECT_FALSE(source.previewItemPath(3));
    EXPECT_FALSE(source.previewItemPath(-1));

    platform::KeyEvent down;
    down.characters = QStringLiteral("j");
    // Both the press and the release are passed on, each with its own flag.
    source.previewKeyEvent(down, true);
    source.previewKeyEvent(down, false);
    EXPECT_EQ(forwardedKeys, (std::vector<std::pair<QString, bool>>{{"j", true}, {"j", false}}));

    // The command toggles: shown for this view, the panel closes; for another source, the
    // panel turns to this view.
    panel.calls.clear();
    commands.toggleQuickLook();
    EXPECT_EQ(panel.calls, QStringList{"close"});
    // A second source with an empty key callback over the same content; the panel must tell
    // sources apart by identity, not by what they show.
    VKLSpaceQuickLookSource other{content, {}};
    panel.showFor(other);
    panel.calls.clear();
    commands.toggleQuickLook();
    EXPECT_EQ(panel.calls, (QStringList{"show", "reload"}));
    EXPECT_EQ(panel.source, &source);

    panel.calls.clear();
    // The panel is open at this point, so it is closed before it goes full screen, and its items
    // are reloaded last.
    commands.instantSlideShow();
    EXPECT_EQ(panel.calls, (QStringList{"close", "fullscreen", "reload"}));

    // Without a panel nothing happens.
    VKLSpaceToolCommands withoutPanel(content, windows, nullptr, source);
    withoutPanel.toggleQuickLook();
    withoutPanel.instantSlideShow();
}

} // namespace
