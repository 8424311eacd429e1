/*
 * Finds or makes the one target of a label, stored in a child object of that label, and passes
 * images and texts on to the label while it lives.
 */
#include "VKLLabelTarget.h"

#include <QLabel>
#include <QPixmap>

namespace {

// Keeps the label's target alive exactly as long as the label.
class TargetHolder : public QObject {
public:
    TargetHolder(QLabel* label, std::shared_ptr<VKLLabelTarget> target)
        : QObject(label)
        , target(std::move(target))
    {
        setObjectName(QStringLiteral("tarnix_label_target"));
    }
    std::shared_ptr<VKLLabelTarget> target;
};

} // namespace

std::shared_ptr<VKLLabelTarget> VKLLabelTarget::of(QLabel* label)
{
    for (QObject* child : label->children()) {
        // The holder declares no Q_OBJECT, so qobject_cast could not tell it apart; dynamic_cast
        // can.
        if (auto* holder = dynamic_cast<TargetHolder*>(child))
            return holder->target;
    }
    // Callers may hold the shared target longer than the label lives; its QPointer is then null
    // and the setters leave the label alone.
    auto target = std::make_shared<VKLLabelTarget>(label);
    new TargetHolder(label, target); // owned by the label
    return target;
}

VKLLabelTarget::VKLLabelTarget(QLabel* label)
    : m_label(label)
{}

void VKLLabelTarget::setImage(const QImage& image)
{
    // Kept apart from the pixmap, so image() returns exactly what was set, even after the label
    // has gone.
    m_image = image;
    if (m_label)
        m_label->setPixmap(QPixmap::fromImage(image));
}

void VKLLabelTarget::setSizeText(const QString& text)
{
    if (m_label)
        m_label->setText(text);
}
