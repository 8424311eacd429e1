/*
 * Carries one folder size request through to its result, holding target and entry weakly so that
 * neither is kept alive by a slow measurement.
 */
#include "VKLFileSizeCalcOperation.h"

#include "Core/VKLByteFormatter.h"
#include "Core/VKLFileChanges.h"
#include "Platform/Files/FileName.h"

QString folderSizeKey(const QString& path)
{
    // "/a/b" and "/a/b/" share one key. The closing slash also keeps "/a/b/" from being a prefix
    // of "/a/bc/" when keys are compared.
    const QString folder = path.endsWith(u'/') ? path : path + u'/';
    return platform::fileUrlFromPath(folder).toString(QUrl::FullyEncoded);
}

VKLFileSizeCalcOperation::VKLFileSizeCalcOperation(std::weak_ptr<VKLSizeTextTarget> targetView,
                                                   std::weak_ptr<VKLFileEntry> entry, QString path)
    : targetView(std::move(targetView))
    , entry(std::move(entry))
    , path(std::move(path))
    , url(folderSizeKey(this->path))
{}

bool VKLFileSizeCalcOperation::isCurrent() const
{
    const auto target = targetView.lock();
    return target && target->sizeKey() == url && !isCanceled;
}

void VKLFileSizeCalcOperation::finish(quint64 size) const
{
    // The entry gets its size even if the request was cancelled; only the text depends on
    // isCurrent().
    if (const auto folder = entry.lock()) {
        folder->size = size;
        Q_EMIT VKLFileChanges::shared().folderSizeCalculated(folder->path());
    }
    if (!isCurrent())
        return;
    if (const auto target = targetView.lock())
        target->setSizeText(fileSizeText(size));
}
