#pragma once

// Helpers shared by the tests of the file entries: reading a level of a tree, and making the
// items a fixture needs (tags, links, exact times, names that are not UTF-8).

#include "Model/VKLFileEntry.h"
#include "Platform/Files/FileName.h"
#include "Platform/FileTestHelpers.h"

#include <QStringList>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace tarnix::test {

inline QStringList namesOf(const std::vector<VKLFileEntryPtr>& entries)
{
    QStringList names;
    for (const VKLFileEntryPtr& entry : entries)
        names << entry->name;
    return names;
}

inline bool setTagAttribute(const QString& path, const QByteArray& value)
{
    return ::setxattr(platform::encodeFileName(path).constData(), "user.xdg.tags",
                      value.constData(), size_t(value.size()), 0) == 0;
}

// Sets the modification (and access) time to whole seconds plus nanoseconds; links not
// followed.
inline bool setTimes(const QString& path, time_t seconds, long nanoseconds = 0)
{
    const timespec times[2] = {{seconds, nanoseconds}, {seconds, nanoseconds}};
    return ::utimensat(AT_FDCWD, platform::encodeFileName(path).constData(), times,
                       AT_SYMLINK_NOFOLLOW) == 0;
}

// An empty file whose name is the given bytes, removed again on destruction: the temporary
// folder's own clean-up cannot reach a name that is not UTF-8.
class RawNamedFile {
public:
    RawNamedFile(const QString& folder, const QByteArray& rawName)
        : m_native(platform::encodeFileName(folder) + '/' + rawName)
    {
        const int fd = ::open(m_native.constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        if (fd >= 0)
            ::close(fd);
    }
    ~RawNamedFile() { ::unlink(m_native.constData()); }
    RawNamedFile(const RawNamedFile&) = delete;
    RawNamedFile& operator=(const RawNamedFile&) = delete;

    // The path as the program spells it.
    QString path() const { return platform::decodeFileName(m_native); }
    const QByteArray& nativePath() const { return m_native; }

private:
    QByteArray m_native;
};

// The immutable attribute on an item for as long as the object lives. Setting it needs root
// and a file system that keeps it: isSet() says whether it worked.
class ImmutableFlag {
public:
    explicit ImmutableFlag(const QString& path);
    ~ImmutableFlag();
    ImmutableFlag(const ImmutableFlag&) = delete;
    ImmutableFlag& operator=(const ImmutableFlag&) = delete;
    bool isSet() const { return m_set; }

private:
    QString m_path;
    bool m_set;
};

inline bool runsAsRoot()
{
    return ::geteuid() == 0;
}

inline ImmutableFlag::ImmutableFlag(const QString& path)
    : m_path(path)
    , m_set(runsAsRoot() && setImmutable(path, true))
{}

inline ImmutableFlag::~ImmutableFlag()
{
    if (m_set)
        setImmutable(m_path, false);
}

} // namespace tarnix::test
