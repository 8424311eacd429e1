#pragma once

#include "FileAttributes.h"
#include "PosixCalls.h"

#include <QString>
#include <optional>

namespace platform {

// The empty placeholder a copy exchanged out of its target's name, kept open under the hidden
// part name it now has, so that the next copy into the same folder writes into it instead of
// making a part file of its own and removing this one. Every name made or removed in a folder
// takes the folder's lock in turn, so copies of many small files side by side into one folder
// spend most of their time waiting for it: keeping the spare saves two such changes a file.
// Only a file no other user could have opened while it stood under its target's name is kept
// (ours, regular, empty, one name, no permission for group or others). One thread at a time.
class SparePartFile {
public:
    SparePartFile() = default;
    ~SparePartFile();
    SparePartFile(const SparePartFile&) = delete;
    SparePartFile& operator=(const SparePartFile&) = delete;

    // Takes the file now at `path`, which was `placeholder` before the exchange, and answers
    // whether it could: a file that cannot be kept is left as it is, for the caller to deal
    // with. A file kept before is removed first.
    bool keep(const QString& path, const FileAttributes& placeholder);
    // The kept file, open for writing, when it lies in `folder`; otherwise none, and a file
    // kept in another folder is removed.
    struct Taken {
        QString path;
        posix::UniqueFd fd;
    };
    std::optional<Taken> takeFor(const QString& folder);
    // Removes the kept file, if any (only while it is still the one under its name).
    void drop();
    bool holdsFile() const { return m_fd.valid(); }

private:
    QString m_path;
    QString m_folder;
    posix::UniqueFd m_fd;
    quint64 m_device = 0;
    quint64 m_inode = 0;
};

} // namespace platform
