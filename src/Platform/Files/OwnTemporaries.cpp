/*
 * Makes and recognises the names of temporary files, and deletes part files from a folder. Part
 * and aside names follow a fixed shape, so the name alone identifies them. An archive's temporary
 * has no such mark, so a mutex-guarded table, filled by archiveStarted and emptied by
 * archiveEnded, keeps the archive names by folder. isOwnTemporary tries the shape first and the
 * table second.
 */
#include "OwnTemporaries.h"

#include "FileName.h"
#include "FilePath.h"

#include <QDir>
#include <QHash>
#include <QRandomGenerator>
#include <QStringList>
#include <atomic>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr QByteArrayView partPrefix(".tarnix-");
constexpr QByteArrayView partSuffix(".part");
constexpr QByteArrayView asideSuffix(".aside");
constexpr qsizetype partDigits = 16;
// libzip's temporary name: the archive's name, a dot and six characters of mkstemp.
constexpr qsizetype archiveTemporaryTail = 7;

bool isHexDigits(QByteArrayView digits)
{
    for (const char c : digits) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}

// ".tarnix-" sixteen hex digits and `suffix`.
bool isOwnName(QByteArrayView name, QByteArrayView suffix)
{
    // The exact length is tested first, since sliced needs that many bytes: a part name has 8 + 16
    // + 5 = 29.
    return name.size() == partPrefix.size() + partDigits + suffix.size() &&
           name.startsWith(partPrefix) && name.endsWith(suffix) &&
           isHexDigits(name.sliced(partPrefix.size(), partDigits));
}

QString newOwnName(QLatin1String suffix)
{
    // Both halves are zero-padded to eight digits (0x1f gives "0000001f"); a shorter one would
    // fail the length test in isOwnName.
    return QStringLiteral(".tarnix-%1%2%3")
        .arg(OwnTemporaries::runTag())
        .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'))
        .arg(suffix);
}

// The count equals the number of names in the table and changes only under the mutex, but may be
// read without it.
struct Archives {
    std::mutex mutex;
    QHash<QString, QStringList> namesByFolder;
    std::atomic<int> count{0};
};

Archives& archives()
{
    static Archives instance;
    return instance;
}

// Makes "/a/b/" and "/a//b" one key. Only the text is cleaned; symbolic links are not resolved.
QString folderKey(const QString& folder)
{
    return QDir::cleanPath(folder);
}

} // namespace

const QString& OwnTemporaries::runTag()
{
    static const QString tag =
        QStringLiteral("%1").arg(QRandomGenerator::system()->generate(), 8, 16, QLatin1Char('0'));
    return tag;
}

QString OwnTemporaries::newPartName()
{
    return newOwnName(QLatin1String(".part"));
}

bool OwnTemporaries::isPartName(QByteArrayView name)
{
    return isOwnName(name, partSuffix);
}

QString OwnTemporaries::newAsideName()
{
    return newOwnName(QLatin1String(".aside"));
}

bool OwnTemporaries::isAsideNameOfRun(QByteArrayView name, const QString& tag)
{
    return isOwnName(name, asideSuffix) &&
           name.sliced(partPrefix.size()).startsWith(tag.toLatin1());
}

bool OwnTemporaries::isPartNameOfRun(QByteArrayView name, const QString& tag)
{
    return isPartName(name) && name.sliced(partPrefix.size()).startsWith(tag.toLatin1());
}

void OwnTemporaries::archiveStarted(const QString& path)
{
    Archives& all = archives();
    std::lock_guard lock(all.mutex);
    all.namesByFolder[folderKey(parentFolder(path))].append(nameOfPath(path));
    ++all.count;
}

void OwnTemporaries::archiveEnded(const QString& path)
{
    Archives& all = archives();
    std::lock_guard lock(all.mutex);
    const QString key = folderKey(parentFolder(path));
    auto found = all.namesByFolder.find(key);
    // An end without a matching start leaves the count alone. A path started twice is listed twice
    // and needs two ends.
    if (found == all.namesByFolder.end() || !found->removeOne(nameOfPath(path)))
        return;
    if (found->isEmpty())
        all.namesByFolder.erase(found);
    --all.count;
}

bool OwnTemporaries::isOwnTemporary(const QString& folder, QByteArrayView name)
{
    if (isPartName(name) || isAsideNameOfRun(name, runTag()))
        return true;
    Archives& all = archives();
    // With no archive in progress, the name is neither decoded nor looked up, and the mutex is not
    // taken.
    if (all.count.load(std::memory_order_relaxed) == 0)
        return false;
    const QString text = QString::fromUtf8(name);
    std::lock_guard lock(all.mutex);
    const auto found = all.namesByFolder.constFind(folderKey(folder));
    if (found == all.namesByFolder.cend())
        return false;
    for (const QString& archive : *found) {
        // For "a.zip" this accepts "a.zip.Xy12ab": 5 + 7 = 12 characters.
        if (text.size() == archive.size() + archiveTemporaryTail && text.startsWith(archive + u'.'))
            return true;
    }
    return false;
}

QStringList OwnTemporaries::removePartFiles(const QString& folder,
                                            const PartFilter& wanted) noexcept
{
    QStringList removed;
    const int fd =
        ::open(encodeFileName(folder).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return removed;
    DIR* dir = ::fdopendir(fd);
    // On success the stream owns the descriptor and closedir closes it; on failure it must be
    // closed here.
    if (!dir) {
        ::close(fd);
        return removed;
    }
    const uid_t self = ::geteuid();
    while (const dirent* entry = ::readdir(dir)) {
        if (!isPartName(entry->d_name))
            continue;
        struct stat facts {};
        // Calls relative to the open folder keep working on it even if its path is renamed
        // meanwhile. The deletion comes last, so a file that fails a test is kept, and one that
        // can't be deleted is not reported.
        if (::fstatat(::dirfd(dir), entry->d_name, &facts, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(facts.st_mode) && facts.st_uid == self && wanted(entry->d_name, facts) &&
            ::unlinkat(::dirfd(dir), entry->d_name, 0) == 0)
            removed << childPath(folder, decodeFileName(entry->d_name));
    }
    ::closedir(dir);
    return removed;
}

} // namespace platform
