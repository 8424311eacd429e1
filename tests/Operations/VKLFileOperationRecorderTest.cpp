/*
 * Checks the undo history of the shared recorder: groups ordered oldest first, and recordIndex,
 * the position of the newest group not undone, or -1 when there is none. Recording cuts off what
 * lies after the index, appends the new group and keeps at most ten. Each test group carries a
 * number in its paths, so the history can be compared as plain integers.
 */
#include "Operations/VKLFileOperationRecorder.h"

#include "Support/TarnixTest.h"

namespace {

std::shared_ptr<VKLFileOperationRecordGroup> group(int n)
{
    return std::make_shared<VKLFileOperationRecordGroup>(
        VKLFileOperation::copy, std::vector<VKLFileOperationRecord>{
                                    {QString("/src/%1").arg(n), QString("/dst/%1").arg(n)}});
}

int numberOf(const std::shared_ptr<VKLFileOperationRecordGroup>& g)
{
    // "/src/4" gives 4; a null group gives -1, a number no test uses.
    return g ? g->records.front().source.section('/', -1).toInt() : -1;
}

std::vector<int> numbersIn(const VKLFileOperationRecorder& recorder)
{
    std::vector<int> numbers;
    for (const auto& g : recorder.records)
        numbers.push_back(numberOf(g));
    return numbers;
}

class VKLFileOperationRecorderTest : public tarnix::test::TarnixTest {
protected:
    VKLFileOperationRecorder& recorder() { return VKLFileOperationRecorder::shared(); }
};

TEST_F(VKLFileOperationRecorderTest, KeepsTheTenNewestGroups)
{
    EXPECT_FALSE(recorder().canUndo());
    EXPECT_FALSE(recorder().canRedo());
    EXPECT_EQ(recorder().recordIndex, -1);
    for (int i = 1; i <= 11; ++i)
        recorder().record(group(i));
    // The eleventh group pushed out group 1, so the index stays at the last position, 9.
    EXPECT_EQ(numbersIn(recorder()), (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(recorder().recordIndex, 9);
    EXPECT_TRUE(recorder().canUndo());
    EXPECT_FALSE(recorder().canRedo());
    EXPECT_FALSE(recorder().redoGroup());
}

TEST_F(VKLFileOperationRecorderTest, RecordingDropsTheRedoTail)
{
    for (int i = 1; i <= 5; ++i)
        recorder().record(group(i));
    // From 4 to 2, which is group 3; redo therefore offers group 4.
    recorder().recordIndex -= 2; // two groups undone
    EXPECT_TRUE(recorder().canUndo());
    EXPECT_TRUE(recorder().canRedo());
    EXPECT_EQ(numberOf(recorder().redoGroup()), 4);

    recorder().record(group(6));
    EXPECT_EQ(numbersIn(recorder()), (std::vector<int>{1, 2, 3, 6}));
    EXPECT_EQ(recorder().recordIndex, 3);

    recorder().recordIndex = -1; // everything undone
    EXPECT_FALSE(recorder().canUndo());
    EXPECT_TRUE(recorder().canRedo());
    EXPECT_EQ(numberOf(recorder().redoGroup()), 1); // redo starts with the oldest
    // At -1 the whole list is redo tail, so group 7 replaces it all.
    recorder().record(group(7));
    EXPECT_EQ(numbersIn(recorder()), std::vector<int>{7});
    EXPECT_EQ(recorder().recordIndex, 0);
}

} // namespace
