#pragma once

#include <QMimeType>
#include <QString>

// The types the file model asks about, as MIME types. An item's type goes by its name alone
// (nothing is read from disk), a folder is "inode/directory". Safe from any thread.
class VKLEntryType {
public:
    VKLEntryType() = delete;

    // The type of an item of that name; a cloud placeholder (".name.icloud") by its inner name.
    static QMimeType ofName(const QString& name, bool isFolder);
    // The type's description with each word capitalised; "File" when it has none.
    static QString kindText(const QMimeType& type);

    static bool isImage(const QMimeType& type);
    static bool isMovie(const QMimeType& type);
    // Sound or picture in motion.
    static bool isAudiovisual(const QMimeType& type);
    static bool isArchive(const QMimeType& type);
};
