#pragma once

#include <QList>
#include <vector>

// What a pane of the window contributes when a divider of split view S is snapped: a hidden
// pane nothing, a pane of S the equal share of S, any other pane its own length along S's axis.
struct VKLSnapPane {
    bool hidden = false;
    bool inSplit = false;
    int length = 0;
};

namespace VKLDividerSnapping {

constexpr int step = 10; // a moved divider snaps within this distance

// The reference lengths, in slot order, for a split view of `splitLength` with `count`
// children and dividers `thickness` thick.
std::vector<int> references(const std::vector<VKLSnapPane>& panes, int splitLength, int count,
                            int thickness);
// A length snapped to the nearest reference closer than `step`; a later reference wins only
// when strictly closer to the length chosen so far.
int snap(int length, const std::vector<int>& references);
// The children's sizes after the user moved a divider: each divider in turn snaps the child
// before it, and the child after it takes up the difference, so the dividers that do not snap
// stay where they are. For QSplitter::setSizes (dividers lie between the sizes).
QList<int> snappedSizes(const QList<int>& sizes, const std::vector<int>& references);

} // namespace VKLDividerSnapping
