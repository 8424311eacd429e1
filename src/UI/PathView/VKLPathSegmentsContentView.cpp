#include "VKLPathSegmentsContentView.h"

#include "PathView/VKLPathCollapse.h"
#include "VKLPathExpandButton.h"
#include "VKLPathSegmentButton.h"
#include "VKLPathSegmentsContentViewDelegate.h"

#include <QLabel>
#include <QMouseEvent>
#include <algorithm>

namespace {

constexpr char tagProperty[] = "vklPathTag";
constexpr int spacing = 5;
constexpr int expandSize = 16;
constexpr int gapMinimum = 20;

} // namespace

VKLPathSegmentsContentView::VKLPathSegmentsContentView(QWidget* parent)
    : VKLView(parent)
{}

int VKLPathSegmentsContentView::tagOf(const QWidget* widget)
{
    const QVariant tag = widget ? widget->property(tagProperty) : QVariant();
    return tag.isValid() ? tag.toInt() : -1;
}

void VKLPathSegmentsContentView::setTag(QWidget& widget, int tag)
{
    widget.setProperty(tagProperty, tag);
}

void VKLPathSegmentsContentView::layoutSegments()
{
    const QWidget* bar = parentWidget();
    if (!bar) {
        setCollapsedCount(0);
        return;
    }
    std::vector<double> expandWidths;
    std::vector<double> segmentWidths;
    for (const auto* button : expandButtons)
        expandWidths.push_back(button->sizeHint().width());
    for (const auto* button : segmentButtons)
        segmentWidths.push_back(button->sizeHint().width());
    setCollapsedCount(pathCollapsedCount(bar->width(), expandWidths, segmentWidths));
}

std::vector<int> VKLPathSegmentsContentView::segmentWidths(int collapsed) const
{
    const int shown = int(segmentButtons.size()) - collapsed;
    const int expanders = int(expandButtons.size()) - collapsed;
    std::vector<int> widths;
    std::vector<int> minimums;
    int total = expanders * (expandSize + spacing) + std::max(shown, 0) * spacing + spacing;
    for (int i = collapsed; i < segmentButtons.size(); ++i) {
        const int natural = segmentButtons[i]->sizeHint().width();
        widths.push_back(natural);
        minimums.push_back(i == 0 ? std::min(natural, 20) : std::min(natural, 40));
        total += natural;
    }
    const int available = (parentWidget() ? parentWidget()->width() : width()) - gapMinimum;
    int excess = total - available;
    // Too wide even after collapsing: the segments give way, each in proportion to the room it
    // has above its minimum.
    int room = 0;
    for (size_t i = 0; i < widths.size(); ++i)
        room += widths[i] - minimums[i];
    if (excess <= 0 || room <= 0)
        return widths;
    excess = std::min(excess, room);
    for (size_t i = 0; i < widths.size(); ++i)
        widths[i] -= int(qint64(excess) * (widths[i] - minimums[i]) / room);
    return widths;
}

void VKLPathSegmentsContentView::setCollapsedCount(int count)
{
    m_collapsedCount = count;
    const int segments = int(segmentButtons.size());
    const int expanders = int(expandButtons.size());
    for (int i = 0; i < count; ++i) {
        if (i < expanders)
            expandButtons[i]->hide();
        if (i < segments)
            segmentButtons[i]->hide();
    }
    const std::vector<int> widths = segmentWidths(count);
    const int rowHeight = height();
    int x = 0;
    for (int i = count; i < expanders; ++i) {
        VKLPathExpandButton* button = expandButtons[i];
        if (i == count) {
            // The first shown arrow is always button 0, which opens the roots list.
            button->hide();
            button = expandButtons[0];
            button->setExpandsLeft(count > 0);
        } else {
            x += spacing;
        }
        button->setGeometry(x, (rowHeight - expandSize) / 2, expandSize, expandSize);
        button->show();
        x += expandSize;
        if (i < segments) {
            VKLPathSegmentButton* segment = segmentButtons[i];
            const int segmentWidth = widths[size_t(i - count)];
            const int segmentHeight = segment->sizeHint().height();
            x += spacing;
            segment->setGeometry(x, (rowHeight - segmentHeight) / 2, segmentWidth, segmentHeight);
            segment->show();
            x += segmentWidth;
        }
    }
    if (chooseLabel) {
        const QSize size = chooseLabel->sizeHint();
        chooseLabel->setGeometry(x, (rowHeight - size.height()) / 2, size.width(), size.height());
        chooseLabel->show();
        x += size.width();
    }
    m_rowWidth = x > 0 ? x + spacing : 0;
}

void VKLPathSegmentsContentView::mouseExited(QEvent*)
{
    if (m_delegate)
        m_delegate->segmentsMouseExited();
}

// Qt drops the moves of a widget that does not track the pointer, and a button takes them for
// itself: the row watches each of its controls.
void VKLPathSegmentsContentView::watchHover(QWidget& control)
{
    control.setMouseTracking(true);
    control.installEventFilter(this);
}

bool VKLPathSegmentsContentView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseMove && watched->isWidgetType())
        reportHover(static_cast<QWidget*>(watched));
    return VKLView::eventFilter(watched, event);
}

void VKLPathSegmentsContentView::mouseMoveEvent(QMouseEvent* event)
{
    reportHover(childAt(event->position().toPoint()));
}

void VKLPathSegmentsContentView::reportHover(QWidget* hit)
{
    while (hit && hit->parentWidget() != this)
        hit = hit->parentWidget();
    const int tag = tagOf(hit);
    if (tag < 0 || !m_delegate)
        return;
    const bool isExpander = qobject_cast<VKLPathExpandButton*>(hit) || qobject_cast<QLabel*>(hit);
    m_delegate->segmentHovered(tag, isExpander);
}
