/*
 * Mirrors a list of recent files as symbolic links in one folder, touching only what differs.
 * refresh() reads the links already there, works out a name, target and time for each entry it
 * takes, removes links that no longer fit, then makes missing ones and corrects times. Removal
 * comes before creation because a new link may need a name an outdated one still holds.
 */
#include "RecentFilesFolder.h"

#include "Platform/Files/FileName.h"
#include "Platform/Runtime/StandardLocations.h"

#include <QDir>
#include <QHash>
#include <QSet>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// The links the folder holds now, by name, with the target of each.
QHash<QByteArray, QByteArray> linksIn(const QByteArray& folder)
{
    QHash<QByteArray, QByteArray> links;
    DIR* dir = ::opendir(folder.constData());
    if (!dir)
        return links;
    while (const dirent* item = ::readdir(dir)) {
        const QByteArray name(item->d_name);
        if (name == "." || name == "..")
            continue;
        const QByteArray full = folder + '/' + name;
        char target[4096];
        const ssize_t size = ::readlink(full.constData(), target, sizeof target);
        // readlink() fails on anything but a link, so ordinary files stay out of the result and
        // refresh() leaves them alone. A target that fills the buffer may be cut short and is
        // skipped too.
        if (size > 0 && size < ssize_t(sizeof target))
            links.insert(name, QByteArray(target, size));
    }
    ::closedir(dir);
    return links;
}

// Counts up from 2 before the last extension: with "a.txt" taken it tries "a 2.txt", then "a
// 3.txt". A leading dot starts no extension, so ".profile" becomes ".profile 2".
QByteArray freeName(const QByteArray& name, const QSet<QByteArray>& taken)
{
    if (!taken.contains(name))
        return name;
    const qsizetype dot = name.lastIndexOf('.');
    const QByteArray stem = dot > 0 ? name.left(dot) : name;
    const QByteArray extension = dot > 0 ? name.mid(dot) : QByteArray();
    for (int number = 2;; ++number) {
        const QByteArray candidate = stem + ' ' + QByteArray::number(number) + extension;
        if (!taken.contains(candidate))
            return candidate;
    }
}

// Gives the link the time unless it has it already; true when it changed.
bool setLinkTime(const QByteArray& link, const QDateTime& time)
{
    if (!time.isValid())
        return false;
    const qint64 ms = time.toMSecsSinceEpoch();
    // For example, 1500 ms becomes 1 s and 500000000 ns.
    const timespec stamp{time_t(ms / 1000), long(ms % 1000) * 1000000};
    struct stat facts {};
    if (::lstat(link.constData(), &facts) == 0 && facts.st_mtim.tv_sec == stamp.tv_sec &&
        facts.st_mtim.tv_nsec == stamp.tv_nsec)
        return false;
    const timespec times[2] = {stamp, stamp};
    return ::utimensat(AT_FDCWD, link.constData(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

} // namespace

QString RecentFilesFolder::path()
{
    return cacheFolder() + QStringLiteral("/Recent");
}

bool RecentFilesFolder::refresh(const std::vector<RecentFiles::Entry>& entries,
                                const QString& folder, int limit)
{
    QDir().mkpath(folder);
    const QByteArray base = encodeFileName(folder);
    const QHash<QByteArray, QByteArray> old = linksIn(base);
    // Wanted: name → target, newest first, each file once.
    QHash<QByteArray, QByteArray> wanted;
    QSet<QByteArray> names;
    QSet<QByteArray> targets;
    QHash<QByteArray, QDateTime> times;
    for (const RecentFiles::Entry& entry : entries) {
        // Entries must come newest first, as those past the limit are dropped.
        if (int(wanted.size()) >= limit)
            break;
        const QByteArray target = encodeFileName(entry.path);
        if (targets.contains(target))
            continue;
        targets.insert(target);
        // A link already there keeps its name, so a pane showing it does not see it change.
        QByteArray name = old.key(target);
        // An entry handled earlier may have taken this name already; the old link then gives way
        // and this file gets a numbered name.
        if (name.isEmpty() || names.contains(name))
            name = freeName(target.mid(target.lastIndexOf('/') + 1), names);
        names.insert(name);
        wanted.insert(name, target);
        times.insert(name, entry.lastUsed);
    }
    bool changed = false;
    for (auto link = old.begin(); link != old.end(); ++link) {
        // A name no longer wanted yields an empty value, which never equals a stored target, so
        // its link goes too.
        if (wanted.value(link.key()) != link.value())
            changed |= ::unlink((base + '/' + link.key()).constData()) == 0;
    }
    for (auto link = wanted.begin(); link != wanted.end(); ++link) {
        const QByteArray full = base + '/' + link.key();
        if (old.value(link.key()) != link.value()) {
            if (::symlink(link.value().constData(), full.constData()) != 0)
                continue; // a file of the user's own holds the name: it stays
            changed = true;
        }
        changed |= setLinkTime(full, times.value(link.key()));
    }
    return changed;
}

} // namespace platform
