#pragma once

#include "Core/VKLTarnixLayoutId.h"
#include "Vocabulary/VKLSpaceSquareViewMoveDirection.h"

#include <QtGlobal>
#include <cstddef>
#include <optional>
#include <vector>

// A layout as a window keeps it: which of the twelve trees, and the divider factors last stored
// into it (none: the tree's defaults).
struct VKLTarnixLayout {
    VKLTarnixLayoutId id = VKLTarnixLayoutId::layout_0;
    std::optional<std::vector<double>> factors;
};

// The share a node of a layout tree takes of its split view: factor `factor` of the list, or
// one less that factor where the node sits beside a nested split view that owns the factor.
struct VKLLayoutShare {
    int factor = 0;
    bool complement = false;

    double of(const std::vector<double>& factors) const;
};

// One node of a layout tree: a pane slot, or a split view whose children stand side by side
// (Qt::Horizontal) or stacked (Qt::Vertical).
struct VKLLayoutNode {
    int slot = -1; // a pane when 0 or more
    Qt::Orientation orientation = Qt::Horizontal;
    std::vector<VKLLayoutNode> children;
    std::optional<VKLLayoutShare> share; // none for the root

    bool isPane() const { return slot >= 0; }
};

namespace VKLLayouts {

// The tree of a layout; for layout_7 a lone pane.
const VKLLayoutNode& tree(VKLTarnixLayoutId id);
// How many factors the layout takes, and its default list.
int factorCount(VKLTarnixLayoutId id);
std::vector<double> defaultFactors(VKLTarnixLayoutId id);
// The stored factors when they have exactly the layout's count, else the defaults: a list of
// another length is dropped whole.
std::vector<double> effectiveFactors(const VKLTarnixLayout& layout);
// The weights of a split view's children, in order, for QSplitter::setSizes.
std::vector<double> childWeights(const VKLLayoutNode& split, const std::vector<double>& factors);
// The factor list read back from the lengths on screen: each factor is the length of the node
// that owns it over the length of its split view, along the split's axis. `lengthOf` gives a
// node's length along an orientation (the root's split fills the container). Empty for
// layout_7.
template <class LengthOf>
std::vector<double> measuredFactors(VKLTarnixLayoutId id, const LengthOf& lengthOf);
// The directions of the neighbouring panes of a slot; empty for hidden slots and layout_7.
std::vector<VKLSpaceSquareViewMoveDirection> moveDirections(VKLTarnixLayoutId id, int slot);

// The slot order after a layout switch keeps the active pane visible: a pane standing after
// the layout's last visible slot moves to that slot, the panes from there on one slot later.
template <class Pane>
void keepActivePaneVisible(std::vector<Pane>& panes, std::optional<std::size_t> active,
                           VKLTarnixLayoutId id)
{
    const std::size_t last = std::size_t(paneCount(id)) - 1;
    if (!active || *active <= last || *active >= panes.size())
        return;
    Pane pane = std::move(panes[*active]);
    panes.erase(panes.begin() + std::ptrdiff_t(*active));
    panes.insert(panes.begin() + std::ptrdiff_t(last), std::move(pane));
}

namespace detail {
template <class LengthOf>
void measure(const VKLLayoutNode& split, const LengthOf& lengthOf, std::vector<double>& out)
{
    const double whole = lengthOf(split, split.orientation);
    for (const VKLLayoutNode& child : split.children) {
        if (child.share && !child.share->complement && whole > 0)
            out[std::size_t(child.share->factor)] = lengthOf(child, split.orientation) / whole;
        if (!child.isPane())
            measure(child, lengthOf, out);
    }
}
} // namespace detail

template <class LengthOf>
std::vector<double> measuredFactors(VKLTarnixLayoutId id, const LengthOf& lengthOf)
{
    std::vector<double> factors = defaultFactors(id);
    const VKLLayoutNode& root = tree(id);
    if (!root.isPane())
        detail::measure(root, lengthOf, factors);
    return factors;
}

} // namespace VKLLayouts
