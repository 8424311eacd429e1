#pragma once

#include <QString>

namespace platform {
struct KeyEvent;
}

// The workspace chooser's decisions, apart from its window: the height of its list, the
// Command-digit shortcuts of its first ten rows and what a key does.
namespace VKLWorkspaceChooserRules {

inline constexpr int rowHeight = 24;
inline constexpr int maxVisibleRows = 10;
inline constexpr int listMargin = 20;

// min(rows, 10) × 24 + 20: at most ten rows are seen at once, more rows scroll.
int listHeight(int rows);

// "⌘1" to "⌘9" for rows 0 to 8, "⌘0" for row 9, empty for every later row.
QString shortcutText(int row);

struct KeyCommand {
    enum class Kind { none, close, open };
    Kind kind = Kind::none;
    int row = -1; // for open

    bool operator==(const KeyCommand& other) const = default;
};

// Escape closes; with Command held, W closes and a digit of the main keyboard opens its row
// (1 to row 0 ... 9 to row 8, 0 to row 9). Only the Command bit is looked at, so other
// modifiers held with it change nothing; every other key does nothing.
KeyCommand keyCommand(const platform::KeyEvent& event);

} // namespace VKLWorkspaceChooserRules
