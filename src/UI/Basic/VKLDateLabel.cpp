/*
 * Keeps a date and writes it as the label's text; a new date, width, font or locale each leads to
 * layoutText(), which measures and chooses anew.
 */
#include "VKLDateLabel.h"

#include "Services/Painting/VKLDateText.h"

#include <QEvent>
#include <QFontMetricsF>

VKLDateLabel::VKLDateLabel(QWidget* parent, Clock now)
    : QLabel(parent)
    , m_now(std::move(now))
{
    if (!m_now)
        m_now = [] { return QDateTime::currentDateTime(); };
    layoutText();
}

void VKLDateLabel::setDate(const std::optional<QDateTime>& date)
{
    m_date = date;
    layoutText();
}

void VKLDateLabel::layoutText()
{
    const QFontMetricsF metrics(font());
    const QDateTime now = m_now();
    const auto width = [&](const QString& text) { return metrics.horizontalAdvance(text); };
    // One reading of the clock serves both calls, so the form that was measured is the form that
    // is shown.
    const int level = VKLDateText::fittingLevel(m_date, this->width(), width, now, locale());
    setText(VKLDateText::text(m_date, level, now, locale()));
}

// A minimum width of 0 lets the column shrink below the present text; QLabel's own minimum would
// follow that text.
QSize VKLDateLabel::minimumSizeHint() const
{
    // The label takes whatever width its column gives; the text adapts.
    return QSize(0, QLabel::minimumSizeHint().height());
}

void VKLDateLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    layoutText();
}

void VKLDateLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::LocaleChange)
        layoutText();
}
