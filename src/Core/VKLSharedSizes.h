#pragma once

#include <QSize>

// Icon sizes shared by menus, sidebar and toolbar, in device-independent pixels.
inline constexpr QSize size16{16, 16};  // menus, path bar, context menu, lists
inline constexpr QSize size18{18, 18};  // sidebar
inline constexpr QSize size20{20, 20};  // toolbar, quick launchers, actions
inline constexpr QSize size20b{20, 20}; // terminal and editor toolbar items, launcher editor
