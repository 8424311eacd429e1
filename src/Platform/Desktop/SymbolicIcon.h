#pragma once

#include <QIcon>

namespace platform {

// Symbolic theme icons ("…-symbolic") are one-colour glyphs drawn dark for light looks. This
// icon draws such a glyph in the text colour of the program's palette at the moment it is
// painted (the highlighted text colour when selected, the disabled one when disabled), so it
// reads in the light and the dark look alike and follows a change of look. Any other icon is
// returned as it is.
QIcon followingPalette(const QIcon& icon);

// The same for a one-colour glyph of our own, whatever its name.
QIcon glyphFollowingPalette(const QIcon& glyph);

} // namespace platform
