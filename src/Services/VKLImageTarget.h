#pragma once

#include <QImage>
#include <QString>
#include <optional>

// Something that shows an item's icon or thumbnail (an image view, a cell's image). Besides the
// image it carries two marks the loader uses to drop late results: the key of the thumbnail it
// waits for, and a token that every new binding request changes. Main thread only. Owners
// hold targets by std::shared_ptr; the requests only watch them weakly.
class VKLImageTarget {
public:
    virtual ~VKLImageTarget() = default;

    virtual void setImage(const QImage& image) = 0;
    virtual QImage image() const = 0;

    std::optional<QString> thumbKey;
    quint64 token = 0;
};
