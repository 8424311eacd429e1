/*
 * Ties a thumbnail request to a key made from path, modification time and size, and passes an
 * image on only while the target still carries that key and the request is not canceled.
 */
#include "VKLFileThumbLoadOperation.h"

#include "VKLIconKeys.h"

// The key uses the members because the parameters have been moved from; m_thumbKey is declared
// after them, so they are already set.
VKLFileThumbLoadOperation::VKLFileThumbLoadOperation(std::weak_ptr<VKLImageTarget> targetView,
                                                     QString path, QDateTime mtime, QSizeF size,
                                                     qreal scale)
    : targetView(std::move(targetView))
    , path(std::move(path))
    , mtime(std::move(mtime))
    , size(size)
    , scale(scale)
    , m_thumbKey(::thumbKey(this->path, this->mtime.toMSecsSinceEpoch(), size))
{}

QString VKLFileThumbLoadOperation::thumbKey() const
{
    return m_thumbKey;
}

QSize VKLFileThumbLoadOperation::pixelSize() const
{
    // Fractions are cut off: 25 points at scale 1.5 give 37 pixels.
    return QSize(int(size.width() * scale), int(size.height() * scale));
}

bool VKLFileThumbLoadOperation::isValid() const
{
    const auto target = targetView.lock();
    return target && target->thumbKey == m_thumbKey && !isCanceled;
}

void VKLFileThumbLoadOperation::setImage(const QImage& image) const
{
    if (!isValid())
        return;
    if (const auto target = targetView.lock())
        target->setImage(image);
}
