#include "Operations/VKLTaskTargets.h"

#include "Operations/VKLFileOperationItem.h"
#include "Support/TarnixTest.h"

namespace {

VKLTaskTargets::Items itemsOf(int count)
{
    VKLTaskTargets::Items items;
    for (int index = 0; index < count; ++index)
        items.push_back(std::make_shared<VKLFileOperationItem>(
            VKLFileOperation::copy, QStringLiteral("/s/%1").arg(index), std::nullopt));
    return items;
}

} // namespace

// A target settled again leaves its old name; of the items writing to one name the first in the
// task's order that has not finished answers, and one that finished hands the name on.
TEST(VKLTaskTargetsTest, TheFirstUnfinishedItemWritingToANameAnswers)
{
    const auto items = itemsOf(4);
    VKLTaskTargets targets;
    targets.note(2, "/t/x");
    targets.note(1, "/t/x");
    targets.note(3, "/t/y");
    targets.note(0, "/t/old");
    targets.note(0, "/t/z");
    EXPECT_EQ(targets.writingTo("/t/x", items), items[1]);
    EXPECT_EQ(targets.writingTo("/t/y", items), items[3]);
    EXPECT_EQ(targets.writingTo("/t/z", items), items[0]);
    EXPECT_EQ(targets.writingTo("/t/old", items), nullptr);
    EXPECT_EQ(targets.writingTo("/t/none", items), nullptr);

    items[1]->finished = true;
    EXPECT_EQ(targets.writingTo("/t/x", items), items[2]);
    items[2]->finished = true;
    EXPECT_EQ(targets.writingTo("/t/x", items), nullptr);

    // Noted again under the name it had: still once.
    targets.note(3, "/t/y");
    targets.note(3, "/t/x");
    EXPECT_EQ(targets.writingTo("/t/x", items), items[3]);
    EXPECT_EQ(targets.writingTo("/t/y", items), nullptr);
}
