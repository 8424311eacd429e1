#pragma once

#include <QStringList>
#include <functional>

// Get Info: asks the desktop's file browser to show the properties of the items; when none
// answers (none on the bus, or this program serving the name itself) the handler below shows
// our own window, and without one a line is logged. Nothing for no path.
void showItemProperties(const QStringList& paths);

// Our own window for Get Info, installed by the application shell.
using VKLItemPropertiesHandler = std::function<void(const QStringList& paths)>;
void setOwnItemPropertiesHandler(VKLItemPropertiesHandler handler);
