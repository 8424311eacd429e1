#pragma once

#include <QByteArray>
#include <QMimeType>
#include <QString>

namespace platform {

// The MIME type of a file as the desktop's file managers find it: by its name where the name
// tells it (exactly one type's patterns match), else by its first bytes. Safe on any thread.
class ContentType {
public:
    // The most bytes a type is judged by, as GIO reads.
    static constexpr qsizetype sniffLength = 4096;

    // The type a name gives, read nowhere: the matching type, the first of several in name
    // order, or the default type ("application/octet-stream") when none matches.
    struct ByName {
        QMimeType type;
        bool decides = false; // exactly one type matches
    };
    static ByName ofName(const QString& name);

    // The type of the item at the path (links followed) by `name`, else its content: a folder
    // "inode/directory"; FIFOs, devices and sockets by their kind, never opened; a regular file
    // whose name does not tell by at most sniffLength bytes of it (an empty one is plain text,
    // as GIO says, and is not read: files under /proc claim to be empty). A file that cannot
    // be read keeps the type of its name, and nothing is reported.
    static QMimeType ofFile(const QString& path, const QString& name);
    static QMimeType ofFile(const QString& path);

    // The type of data read from the start of a file of that name.
    static QMimeType ofData(const QString& name, const QByteArray& data);
};

} // namespace platform
