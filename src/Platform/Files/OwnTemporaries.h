#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <functional>

struct stat;

namespace platform {

// The temporary files the program itself writes beside its targets while it works: the copies'
// ".tarnix-<16 hex digits>.part" files, the item a replacement moves out of the way until the
// new one is complete (".tarnix-<16 hex digits>.aside") and the file libzip writes beside an
// archive being made ("<archive name>.XXXXXX"). Panes never list them; an item set aside by a
// run that did not live to put it back or remove it is listed again (a hidden file then), so the
// user can still find it. A run names its part files with a tag of
// its own (the first eight digits), so after a crash the next start can tell exactly which part
// files were that run's. Any thread.
class OwnTemporaries {
public:
    // A fresh part file name of this run.
    static QString newPartName();
    // The eight hex digits that begin this run's part file names.
    static const QString& runTag();
    static bool isPartName(QByteArrayView name);
    // A part file name that a run with `tag` made.
    static bool isPartNameOfRun(QByteArrayView name, const QString& tag);

    // A fresh name, of this run, for an item set aside while its replacement is put in place.
    static QString newAsideName();
    static bool isAsideNameOfRun(QByteArrayView name, const QString& tag);

    // An archive is being written at `path` (until archiveEnded): libzip's file beside it is
    // ours.
    static void archiveStarted(const QString& path);
    static void archiveEnded(const QString& path);

    // Whether the item `name` in `folder` is one of ours in flight.
    static bool isOwnTemporary(const QString& folder, QByteArrayView name);

    // Removes the part files in `folder` (regular files of our own user, never links) that
    // `wanted` picks by name and facts; answers their paths.
    using PartFilter = std::function<bool(QByteArrayView name, const struct stat& facts)>;
    static QStringList removePartFiles(const QString& folder, const PartFilter& wanted) noexcept;
};

} // namespace platform
