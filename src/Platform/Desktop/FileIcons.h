#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

class QMimeType;

namespace platform {

// Icons of files from the desktop's icon theme, by MIME type.
class FileIcons {
public:
    // Theme icon names for the file, best first: its MIME type's icon, the type's generic
    // icon, then a fixed generic one ("folder" and "inode-directory" for a folder,
    // "text-x-generic" otherwise). The type is found as ContentType::ofFile finds it: by the
    // name, else the first bytes. Safe on any thread.
    static QStringList iconNames(const QString& path);
    // The same for a type text: a MIME type name ("image/png", "inode/directory") or else a
    // file name extension ("png").
    static QStringList iconNamesForType(const QString& typeText);

    // The first of the file's names that the icon theme provides, else the first name.
    // Main thread only, as every icon-theme lookup.
    static QString iconName(const QString& path);

    // The icon of the first of the names that the theme provides, at `size` pixels; a null
    // image when it provides none. Main thread only: the theme lookup is not thread-safe.
    static QImage image(const QStringList& names, const QSize& size);

    // Outside a desktop session Qt's theme is bare "hicolor", which has no file icons, so every
    // row and button would show a blank. Then the installed Adwaita theme stands in. Call once
    // after the application object exists.
    static void useFallbackThemeWhenBare();

private:
    static QStringList namesFor(const QMimeType& type);
};

} // namespace platform
