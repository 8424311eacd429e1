#pragma once

#include "VKLFileArchiveFilter.h"

#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <optional>
#include <vector>

// Writes the items of a selection into one ZIP archive, on the thread that calls run() (a
// worker). Entries are named by their path below the items' common parent folder; folders come
// first, then files and links in collection order. Links are stored as links (their target
// text), never followed; pipes, sockets and devices are left out. Modes and times are kept.
//
// The archive's name is reserved by an empty file; libzip writes the whole archive beside it
// in its last step and renames it in, so no half-written archive ever lies under the name. A
// stop (any thread) ends the file being read, and the reserved name is removed again; so is an
// archive finished after the stop was asked for. Success is only claimed after the archive
// reads back with every entry.
class VKLZipArchiver {
public:
    enum class Outcome { written, nothingToWrite, stopped, failed };
    struct Result {
        Outcome outcome = Outcome::failed;
        QString error; // for failed
    };
    // What was collected, told once before writing starts.
    struct Collected {
        int fileCount = 0;
        QString onlyFileName; // the file's name when there is exactly one
        qint64 totalBytes = 0;
    };

    VKLZipArchiver(QStringList paths, QList<VKLFileArchiveFilter> filters, bool compress);

    // The archive's path before it is made unique: "Archive.zip" in an existing destination
    // folder; else beside a single item, its path + ".zip"; else "Archive.zip" in the items'
    // common parent folder. None without paths.
    static std::optional<QString> proposedArchivePath(const QStringList& paths,
                                                      const QString& destinationFolder);
    // Creates an empty file at `path`, or at the next free numbered name when that is taken.
    static std::optional<QString> reserveArchivePath(const QString& path, QString* error);

    // Collects and writes into the reserved path. `collected` runs on this thread between
    // collecting and writing.
    Result run(const QString& archivePath,
               const std::function<void(const Collected&)>& collected = {});

    void stop() { m_stop = true; }
    bool isStopped() const { return m_stop; }
    // The bytes of the entries read so far, and all of them once collected.
    qint64 bytesDone() const { return m_done; }
    qint64 totalBytes() const { return m_total; }

    // The entry name of an item: its path below `prefix`; none when that is empty, absolute or
    // holds a "." or ".." component.
    static std::optional<QString> entryName(const QString& path, const QString& prefix);

private:
    struct Item {
        QString path;
        QString name;
        unsigned mode = 0;
        qint64 size = 0;
        qint64 mtime = 0;
    };

    std::optional<QString> collect(const QString& path, const QString& prefix);
    Result write(const QString& archivePath);
    Result verify(const QString& archivePath);
    Result ended(const QString& archivePath, Result result);

    QStringList m_paths;
    QList<VKLFileArchiveFilter> m_filters;
    bool m_compress;
    std::vector<Item> m_folders;
    std::vector<Item> m_files;
    std::atomic_bool m_stop{false};
    std::atomic<qint64> m_done{0};
    std::atomic<qint64> m_total{0};
};
