#pragma once

#include <QStringList>
#include <functional>

// Get Info: asks the desktop's file browser to show the properties of the items; a browser
// that does not answer leaves one logged line. Nothing for no path.
void showItemProperties(const QStringList& paths);

// While this program serves the desktop's file-browser name itself, asking the desktop would
// only come back here: the application shell installs where Get Info goes then. The handler
// answers whether it took the request; without one (or when it declines) the desktop is asked.
using VKLItemPropertiesHandler = std::function<bool(const QStringList& paths)>;
void setOwnItemPropertiesHandler(VKLItemPropertiesHandler handler);
