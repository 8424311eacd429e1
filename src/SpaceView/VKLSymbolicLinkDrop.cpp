/*
 * Makes one symbolic link per dropped file, looking up a free name and letting the link call
 * decide whether it is still free. Each link made is announced through postFileChanged, and a
 * failure skips that file without ending the loop.
 */
#include "VKLSymbolicLinkDrop.h"

#include "Core/FileManagerNotify.h"
#include "Core/FreeNames.h"
#include "Extension/PathString.h"
#include "Platform/Files/FileName.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Another program may take the free name between the look and the link: then the next one.
std::optional<QString> linkBeside(const QString& folder, const QString& file)
{
    const QByteArray target = platform::encodeFileName(file);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString link = uniqueName(appendingPathComponent(folder, lastPathComponent(file)));
        if (::symlinkat(target.constData(), AT_FDCWD, platform::encodeFileName(link).constData()) ==
            0)
            return link;
        // symlinkat reports a taken name as EEXIST and leaves the existing item alone; only that
        // error is worth another name.
        if (errno != EEXIST)
            return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

QStringList VKLSymbolicLinkDrop::make(const QString& folder, const QStringList& files)
{
    QStringList made;
    for (const QString& file : files) {
        if (const auto link = linkBeside(folder, file)) {
            postFileChanged(*link);
            made.append(*link);
        }
    }
    return made;
}
