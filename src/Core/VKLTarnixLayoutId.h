#pragma once

#include <QtGlobal>
#include <optional>

// The twelve pane layouts of a workspace window. The raw value is the number stored as
// "layoutId" in workspace files and under "settings_default_layout".
enum class VKLTarnixLayoutId {
    layout_0 = 0,
    layout_1 = 1,
    layout_2 = 2,
    layout_3 = 3,
    layout_4 = 4,
    layout_5 = 5,
    layout_6 = 6,
    layout_7 = 7,
    layout_8 = 8,
    layout_9 = 9,
    layout_10 = 10,
    layout_11 = 11,
};

// The layout of a raw value; none outside 0 to 11.
std::optional<VKLTarnixLayoutId> tarnixLayoutId(qint64 raw);

// How many panes the layout shows (1 to 4).
int paneCount(VKLTarnixLayoutId layout);
