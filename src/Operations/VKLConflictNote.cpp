/*
 * Words how an existing target differs from the item about to be copied. The overload taking paths
 * reads both items' facts with lstat; the other turns them into a date word and a size word and
 * sets these into a translated sentence.
 */
#include "VKLConflictNote.h"

#include "Platform/Files/FileName.h"

#include <QCoreApplication>
#include <sys/stat.h>

namespace {

QString localized(const char* text)
{
    return QCoreApplication::translate("VKLFileOperationConflict", text);
}

QString dateWord(qint64 source, qint64 target)
{
    // The word describes the target, not the source: a source time of 200 against a target time of
    // 100 gives "Older".
    if (source == target)
        return localized("Same Modified Date");
    return source > target ? localized("Older") : localized("Newer");
}

QString sizeWord(qint64 source, qint64 target)
{
    if (source == target)
        return localized("Same Size");
    return target > source ? localized("Bigger") : localized("Smaller");
}

} // namespace

VKLConflictFileFacts VKLConflictFileFacts::of(const QString& path)
{
    // The item's own size, also for a folder or a link, as the file system reports it.
    struct stat facts {};
    // A failed read leaves both facts at 0, so an unreadable target compared with an ordinary
    // source reads as "Older" and "Smaller".
    if (::lstat(platform::encodeFileName(path).constData(), &facts) != 0)
        return {};
    return {qint64(facts.st_size), qint64(facts.st_mtim.tv_sec)};
}

QString conflictNote(const VKLConflictFileFacts& source, const VKLConflictFileFacts& target)
{
    const QString comparison = dateWord(source.modifiedSeconds, target.modifiedSeconds) +
                               localized(", ") + sizeWord(source.size, target.size);
    return localized("The target already exists: %1").arg(comparison) + localized(".");
}

QString conflictNote(const QString& sourcePath, const QString& targetPath)
{
    return conflictNote(VKLConflictFileFacts::of(sourcePath), VKLConflictFileFacts::of(targetPath));
}
