#pragma once

#include <QStringList>

// Get Info: asks the desktop's file browser to show the properties of the items; a browser
// that does not answer leaves one logged line. Nothing for no path.
void showItemProperties(const QStringList& paths);
