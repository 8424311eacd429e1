/*
 * Puts off loading two icons by returning a QIcon whose engine holds a function instead of an
 * image. The engine's measuring and drawing calls go through icon(), which runs that function on
 * first use and keeps the result in State. Clones share that State, so a load through one serves
 * them all. Other standard icons come straight from the base style.
 */
#include "DeferredIconStyle.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QStyleOption>
#include <functional>
#include <memory>
#include <optional>

namespace {

// An icon made by `make` when it is first measured or drawn; copies share what it made.
class DeferredIconEngine : public QIconEngine {
public:
    explicit DeferredIconEngine(std::function<QIcon()> make)
        : m_state(std::make_shared<State>(State{std::move(make), std::nullopt}))
    {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override
    {
        // QIcon::pixmap multiplies by the ratio itself, so 48 at scale 2 is asked for as 24 at
        // ratio 2.
        return icon().pixmap(size / scale, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    QIconEngine* clone() const override { return new DeferredIconEngine(*this); }

private:
    struct State {
        std::function<QIcon()> make;
        // Kept apart from a null QIcon: an empty result counts as made and is not asked for again.
        std::optional<QIcon> made;
    };

    const QIcon& icon()
    {
        if (!m_state->made)
            m_state->made = m_state->make();
        return *m_state->made;
    }

    std::shared_ptr<State> m_state;
};

} // namespace

QIcon DeferredIconStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption* option,
                                      const QWidget* widget) const
{
    if (standardIcon != SP_ToolBarHorizontalExtensionButton &&
        standardIcon != SP_ToolBarVerticalExtensionButton)
        return QProxyStyle::standardIcon(standardIcon, option, widget);
    // Asked again as it was asked now, once drawn: the widget and the style may be gone by
    // then (the application's style then answers).
    const std::optional<QStyleOption> asked =
        option ? std::optional<QStyleOption>(*option) : std::nullopt;
    // Asks the base style, as this one would only hand back another deferred icon. The option is
    // held by value because the caller's may be gone by then; just its QStyleOption part is kept.
    return QIcon(new DeferredIconEngine([style = QPointer<QStyle>(baseStyle()), standardIcon, asked,
                                         target = QPointer<QWidget>(const_cast<QWidget*>(widget))] {
        QStyle* answering = style ? style.data() : QApplication::style();
        return answering->standardIcon(standardIcon, asked ? &*asked : nullptr, target);
    }));
}
