/*
 * Checks a doubly linked list through its values and through its links. Most tests change a list,
 * compare the values read forwards, then call expectLinks() to walk the same nodes backwards. A
 * change that mends only one direction would pass the first check and fail the second.
 */
#include "Services/VKLLinkedList.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using List = VKLLinkedList<int>;

std::vector<int> valuesOf(const List& list)
{
    return std::vector<int>(list.begin(), list.end());
}

// Every forward link has its matching backward link, the head has none before it, and walking
// backwards from the last node gives the values in reverse.
void expectLinks(const List& list)
{
    if (list.isEmpty())
        return;
    // The backward link has to be locked before use, so it does not own the node before it;
    // forward links keep the nodes alive.
    EXPECT_FALSE(list.head->previous.lock());
    std::vector<int> backwards;
    for (auto node = list.last(); node; node = node->previous.lock()) {
        if (node->next) {
            EXPECT_EQ(node->next->previous.lock(), node);
        }
        // Inserting at the front undoes the backward walk, so the result compares directly with
        // the forward values.
        backwards.insert(backwards.begin(), node->value);
    }
    EXPECT_EQ(backwards, valuesOf(list));
}

TEST(VKLLinkedListTest, AnEmptyListHasNothingToWalk)
{
    const List list;
    EXPECT_TRUE(list.isEmpty());
    EXPECT_EQ(list.count(), 0);
    EXPECT_FALSE(list.last());
    EXPECT_EQ(list.description(), "[]");
    EXPECT_EQ(list.startIndex(), list.endIndex());
    EXPECT_EQ(list.begin(), list.end());
}

TEST(VKLLinkedListTest, InsertingAndRemovingKeepsBothDirectionsLinked)
{
    List list{1, 2, 3};
    list.insert(4, list.count()); // at count: appends
    list.insert(0, 0);
    // The list is 0, 1, 2, 3, 4 by now, so 9 goes in before the node at position 2, which holds 2.
    list.insert(9, 2);
    EXPECT_EQ(valuesOf(list), (std::vector<int>{0, 1, 9, 2, 3, 4}));
    expectLinks(list);

    EXPECT_EQ(list.remove(list.head), 0); // the next node becomes head, with nothing before it
    // With 0 gone the list is 1, 9, 2, 3, 4, so position 1 holds 9.
    EXPECT_EQ(list.remove(1), 9);
    EXPECT_EQ(list.removeLast(), 4);
    EXPECT_EQ(valuesOf(list), (std::vector<int>{1, 2, 3}));
    expectLinks(list);

    List spliced{7, 8};
    // Keeps hold of the old head so that its backward link can be checked after the splice: it
    // must lead to 8, the last node put in front of it.
    auto oldHead = list.head;
    list.insert(std::move(spliced), 0);
    EXPECT_EQ(oldHead->previous.lock()->value, 8);
    List middle{5, 6};
    // Position 3 of 7, 8, 1, 2, 3 lies between 1 and 2, so both ends of the spliced run need
    // joining. The source list is left empty.
    list.insert(std::move(middle), 3);
    EXPECT_TRUE(middle.isEmpty());
    EXPECT_EQ(valuesOf(list), (std::vector<int>{7, 8, 1, 5, 6, 2, 3}));
    expectLinks(list);

    List single{1};
    // Removing the only node must leave neither a head nor a last node.
    single.remove(0);
    EXPECT_TRUE(single.isEmpty());
    EXPECT_FALSE(single.last());
}

TEST(VKLLinkedListTest, ReversingTurnsEveryLinkAround)
{
    List one{1};
    one.reverse();
    EXPECT_EQ(valuesOf(one), std::vector<int>{1});
    expectLinks(one);

    List three{1, 2, 3};
    three.reverse();
    EXPECT_EQ(valuesOf(three), (std::vector<int>{3, 2, 1}));
    expectLinks(three);
}

TEST(VKLLinkedListTest, CopiesMapsFiltersAndDescribes)
{
    List list{1, 2};
    List other{3, 4};
    list.append(other);
    // The append must have copied the nodes: other becomes 4, 5 while list keeps 1, 2, 3, 4.
    other.remove(0);
    other.append(5);
    EXPECT_EQ(valuesOf(list), (std::vector<int>{1, 2, 3, 4}));
    expectLinks(list);

    EXPECT_EQ(list.map([](int v) { return QString::number(v * 10); }).description(),
              "[10, 20, 30, 40]");
    EXPECT_EQ(valuesOf(list.filter([](int v) { return v % 2 == 0; })), (std::vector<int>{2, 4}));
    EXPECT_EQ(list[2], 3);

    std::vector<int> walked;
    // The end index lies past the last node, so it ends the walk and is not used to read a value.
    for (auto index = list.startIndex(); index != list.endIndex(); index = list.index(index))
        walked.push_back(list[index]);
    EXPECT_EQ(walked, valuesOf(list));
}

} // namespace
