#pragma once

#include "VKLTagFile.h"

#include <QString>
#include <QStringList>
#include <mutex>

// The names of the tags the user marked as favourites, read from "favorite_tags.json" in our
// configuration folder ({"FavoriteTagNames": [names]}) and re-read when that file changes.
// Without the file the favourites are the seven colour tags. Owned by the tag manager; lives
// on the main thread, but tags() may be read from any thread.
class VKLFavoriteTags {
public:
    // Starts watching the file at once; the list stays empty until the first reload().
    explicit VKLFavoriteTags(QString filePath);

    // Re-reads the file when it changed since the last read, or when the list is empty. A file
    // that cannot be read or holds no list of names leaves the previous list in place.
    void reload();

    // The favourite tag names in file order, without empty names.
    QStringList tags() const;
    const QString& filePath() const { return m_file.filePath(); }

    // Red, orange, yellow, green, blue, purple, grey: the favourites when there is no file.
    static QStringList defaultTags();

private:
    void setTags(QStringList tags);

    VKLTagFile m_file;
    quint64 m_stamp = 0;
    mutable std::mutex m_mutex;
    QStringList m_tags;
};
