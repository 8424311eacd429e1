#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// GLib's reader of bookmark files (GBookmarkFile), through which GTK's recent manager and gio
// read recently-used.xbel. Stricter than Qt's XML reader in places (a namespace prefix must be
// a valid XML name), so a list is changed only when this reader takes it as it was and as we
// would write it.
class GLibBookmarkFile {
public:
    // Whether GLib reads `document`; its message in `error` when not.
    static bool reads(const QByteArray& document, QString* error = nullptr);
};

} // namespace platform
