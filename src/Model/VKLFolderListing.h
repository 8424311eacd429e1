#pragma once

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>
#include <dirent.h>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The items of one folder, read with readdir in one pass: lossless for names that are not
// UTF-8 and without the per-item work of QDir. "." and ".." are never listed. The folder
// stays open while the listing lives, so its items can be reached by name relative to it
// (the *at calls), from any thread.
class VKLFolderListing {
public:
    // Items read so far, handed out while the folder is still being read: the names stay
    // valid, NUL-terminated, as long as the listing.
    struct Part {
        std::vector<const char*> names;
    };
    using PartReady = std::function<void(std::unique_ptr<Part> part)>;
    enum class Reading { inParts };

    // Leaves out hidden names (a leading ".", or listed in the folder's ".hidden") unless
    // `hiddenVisible`, and always the program's own temporary files. Throws platform::FileError
    // when the folder cannot be opened or read.
    VKLFolderListing(const QString& folder, bool hiddenVisible);
    // Opens the folder (throwing as above) and leaves its items for readInParts().
    VKLFolderListing(const QString& folder, bool hiddenVisible, Reading);
    ~VKLFolderListing();
    VKLFolderListing(const VKLFolderListing&) = delete;
    VKLFolderListing& operator=(const VKLFolderListing&) = delete;

    // Reads the items, handing every `partSize` of them (and the last few) to `partReady` on
    // this thread as soon as they are read, so their work can start on other threads before a
    // big folder's last block is read. Throws platform::FileError when the folder cannot be
    // read; the listing, and the parts handed out, stay valid until it is destroyed. The parts
    // are the only list of the items then: the listing counts them, and its look-ups by index
    // below serve a listing read whole.
    // With `handOutAtMost`, stops once that many items were handed out (at the end of a part)
    // and answers false: a later call, from any thread, reads on where this one stopped.
    // Answers true once the folder was read to its end.
    bool readInParts(qsizetype partSize, const PartReady& partReady,
                     std::optional<qsizetype> handOutAtMost = std::nullopt);

    qsizetype size() const { return m_count; }
    int folderFd() const { return ::dirfd(m_dir); }
    // The folder's path as the system spells it, ending in "/".
    const QByteArray& nativeFolder() const { return m_nativePrefix; }
    // The item's name as the system gave it (the bytes stay valid, NUL-terminated, as long as
    // the listing).
    QByteArray nativeName(qsizetype index) const;
    QString name(qsizetype index) const;
    // Whether the folder's ".hidden" file lists the item.
    bool isListedHidden(qsizetype index) const;
    // The same by name; safe on any thread while the folder is still being read.
    bool isListedHidden(const char* nativeName) const;
    // Whether the item itself (not a link's target) is a folder: the type readdir gave, else
    // one lstat relative to the folder. None when that lstat fails (the item went meanwhile).
    std::optional<bool> isDirectory(qsizetype index) const;
    // The folder's path joined with a name.
    QString pathOf(const QString& name) const { return m_prefix + name; }
    // The folder's path as pathOf begins it, for entries to share.
    const QString& pathPrefix() const { return m_prefix; }

    // The paths of the items, in listing order. Throws as the constructor does.
    static QStringList listPaths(const QString& folder, bool hiddenVisible);
    // The number of items a listing with `hiddenVisible` shows; none when the folder cannot be
    // listed.
    static std::optional<qsizetype> countItems(const QString& folder, bool hiddenVisible);

private:
    // Keeps a copy of the name where it never moves; answers it.
    const char* keep(const char* name, size_t length);

    QString m_folder;
    QString m_prefix;
    QByteArray m_nativePrefix;
    DIR* m_dir = nullptr;
    // The names, each followed by its NUL, in blocks that never move once made: parts handed
    // out point into them while later names are still being added.
    std::vector<std::unique_ptr<char[]>> m_blocks;
    size_t m_blockSize = 0;
    size_t m_blockUsed = 0;
    qsizetype m_count = 0;
    // Of a listing read whole only.
    std::vector<const char*> m_names;
    std::vector<unsigned char> m_types; // readdir's d_type of each item
    QSet<QByteArray> m_hiddenNames;
    bool m_hiddenVisible = false;
};
