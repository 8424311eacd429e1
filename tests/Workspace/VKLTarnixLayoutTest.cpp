/*
 * Checks the pane layouts as trees of nested splits, and the factors that divide the space in
 * them. The same flat factor list runs through several tests: defaults and stored values produce
 * it, childWeights turns it into the weights of one split, and measuredFactors rebuilds it from
 * lengths on screen. All of them must agree on the order of the factors, which follows the tree
 * from the root down. The last two tests cover the slots themselves: which neighbours a pane can
 * move towards, and how the active pane stays visible when a layout shows fewer panes.
 */
#include "Workspace/VKLTarnixLayout.h"

#include <QString>
#include <gtest/gtest.h>
#include <map>

namespace {

using VKLTarnixLayoutId::layout_0;
using VKLTarnixLayoutId::layout_1;
using VKLTarnixLayoutId::layout_2;
using VKLTarnixLayoutId::layout_7;
using VKLTarnixLayoutId::layout_9;
using D = VKLSpaceSquareViewMoveDirection;

// The tree written as text: slots as digits, "h(...)" side by side, "v(...)" stacked.
QString shape(const VKLLayoutNode& node)
{
    if (node.isPane())
        return QString::number(node.slot);
    QStringList children;
    for (const VKLLayoutNode& child : node.children)
        children << shape(child);
    return (node.orientation == Qt::Horizontal ? "h(" : "v(") + children.join(',') + ')';
}

// Walks the tree depth first, so the slots come in tree order and not in numeric order: layout_2
// gives 0, 2, 1.
std::vector<int> slotsOf(const VKLLayoutNode& node)
{
    if (node.isPane())
        return {node.slot};
    std::vector<int> slots;
    for (const VKLLayoutNode& child : node.children)
        for (int slot : slotsOf(child))
            slots.push_back(slot);
    return slots;
}

TEST(VKLTarnixLayoutTest, TwelveTreesShowTheirPanesWithTheirDefaultFactors)
{
    // The number of factors is not the number of panes. layout_0 has four panes but six factors,
    // one for each child of its three splits. layout_2 to layout_5 have two splits with four
    // children in total but only three factors, so one weight has to be derived from another.
    const struct {
        VKLTarnixLayoutId id;
        const char* tree;
        std::vector<double> defaults;
    } cases[] = {
        {layout_0, "v(h(0,1),h(2,3))", {0.5, 0.5, 0.5, 0.5, 0.5, 0.5}},
        {layout_1, "h(0,1)", {0.5, 0.5}},
        {layout_2, "h(v(0,2),1)", {0.5, 0.5, 0.5}},
        {VKLTarnixLayoutId::layout_3, "h(0,v(1,2))", {0.5, 0.5, 0.5}},
        {VKLTarnixLayoutId::layout_4, "v(0,h(1,2))", {0.5, 0.5, 0.5}},
        {VKLTarnixLayoutId::layout_5, "v(h(0,1),2)", {0.5, 0.5, 0.5}},
        {VKLTarnixLayoutId::layout_6, "v(0,1)", {0.5, 0.5}},
        {layout_7, "0", {}},
        {VKLTarnixLayoutId::layout_8, "h(0,1,2)", {1.0 / 3, 1.0 / 3, 1.0 / 3}},
        {layout_9, "h(0,1,2,3)", {0.25, 0.25, 0.25, 0.25}},
        {VKLTarnixLayoutId::layout_10, "v(0,1,2)", {1.0 / 3, 1.0 / 3, 1.0 / 3}},
        {VKLTarnixLayoutId::layout_11, "v(0,1,2,3)", {0.25, 0.25, 0.25, 0.25}},
    };
    for (const auto& c : cases) {
        const VKLLayoutNode& tree = VKLLayouts::tree(c.id);
        EXPECT_EQ(shape(tree), c.tree) << int(c.id);
        // The vectors are compared for exact equality, so a default third must be the same double
        // as 1.0 / 3, not a rounded decimal.
        EXPECT_EQ(VKLLayouts::defaultFactors(c.id), c.defaults) << int(c.id);
        EXPECT_EQ(int(slotsOf(tree).size()), paneCount(c.id)) << int(c.id);
    }
}

TEST(VKLTarnixLayoutTest, StoredFactorsOfTheWrongLengthGiveWayToTheDefaults)
{
    // A stored list counts only if its length is the one the layout needs. Five values for
    // layout_0, which needs six, are dropped as a whole instead of being padded. An empty list is
    // right for layout_7, which has no split, but wrong for layout_1, which needs two.
    const struct {
        VKLTarnixLayoutId id;
        std::optional<std::vector<double>> stored;
        std::vector<double> used;
    } cases[] = {
        {layout_0, std::vector<double>{0.1, 0.2, 0.3, 0.4, 0.5}, std::vector<double>(6, 0.5)},
        {layout_0, std::nullopt, std::vector<double>(6, 0.5)},
        {layout_2, std::vector<double>{0.3, 0.6, 0.4}, {0.3, 0.6, 0.4}},
        {layout_7, std::vector<double>{}, {}},
        {layout_1, std::vector<double>{}, {0.5, 0.5}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VKLLayouts::effectiveFactors({c.id, c.stored}), c.used) << int(c.id);
}

// layout_2 at 0.3, 0.6, 0.4: the left column takes 30 % and holds pane 0 (60 %) over pane 2
// (40 %); pane 1 takes the remaining 70 %.
TEST(VKLTarnixLayoutTest, SplitWeightsFollowTheFactorsAndTheirComplements)
{
    const std::vector<double> factors{0.3, 0.6, 0.4};
    const VKLLayoutNode& root = VKLLayouts::tree(layout_2);
    // Both calls pass the layout's whole factor list, and childWeights finds the part that belongs
    // to the given node. The root uses 0.3 and gets its second weight as 1 - 0.3, while the inner
    // split gives 0.6 and 0.4.
    const auto outer = VKLLayouts::childWeights(root, factors);
    ASSERT_EQ(outer.size(), 2u);
    EXPECT_DOUBLE_EQ(outer[0], 0.3);
    EXPECT_DOUBLE_EQ(outer[1], 0.7);
    EXPECT_EQ(VKLLayouts::childWeights(root.children[0], factors), (std::vector<double>{0.6, 0.4}));
}

// Lengths as a window of 1000 × 800 shows layout_0 with rows 300/500 and panes 100/900 and
// 250/750: the measured list reads them back in the order the build takes them.
TEST(VKLTarnixLayoutTest, MeasuredFactorsReadTheLengthsBackInFactorOrder)
{
    const VKLLayoutNode& root = VKLLayouts::tree(layout_0);
    // The map is keyed by node address, so it works only if measuredFactors visits the very nodes
    // that tree() returned. A question about a node that is not listed makes at() throw and fails
    // the test.
    const std::map<const VKLLayoutNode*, QSize> sizes{
        {&root, {1000, 800}},
        {&root.children[0], {1000, 300}},
        {&root.children[1], {1000, 500}},
        {&root.children[0].children[0], {100, 300}},
        {&root.children[0].children[1], {900, 300}},
        {&root.children[1].children[0], {250, 500}},
        {&root.children[1].children[1], {750, 500}},
    };
    const auto lengthOf = [&](const VKLLayoutNode& node, Qt::Orientation orientation) {
        const QSize size = sizes.at(&node);
        return double(orientation == Qt::Horizontal ? size.width() : size.height());
    };
    // Each factor is a child's length along its parent's split, over the whole: the rows first,
    // 300 / 800 = 0.375 and 500 / 800 = 0.625, then the panes of the upper row, 0.1 and 0.9, then
    // those of the lower row, 0.25 and 0.75.
    EXPECT_EQ(VKLLayouts::measuredFactors(layout_0, lengthOf),
              (std::vector<double>{0.375, 0.625, 0.1, 0.9, 0.25, 0.75}));
    EXPECT_TRUE(VKLLayouts::measuredFactors(layout_7, lengthOf).empty());
}

TEST(VKLTarnixLayoutTest, MoveDirectionsNameTheNeighbours)
{
    // The order of the directions is part of the expectation. Diagonals also serve where one pane
    // borders a split side: slot 1 of layout_2 has slot 0 at its upper left and slot 2 at its
    // lower left. In the row of layout_9, slot 2 gets just left and right, one each way. A slot
    // the layout does not have, such as 2 in layout_1, gives an empty list, and so does the single
    // pane of layout_7.
    const struct {
        VKLTarnixLayoutId id;
        int slot;
        std::vector<D> directions;
    } cases[] = {
        {layout_0, 0, {D::right, D::rightDown, D::down}},
        {layout_0, 3, {D::left, D::leftUp, D::up}},
        {layout_2, 1, {D::leftUp, D::leftDown}},
        {VKLTarnixLayoutId::layout_4, 0, {D::leftDown, D::rightDown}},
        {VKLTarnixLayoutId::layout_5, 2, {D::leftUp, D::rightUp}},
        {layout_9, 2, {D::left, D::right}},
        {layout_1, 2, {}},
        {layout_7, 0, {}},
        {layout_9, 4, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VKLLayouts::moveDirections(c.id, c.slot), c.directions)
            << int(c.id) << " slot " << c.slot;
}

TEST(VKLTarnixLayoutTest, TheActivePaneMovesIntoTheLastVisibleSlot)
{
    // A layout shows the first panes of the list, as many as it has slots. With active index 3 and
    // two slots, D is moved to index 1 and B and C shift back, giving ADBC; it is not swapped with
    // B. An active pane that is already visible, or none at all, leaves the order alone.
    const struct {
        std::optional<std::size_t> active;
        VKLTarnixLayoutId id;
        std::string order;
    } cases[] = {
        {3, layout_1, "ADBC"},
        {1, layout_1, "ABCD"},
        {3, layout_7, "DABC"},
        {2, layout_9, "ABCD"},
        {std::nullopt, layout_7, "ABCD"},
    };
    for (const auto& c : cases) {
        // The list is built anew for each case because the call reorders it in place.
        std::vector<char> panes{'A', 'B', 'C', 'D'};
        VKLLayouts::keepActivePaneVisible(panes, c.active, c.id);
        EXPECT_EQ(std::string(panes.begin(), panes.end()), c.order) << int(c.id);
    }
}

} // namespace
