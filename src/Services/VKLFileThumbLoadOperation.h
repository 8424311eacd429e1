#pragma once

#include "VKLImageTarget.h"

#include <QDateTime>
#include <QImage>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <atomic>
#include <memory>

// One thumbnail request: the target that waits for it (watched weakly), the file, the
// modification time and the size in points the thumbnail is made for.
class VKLFileThumbLoadOperation {
public:
    VKLFileThumbLoadOperation(std::weak_ptr<VKLImageTarget> targetView, QString path,
                              QDateTime mtime, QSizeF size, qreal scale = 1.0);

    const std::weak_ptr<VKLImageTarget> targetView;
    const QString path;
    const QDateTime mtime;
    const QSizeF size;
    // The screen's pixels per point when the request was made.
    const qreal scale;
    std::atomic<bool> isCanceled{false};

    QString thumbKey() const;
    // The size in pixels the thumbnail must fit.
    QSize pixelSize() const;
    // Main thread: the target is alive, still expects this thumbnail, and the request was not
    // replaced.
    bool isValid() const;
    // Main thread: shows the image while valid.
    void setImage(const QImage& image) const;

private:
    QString m_thumbKey;
};
