/*
 * Holds the fixed pane trees, factor counts and neighbour tables of the layouts, each looked up by
 * the numeric value of the layout id. A tree carries no sizes itself: its nodes name positions in
 * a factor list, which effectiveFactors() supplies and childWeights() turns into one weight per
 * child. The tables are parallel, so a layout added or moved in one has to be added or moved at
 * the same position in the others.
 */
#include "VKLTarnixLayout.h"

#include <array>

namespace {

using Direction = VKLSpaceSquareViewMoveDirection;

VKLLayoutNode pane(int slot, std::optional<VKLLayoutShare> share)
{
    VKLLayoutNode node;
    node.slot = slot;
    node.share = share;
    return node;
}

VKLLayoutNode split(Qt::Orientation orientation, std::vector<VKLLayoutNode> children,
                    std::optional<VKLLayoutShare> share = std::nullopt)
{
    VKLLayoutNode node;
    node.orientation = orientation;
    node.children = std::move(children);
    node.share = share;
    return node;
}

VKLLayoutShare f(int factor)
{
    return {factor, false};
}

// For a pane beside a nested split that owns the factor: with factor 0 at 0.3, the split weighs
// 0.3 and the pane 0.7, so one stored number moves both.
VKLLayoutShare rest(int factor)
{
    return {factor, true};
}

// One level of panes, pane i taking factor i.
VKLLayoutNode row(Qt::Orientation orientation, int panes)
{
    std::vector<VKLLayoutNode> children;
    for (int slot = 0; slot < panes; ++slot)
        children.push_back(pane(slot, f(slot)));
    return split(orientation, std::move(children));
}

// Position in the array is the layout id's value. Within a tree the factor indices run from 0
// without gaps, and the highest must stay below factorCount(), because measuredFactors() writes
// into a list of that length by index.
std::array<VKLLayoutNode, 12> makeTrees()
{
    constexpr auto across = Qt::Horizontal;
    constexpr auto stacked = Qt::Vertical;
    return {
        split(stacked, {split(across, {pane(0, f(2)), pane(1, f(3))}, f(0)),
                        split(across, {pane(2, f(4)), pane(3, f(5))}, f(1))}),
        row(across, 2),
        split(across, {split(stacked, {pane(0, f(1)), pane(2, f(2))}, f(0)), pane(1, rest(0))}),
        split(across, {pane(0, rest(0)), split(stacked, {pane(1, f(1)), pane(2, f(2))}, f(0))}),
        split(stacked, {pane(0, rest(0)), split(across, {pane(1, f(1)), pane(2, f(2))}, f(0))}),
        split(stacked, {split(across, {pane(0, f(1)), pane(1, f(2))}, f(0)), pane(2, rest(0))}),
        row(stacked, 2),
        pane(0, std::nullopt),
        row(across, 3),
        row(across, 4),
        row(stacked, 3),
        row(stacked, 4),
    };
}

// Callers pass the result to at(), so an id beyond the twelve entries throws instead of reading
// past a table.
std::size_t index(VKLTarnixLayoutId id)
{
    return std::size_t(id);
}

} // namespace

// A factor missing from the list counts as 0, so its node weighs 0 and a complement node 1. A
// negative index becomes huge in the cast and lands in the same case.
double VKLLayoutShare::of(const std::vector<double>& factors) const
{
    const double value = std::size_t(factor) < factors.size() ? factors[std::size_t(factor)] : 0;
    return complement ? 1 - value : value;
}

namespace VKLLayouts {

const VKLLayoutNode& tree(VKLTarnixLayoutId id)
{
    static const std::array<VKLLayoutNode, 12> trees = makeTrees();
    return trees.at(index(id));
}

int factorCount(VKLTarnixLayoutId id)
{
    static constexpr std::array<int, 12> counts{6, 2, 3, 3, 3, 3, 2, 0, 3, 4, 3, 4};
    return counts.at(index(id));
}

// Rows of three or four panes need equal shares adding up to 1. Elsewhere each split has two
// children, so 0.5 halves it; layout_7 has a count of 0 and gets an empty list.
std::vector<double> defaultFactors(VKLTarnixLayoutId id)
{
    const int count = factorCount(id);
    switch (id) {
    case VKLTarnixLayoutId::layout_8:
    case VKLTarnixLayoutId::layout_10:
        return std::vector<double>(3, 1.0 / 3);
    case VKLTarnixLayoutId::layout_9:
    case VKLTarnixLayoutId::layout_11:
        return std::vector<double>(4, 0.25);
    default:
        return std::vector<double>(std::size_t(count), 0.5);
    }
}

std::vector<double> effectiveFactors(const VKLTarnixLayout& layout)
{
    if (layout.factors && int(layout.factors->size()) == factorCount(layout.id))
        return *layout.factors;
    return defaultFactors(layout.id);
}

std::vector<double> childWeights(const VKLLayoutNode& split, const std::vector<double>& factors)
{
    std::vector<double> weights;
    for (const VKLLayoutNode& child : split.children)
        weights.push_back(child.share ? child.share->of(factors) : 1.0);
    return weights;
}

// Rows follow the layout id, columns the slot. In the third row slot 1 stands beside the stacked
// slots 0 and 2, hence leftUp and leftDown. This mirrors makeTrees() by hand, so a changed tree
// needs its row changed too.
std::vector<Direction> moveDirections(VKLTarnixLayoutId id, int slot)
{
    using D = Direction;
    static const std::array<std::array<std::vector<D>, 4>, 12> table{{
        {{{D::right, D::rightDown, D::down},
          {D::left, D::leftDown, D::down},
          {D::right, D::rightUp, D::up},
          {D::left, D::leftUp, D::up}}},
        {{{D::right}, {D::left}, {}, {}}},
        {{{D::right, D::down}, {D::leftUp, D::leftDown}, {D::right, D::up}, {}}},
        {{{D::rightUp, D::rightDown}, {D::left, D::down}, {D::left, D::up}, {}}},
        {{{D::leftDown, D::rightDown}, {D::right, D::up}, {D::left, D::up}, {}}},
        {{{D::right, D::down}, {D::left, D::down}, {D::leftUp, D::rightUp}, {}}},
        {{{D::down}, {D::up}, {}, {}}},
        {{{}, {}, {}, {}}},
        {{{D::right}, {D::left, D::right}, {D::left}, {}}},
        {{{D::right}, {D::left, D::right}, {D::left, D::right}, {D::left}}},
        {{{D::down}, {D::up, D::down}, {D::up}, {}}},
        {{{D::down}, {D::up, D::down}, {D::up, D::down}, {D::up}}},
    }};
    if (slot < 0 || slot > 3)
        return {};
    return table.at(index(id)).at(std::size_t(slot));
}

} // namespace VKLLayouts
