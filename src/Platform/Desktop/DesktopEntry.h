#pragma once

#include "XdgKeyFile.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace platform {

// One "[Desktop Action …]" group of an application: a second command it offers, such as
// "New Window" or "Open in Private Mode".
struct DesktopAction {
    QString id;   // the name after "Desktop Action "
    QString name; // the id when its Name cannot be read
    QString icon;
    QString exec;
};

// An application as its desktop entry describes it (the freedesktop Desktop Entry format).
// Localized keys are read for the locale given at load time.
struct DesktopEntry {
    QString id;       // desktop-file ID ("org.example.Viewer.desktop"); empty outside a folder
    QString filePath; // where it was read from
    QString type;     // "Application", "Link", "Directory"
    // Never empty: an entry whose Name GLib cannot read is called by its file's name.
    QString name;
    QString untranslatedName; // Name without a locale
    QString genericName;
    QString comment;
    QString icon; // a theme icon name or an absolute path
    QString exec; // string escapes undone; quoting and field codes still in place
    QString tryExec;
    QString workingDirectory; // the "Path" key
    bool terminal = false;
    bool noDisplay = false;
    bool hidden = false;
    QStringList mimeTypes;
    QStringList categories;
    QStringList onlyShowIn;             // desktops (as in $XDG_CURRENT_DESKTOP) that alone show it
    QStringList notShowIn;              // desktops that do not show it
    std::vector<DesktopAction> actions; // those listed in "Actions" that have a group, in order

    // What parse() reads: everything, or only what finding, listing, grouping and starting an
    // application needs (no GenericName or Comment), which spares a reader of thousands of
    // entries looking up and decoding the describing keys.
    enum class Detail { full, launching };
    // Absent when the data does not start with a "[Desktop Entry]" group or is a key file GLib
    // refuses (as gio does: a damaged line, a key before any group, an encoding other than
    // UTF-8).
    static std::optional<DesktopEntry> parse(const QByteArray& data, const QString& filePath = {},
                                             const QString& id = {},
                                             const QString& locale = messagesLocale(),
                                             Detail detail = Detail::full);
    // Absent when the file cannot be read or is no desktop entry.
    static std::optional<DesktopEntry> load(const QString& filePath, const QString& id = {},
                                            const QString& locale = messagesLocale());

    bool isApplication() const;
    // An application that can be started here: not hidden, with a command, and with its
    // TryExec program (when named) present and executable.
    bool isLaunchable() const;
    // Whether menus of a session on these desktops (lower case, as xdgCurrentDesktops() gives
    // them) list it: not NoDisplay, and OnlyShowIn/NotShowIn allow one of the desktops.
    bool isShownIn(const QStringList& desktops) const;
    // The program of the Exec line, unquoted; empty when the line does not parse.
    QString executable() const;
    std::optional<DesktopAction> action(const QString& actionId) const;
};

} // namespace platform
