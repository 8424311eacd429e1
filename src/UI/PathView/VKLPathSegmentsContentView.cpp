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
// The free area kept in a row too narrow for the shown folder's name.
constexpr int narrowGapMinimum = 4;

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
    int collapsed = pathCollapsedCount(bar->width(), expandWidths, segmentWidths);
    // The shown folder's whole name comes before its ancestors': while the row does not fit
    // with every name whole, one more ancestor goes behind the first arrow, down to the shown
    // folder alone. A cut ancestor ("Pro…") would name no folder at all.
    const int segments = int(segmentButtons.size());
    while (collapsed < segments - 1 && !rowFitsWhole(collapsed))
        ++collapsed;
    setCollapsedCount(collapsed);
}

bool VKLPathSegmentsContentView::rowFitsWhole(int collapsed) const
{
    const std::vector<int> widths = segmentWidths(collapsed, true);
    for (size_t i = 0; i < widths.size(); ++i) {
        if (widths[i] < segmentButtons[collapsed + int(i)]->sizeHint().width())
            return false;
    }
    return true;
}

bool VKLPathSegmentsContentView::lastNameFits(int collapsed) const
{
    const std::vector<int> widths = segmentWidths(collapsed, true);
    return widths.empty() || widths.back() >= segmentButtons.last()->sizeHint().width();
}

std::vector<int> VKLPathSegmentsContentView::segmentWidths(int collapsed, bool arrows) const
{
    const int shown = int(segmentButtons.size()) - collapsed;
    const int expanders = arrows ? int(expandButtons.size()) - collapsed : 0;
    std::vector<int> widths;
    std::vector<int> minimums;
    // Without arrows the name stands alone, without spacing around it.
    int total = arrows ? expanders * (expandSize + spacing) + std::max(shown, 0) * spacing + spacing
                       : 0;
    for (int i = collapsed; i < segmentButtons.size(); ++i) {
        const int natural = segmentButtons[i]->sizeHint().width();
        widths.push_back(natural);
        const bool last = i == segmentButtons.size() - 1;
        minimums.push_back(i == 0 || last ? std::min(natural, 20) : std::min(natural, 40));
        total += natural;
    }
    const int available = (parentWidget() ? parentWidget()->width() : width()) -
                          (arrows ? gapMinimum : narrowGapMinimum);
    int excess = total - available;
    // Too wide even after collapsing: the segments give way, each in proportion to the room it
    // has above its minimum; the shown folder's name (the last) only once the others are at
    // theirs.
    const size_t last = widths.size() - 1;
    for (const bool withLast : {false, true}) {
        int room = 0;
        for (size_t i = 0; i < widths.size(); ++i) {
            if (withLast || i != last)
                room += widths[i] - minimums[i];
        }
        if (excess <= 0 || room <= 0)
            continue;
        const int taken = std::min(excess, room);
        for (size_t i = 0; i < widths.size(); ++i) {
            if (!withLast && i == last)
                continue;
            const int cut = int(qint64(taken) * (widths[i] - minimums[i]) / room);
            widths[i] -= cut;
            excess -= cut;
        }
    }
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
    // Where the shown folder's name would be cut, the arrows (and part of the free area) give
    // their room to the name: a pane that narrow still says which folder it shows.
    std::vector<int> widths = segmentWidths(count, true);
    const bool arrows = count < segments - 1 || lastNameFits(count);
    if (!arrows) {
        widths = segmentWidths(count, false);
        for (VKLPathExpandButton* button : expandButtons)
            button->hide();
    }
    const int rowHeight = height();
    int x = 0;
    for (int i = count; i < expanders; ++i) {
        VKLPathExpandButton* button = expandButtons[i];
        if (!arrows) {
            if (i < segments) {
                VKLPathSegmentButton* segment = segmentButtons[i];
                const int segmentHeight = segment->sizeHint().height();
                segment->setGeometry(x, (rowHeight - segmentHeight) / 2, widths[size_t(i - count)],
                                     segmentHeight);
                segment->show();
                x += segment->width();
            }
            continue;
        }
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
    m_rowWidth = x > 0 ? x + (arrows ? spacing : 0) : 0;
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
