#pragma once

#include <QString>

// The pane's filter by name: a name is shown when it holds the typed text anywhere, letter case
// aside, as the desktop's file managers filter. An empty text shows every name.
namespace VKLNameFilter {

bool matches(const QString& name, const QString& text);

} // namespace VKLNameFilter
