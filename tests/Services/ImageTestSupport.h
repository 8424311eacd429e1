#pragma once

#include "Services/VKLImageTarget.h"

#include <QList>

namespace tarnix::test {

// An image target that remembers every image it was given.
class FakeImageTarget : public VKLImageTarget {
public:
    void setImage(const QImage& image) override { images << image; }
    QImage image() const override { return images.isEmpty() ? QImage() : images.last(); }

    QList<QImage> images;
};

} // namespace tarnix::test
