/*
 * Drives VKLSpaceHistory without a pane or files on disk. Scripted steps push folders and move
 * back and forward, and the test then compares the kept paths and the index of the current one.
 * Further tests cover the limit of fifty entries, folders that differ only in case, and indexes
 * out of range.
 */
#include "SpaceView/VKLSpaceHistory.h"

#include "Extension/PathString.h"
#include "Support/TarnixTest.h"

namespace {

VKLFileEntryPtr entry(const QString& path)
{
    return VKLFileEntry::make(path, nullptr, false, false, false);
}

// Runs a script of steps over a history: "+X" pushes /X, "<" goes back, ">" goes forward.
struct HistoryCase {
    const char* name;
    QStringList steps;
    QStringList paths;
    qsizetype index;
};

class VKLSpaceHistoryTest : public tarnix::test::TarnixTest,
                            public ::testing::WithParamInterface<HistoryCase> {};

TEST_P(VKLSpaceHistoryTest, KeepsTheFoldersInOrderAndStandsOnTheShownOne)
{
    VKLSpaceHistory history;
    VKLFileEntryPtr shown;
    for (const QString& step : GetParam().steps) {
        // When back or forward has nowhere to go, shown stays as it was, so the push below repeats
        // the current folder and must change nothing.
        if (step.startsWith('+'))
            shown = entry("/" + step.mid(1));
        else if (step == "<")
            shown = history.back() ? history.entries()[history.index()] : shown;
        else if (step == ">")
            shown = history.forward() ? history.entries()[history.index()] : shown;
        history.push(shown); // the pane records every shown root, also after back and forward
    }
    EXPECT_EQ(history.paths(), GetParam().paths);
    EXPECT_EQ(history.index(), GetParam().index);
}

// In ForwardPartDropped two steps back from /C stand on /A; pushing /D there drops /B and /C,
// leaving /A, /D and index 1. A trailing slash does not make another folder, so "+A/" after "+A"
// adds nothing.
INSTANTIATE_TEST_SUITE_P(
    Steps, VKLSpaceHistoryTest,
    ::testing::Values(
        HistoryCase{"Appends", {"+A", "+B", "+C"}, {"/A", "/B", "/C"}, 2},
        HistoryCase{
            "BackMovesOnlyTheIndex", {"+A", "+B", "+C", "<", "<", "<"}, {"/A", "/B", "/C"}, 0},
        HistoryCase{"ForwardPartDropped", {"+A", "+B", "+C", "<", "<", "+D"}, {"/A", "/D"}, 1},
        HistoryCase{"ForwardAfterBack", {"+A", "+B", "<", ">", ">"}, {"/A", "/B"}, 1},
        HistoryCase{"SameFolderAddsNothing", {"+A", "+A", "+A/"}, {"/A"}, 0},
        HistoryCase{"CaseCountsOnCaseSensitiveVolumes", {"+A", "+a"}, {"/A", "/a"}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(VKLSpaceHistoryCapacityTest, KeepsTheLastFifty)
{
    VKLSpaceHistory history;
    // This pushes /f0 to /f50, one more than fits: /f0 falls out at the front and the index stays
    // on the last entry, 49.
    for (int i = 0; i < 51; ++i)
        history.push(entry(QString("/f%1").arg(i)));
    ASSERT_EQ(history.entries().size(), 50u);
    EXPECT_EQ(history.entries().front()->path(), "/f1");
    EXPECT_EQ(history.index(), 49);
}

TEST(VKLSpaceHistoryCaseTest, CaseIgnoredWhereTheVolumeIgnoresIt)
{
    // The rule is global, so it is put back before the check; left in place, it would change how
    // later tests compare paths. The first spelling pushed is the one kept.
    setPathCaseRule([](const QString&) { return true; });
    VKLSpaceHistory history;
    history.push(entry("/Vol/A"));
    history.push(entry("/vol/a"));
    setPathCaseRule(nullptr);
    EXPECT_EQ(history.paths(), QStringList{"/Vol/A"});
}

TEST(VKLSpaceHistoryIndexTest, SetterClampsIntoTheHistory)
{
    VKLSpaceHistory history;
    // An empty history has no valid index; it reports 0.
    history.setIndex(3);
    EXPECT_EQ(history.index(), 0);
    // Three entries allow 0 to 2, so 9 becomes 2, and -4 below becomes 0.
    history.reset({entry("/a"), entry("/b"), entry("/c")}, 9);
    EXPECT_EQ(history.index(), 2);
    history.setIndex(-4);
    EXPECT_EQ(history.index(), 0);
    EXPECT_FALSE(history.canGoBack());
    EXPECT_EQ(history.back(), nullptr);
}

} // namespace
