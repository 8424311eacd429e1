#pragma once

#include <QByteArray>
#include <fcntl.h>
#include <optional>

namespace platform {

// The whole content of a small regular file at `nativePath` (relative to `folderFd`, as
// openat(2) takes it). Opened without blocking, so a pipe or a device named like the file is
// refused rather than waited on; none as well when it is missing or larger than `limit`.
std::optional<QByteArray> readSmallRegularFile(const QByteArray& nativePath, qint64 limit,
                                               int folderFd = AT_FDCWD);

} // namespace platform
