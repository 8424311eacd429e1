#include "ViewAnimation.h"

#include "Style.h"

#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>
#include <QSequentialAnimationGroup>
#include <QWidget>
#include <functional>

namespace {

int milliseconds(double seconds)
{
    return seconds > 0 ? static_cast<int>(std::min(seconds * 1000.0, 86400000.0)) : 0;
}

QGraphicsOpacityEffect& opacityEffect(QWidget& view)
{
    if (auto* effect = qobject_cast<QGraphicsOpacityEffect*>(view.graphicsEffect()))
        return *effect;
    auto* effect = new QGraphicsOpacityEffect;
    effect->setOpacity(1.0);
    view.setGraphicsEffect(effect); // the view owns it
    return *effect;
}

// Runs the fade and calls `stopped` on the view when the fade has ended or was stopped; never
// while the view itself is being destroyed (that destroys the animation too).
void fade(QWidget& view, const Style& style, double from, double to, const char* name,
          std::function<void(QWidget&)> stopped)
{
    QGraphicsOpacityEffect& effect = opacityEffect(view);
    auto* group = new QSequentialAnimationGroup(&view);
    group->setObjectName(QLatin1String(name));
    group->addPause(milliseconds(style.fadeInOutDelay()));
    auto* opacity = new QPropertyAnimation(&effect, "opacity");
    opacity->setStartValue(from);
    opacity->setEndValue(to);
    opacity->setDuration(milliseconds(style.fadeInOutDuration()));
    opacity->setEasingCurve(QEasingCurve::Linear);
    group->addAnimation(opacity); // the group owns it
    if (stopped) {
        QObject::connect(group, &QAbstractAnimation::stateChanged, group,
                         [&view, stopped](QAbstractAnimation::State state) {
                             if (state != QAbstractAnimation::Stopped)
                                 return;
                             // Queued on the view: dropped when the view is being destroyed.
                             QMetaObject::invokeMethod(
                                 &view, [&view, stopped] { stopped(view); }, Qt::QueuedConnection);
                         });
    }
    group->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace

void showAnimated(QWidget& view, const Style& style)
{
    fade(view, style, 0.0, 1.0, "show animation", {});
}

void hideAnimated(QWidget& view, const Style& style)
{
    fade(view, style, 1.0, 0.0, "hide animation", [](QWidget& faded) {
        faded.hide();
        faded.deleteLater();
    });
}
