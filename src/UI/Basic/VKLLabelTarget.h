#pragma once

#include "Services/VKLImageTarget.h"
#include "Services/VKLSizeTextTarget.h"

#include <QPointer>
#include <memory>

class QLabel;

// A QLabel as the target of icons, thumbnails and size texts. The label owns its target:
// of() makes it on first use and keeps it in a child object, so the target dies with the
// label and late results for a closed view are dropped. Main thread.
class VKLLabelTarget : public VKLImageTarget, public VKLSizeTextTarget {
public:
    static std::shared_ptr<VKLLabelTarget> of(QLabel* label);

    explicit VKLLabelTarget(QLabel* label);

    void setImage(const QImage& image) override;
    QImage image() const override { return m_image; }
    void setSizeText(const QString& text) override;

private:
    QPointer<QLabel> m_label;
    QImage m_image;
};
