#include "EndToEnd/EndToEndFixture.h"

namespace {

const QString kDefault = QStringLiteral("Default");

using FolderTest = EndToEndFixture;

// A folder of a few hundred files given on the command line opens in the first pane, whose
// view type follows Command-1, -2 and -3 (icons, list, columns) and stays on the same pane.
TEST_F(FolderTest, OpensAFolderAndSwitchesItsViews)
{
    const QString folder = makeFolderOfFiles(QStringLiteral("many"), 300);
    launch({folder});
    const QString window = waitForWindow(kDefault);
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(waitForSavedWorkspace(
        window, kDefault, [&](const QJsonObject& saved) { return paneRoot(saved, 1) == folder; }));
    ASSERT_TRUE(clickPane(window, 1));
    const struct {
        const char* key;
        int viewType;
    } steps[] = {{"ctrl+1", 1}, {"ctrl+3", 3}, {"ctrl+2", 2}, {"ctrl+1", 1}, {"ctrl+2", 2}};
    for (const auto& step : steps) {
        ASSERT_TRUE(press(window, {QString::fromLatin1(step.key)}));
        EXPECT_TRUE(waitForSavedWorkspace(window, kDefault,
                                          [&](const QJsonObject& saved) {
                                              return paneViewType(saved, 1) == step.viewType &&
                                                     paneRoot(saved, 1) == folder;
                                          }))
            << step.key << " saved " << paneViewType(readWorkspace(kDefault), 1);
    }
    // The other panes kept theirs: the keyboard never left the first pane.
    const QJsonObject saved = readWorkspace(kDefault);
    for (int pane = 2; pane <= 4; ++pane)
        EXPECT_EQ(paneViewType(saved, pane), 2) << pane;
}

// Command-L opens the pane's path field; a typed path and Return go there.
TEST_F(FolderTest, TypesAPathIntoThePathBar)
{
    const QString start = makeFolderOfFiles(QStringLiteral("start"), 3);
    const QString target = makeFolderOfFiles(QStringLiteral("typed/into the bar"), 2);
    launch({start});
    const QString window = waitForWindow(kDefault);
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(waitForSavedWorkspace(
        window, kDefault, [&](const QJsonObject& saved) { return paneRoot(saved, 1) == start; }));
    ASSERT_TRUE(clickPane(window, 1));
    ASSERT_TRUE(press(window, {QStringLiteral("ctrl+l"), QStringLiteral("ctrl+a")}));
    ASSERT_TRUE(type(window, target));
    ASSERT_TRUE(press(window, {QStringLiteral("Return")}));
    EXPECT_TRUE(waitForSavedWorkspace(
        window, kDefault, [&](const QJsonObject& saved) { return paneRoot(saved, 1) == target; }));
}

} // namespace
