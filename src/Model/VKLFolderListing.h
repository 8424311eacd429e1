#pragma once

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>
#include <dirent.h>
#include <optional>
#include <vector>

// The items of one folder, read with readdir in one pass: lossless for names that are not
// UTF-8 and without the per-item work of QDir. "." and ".." are never listed. The folder
// stays open while the listing lives, so its items can be reached by name relative to it
// (the *at calls), from any thread.
class VKLFolderListing {
public:
    // Leaves out hidden names (a leading ".", or listed in the folder's ".hidden") unless
    // `hiddenVisible`, and always the program's own temporary files. Throws platform::FileError
    // when the folder cannot be opened or read.
    VKLFolderListing(const QString& folder, bool hiddenVisible);
    ~VKLFolderListing();
    VKLFolderListing(const VKLFolderListing&) = delete;
    VKLFolderListing& operator=(const VKLFolderListing&) = delete;

    qsizetype size() const { return qsizetype(m_offsets.size()); }
    int folderFd() const { return ::dirfd(m_dir); }
    // The folder's path as the system spells it, ending in "/".
    const QByteArray& nativeFolder() const { return m_nativePrefix; }
    // The item's name as the system gave it (the bytes stay valid, NUL-terminated, as long as
    // the listing).
    QByteArray nativeName(qsizetype index) const;
    QString name(qsizetype index) const;
    // Whether the folder's ".hidden" file lists the item.
    bool isListedHidden(qsizetype index) const;
    // Whether the item itself (not a link's target) is a folder: the type readdir gave, else
    // one lstat relative to the folder. None when that lstat fails (the item went meanwhile).
    std::optional<bool> isDirectory(qsizetype index) const;
    // The folder's path joined with a name.
    QString pathOf(const QString& name) const { return m_prefix + name; }
    // The folder's path as pathOf begins it, for entries to share.
    const QString& pathPrefix() const { return m_prefix; }

    // The paths of the items, in listing order. Throws as the constructor does.
    static QStringList listPaths(const QString& folder, bool hiddenVisible);
    // The number of items, hidden ones included; none when the folder cannot be listed.
    static std::optional<qsizetype> countItems(const QString& folder);

private:
    QString m_prefix;
    QByteArray m_nativePrefix;
    DIR* m_dir = nullptr;
    std::vector<char> m_names; // each name followed by its NUL
    std::vector<quint32> m_offsets;
    std::vector<unsigned char> m_types; // readdir's d_type of each item
    QSet<QByteArray> m_hiddenNames;
};
