/*
 * Works out the chooser's list height, shortcut labels and key commands from row numbers and key
 * events. The labels and keyCommand must agree on which digit opens which row, so a change to one
 * needs the same change in the other.
 */
#include "VKLWorkspaceChooserRules.h"

#include "Platform/Runtime/KeyCodes.h"
#include "Platform/Runtime/KeyEvent.h"

#include <QKeySequence>
#include <algorithm>
#include <array>

namespace VKLWorkspaceChooserRules {

namespace {

// The rows of the digit keys 18 to 29 by key code; -1 for the equals (24) and minus (27) keys
// that lie among them.
constexpr std::array<int, 12> digitRows = {0, 1, 2, 3, 5, 4, -1, 8, 6, -1, 7, 9};

} // namespace

int listHeight(int rows)
{
    // Three rows give 92 and twenty-five give 260; zero or a negative count leaves the margin of
    // 20.
    return std::clamp(rows, 0, maxVisibleRows) * rowHeight + listMargin;
}

QString shortcutText(int row)
{
    if (row < 0 || row >= maxVisibleRows)
        return {};
    // The remainder turns row 9 into the digit 0, while row 0 becomes 1.
    const auto digit = Qt::Key(Qt::Key_0 + (row + 1) % 10);
    return QKeySequence(QKeyCombination(Qt::ControlModifier, digit))
        .toString(QKeySequence::NativeText);
}

KeyCommand keyCommand(const platform::KeyEvent& event)
{
    namespace Key = platform::KeyCode;
    // Tested before the Command bit, so Escape closes whatever modifiers are held.
    if (event.keyCode == Key::Escape)
        return {KeyCommand::Kind::close};
    if (!event.holds(platform::ModifierFlag::Command))
        return {};
    if (event.keyCode == Key::W)
        return {KeyCommand::Kind::close};
    if (event.keyCode >= Key::Digit1 && event.keyCode <= Key::Digit0) {
        // Key codes do not follow the digits' order: code 22 is entry 4 and opens row 5. The
        // list's length is unknown here, so the caller must check that the row exists.
        const int row = digitRows[std::size_t(event.keyCode - Key::Digit1)];
        if (row >= 0)
            return {KeyCommand::Kind::open, row};
    }
    return {};
}

} // namespace VKLWorkspaceChooserRules
