#pragma once

#include "VKLBusyCheckSources.h"
#include "VKLFileAttributes.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <sys/stat.h>
#include <vector>

class VKLFolderListing;
namespace platform {
class HiddenNamesMemo;
}

// Reads what an entry shows of an item, without touching any entry, so it runs on any thread.
// Every failure becomes a fact ("does not exist", no tags), never an error.
class VKLFileAttributeReader {
public:
    using RunningItems = VKLBusyCheckSources::RunningItems;
    // Whether a listed item's tags are read with its other facts or left pending: a listing
    // shown in a view is ready without them, its rows read them when shown.
    enum class Tags { now, later };

    VKLFileAttributeReader() = delete;

    // What one system call told of an item, kept small: a listing makes the calls of a part
    // of a folder first and the part's entries after, from these.
    struct Described {
        statx_timestamp accessTime{};
        statx_timestamp modificationTime{};
        statx_timestamp birthTime{}; // when hasBirthTime
        quint64 size = 0;
        quint16 mode = 0;
        bool immutable = false;
        bool hasBirthTime = false; // the file system keeps one
        bool exists = false;       // the call succeeded; nothing else is set otherwise
    };

    // The facts of the item at `path`; while a copy produces it, those of the copy's source.
    // When `guard` is given and the item's modification time (links followed) equals it, only
    // the tags are read and `guardMatched` is set. A reader of many items passes a memo of
    // the folders' hidden names, read once per folder.
    static VKLFileAttributes read(const QString& path, const std::optional<timespec>& guard,
                                  const RunningItems& items,
                                  platform::HiddenNamesMemo* hidden = nullptr);
    // The same for an item just listed in the open folder `folderFd` (no guard), where the
    // name alone reaches it; `nativeFolder` is that folder's path ending in "/". `path` is
    // looked at only while `items` holds running operations.
    static VKLFileAttributes readListed(int folderFd, const QByteArray& nativeFolder,
                                        const QByteArray& nativeName, const QString& path,
                                        const RunningItems& items, Tags tags = Tags::now);
    // The system call of readListed alone, for the item `nativeName` in the open folder.
    static Described describeListed(int folderFd, const QByteArray& nativeName);
    // readListed with the facts of its system call already at hand.
    static VKLFileAttributes readListed(int folderFd, const QByteArray& nativeFolder,
                                        const QByteArray& nativeName, const QString& path,
                                        const RunningItems& items, Tags tags,
                                        const Described& described);

    // The same for the listing's item at `index`, with the listing's own hidden names.
    static VKLFileAttributes readListed(const VKLFolderListing& listing, qsizetype index,
                                        const QString& path, const RunningItems& items,
                                        Tags tags = Tags::now);

    // The item's tags alone, links followed; none when they cannot be read.
    static std::optional<QStringList> readTags(const QString& path);

    // prepareExtra()'s facts. `guard`, when given, skips everything for an unchanged item.
    // `isFolder` and `isLink` are the entry's flags so far: only a folder that is no link gets
    // its shown name read. A link's facts come with read().
    static VKLExtraFileAttributes readExtra(const QString& path,
                                            const std::optional<timespec>& guard, bool isFolder,
                                            bool isLink);

    // Whether a stat of the path (links followed) gives exactly that modification time.
    static bool modificationTimeMatches(const QString& path, const timespec& time);

private:
    // For a link: its resolved target and the target's facts.
    static void addLinkFacts(VKLFileAttributes& attributes, const QByteArray& nativePath,
                             const RunningItems& items);
};
