/*
 * Draws list cells straight from the model's roles and runs the rename field over the name.
 * paint() lets the style draw the background, then hands column 0 to paintName() and the rest to
 * paintText(). The sizes from setMetrics() and setFontSize() are shared by painting, row height
 * and the field's place, so the field lies where the name was drawn. In a rename, createEditor()
 * makes the field, setEditorData() fills it and notes the opening text on it as a property, and
 * setModelData() compares against that note.
 */
#include "VKLSpaceListItemDelegate.h"

#include "Core/VKLNameSelection.h"
#include "Core/VKLPlaceholderImage.h"
#include "Services/Painting/VKLDateText.h"
#include "Services/Painting/VKLTagDotsPainter.h"
#include "SpaceView/VKLSpaceListModel.h"
#include "UI/SpaceView/VKLStatusBadgePainter.h"

#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <cmath>

namespace {
constexpr const char* kOpenedText = "tarnixOpenedText";
constexpr int kMargin = 3;

// Null when the index belongs to another kind of model; the callers then go without the badge and
// the date forms.
const VKLSpaceListModel* listModel(const QModelIndex& index)
{
    return qobject_cast<const VKLSpaceListModel*>(index.model());
}

QColor textColor(const QStyleOptionViewItem& option)
{
    // Selection picks the role and the window's state picks the group, so a selected row in an
    // inactive window takes the inactive highlight text colour.
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette::ColorGroup group =
        option.state & QStyle::State_Active ? QPalette::Active : QPalette::Inactive;
    return option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text);
}
} // namespace

VKLSpaceListItemDelegate::VKLSpaceListItemDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{}

void VKLSpaceListItemDelegate::setMetrics(double iconSize, double labelLeft, double rowHeight)
{
    // Only stored: rows already laid out keep their height until the view asks for size hints
    // again.
    m_iconSize = iconSize;
    m_labelLeft = labelLeft;
    m_rowHeight = rowHeight;
}

bool VKLSpaceListItemDelegate::setFontSize(double points)
{
    // Zero or a negative size falls back to 12 points, the value the member starts with.
    return std::exchange(m_fontSize, points > 0 ? points : 12) != m_fontSize;
}

QSize VKLSpaceListItemDelegate::sizeHint(const QStyleOptionViewItem& option,
                                         const QModelIndex&) const
{
    // A text size too large for the preset's row would cut the descenders (an underscore) off.
    QFont font = option.font;
    font.setPointSizeF(m_fontSize);
    // The taller of preset and text wins. With a row height of 17, a font 14.1 high needs 15 + 1 =
    // 16 and the row stays 17; one 16.2 high needs 17 + 1 = 18 and the row grows.
    const int line = int(std::ceil(QFontMetricsF(font).height())) + 1;
    return QSize(80, std::max(int(m_rowHeight), line));
}

QRect VKLSpaceListItemDelegate::nameRect(const QRect& cell) const
{
    // With an icon of 16 and a gap of 5, a cell from x = 0 to 199 has its name at 3 + 21 = 24,
    // with a width of 175. A cell narrower than the icon gives width 0, not a negative one.
    const int left = cell.left() + kMargin + int(m_iconSize + m_labelLeft);
    return QRect(left, cell.top(), std::max(0, cell.right() - left), cell.height());
}

void VKLSpaceListItemDelegate::setPainting(bool painting)
{
    // Emptied first, because today() would otherwise hand back the time of the previous pass.
    // After setPainting(false) it stays empty and each call reads the clock.
    m_paintNow = std::nullopt;
    if (painting)
        m_paintNow = today();
}

QDateTime VKLSpaceListItemDelegate::today() const
{
    if (m_paintNow)
        return *m_paintNow;
    return now ? now() : QDateTime::currentDateTime();
}

// The background as QStyledItemDelegate::initStyleOption would set it up, without asking the
// model for every role of the cell (its text formatted, its icon made a pixmap): the model
// answers no font, colour, check or background roles, a text for every column and an image for
// the name, and text and icon are drawn by this delegate.
QStyleOptionViewItem VKLSpaceListItemDelegate::backgroundOption(const QStyleOptionViewItem& option,
                                                                const QModelIndex& index,
                                                                const QImage* icon) const
{
    QStyleOptionViewItem background = option;
    background.index = index;
    background.features |= QStyleOptionViewItem::HasDisplay;
    if (icon) {
        background.features |= QStyleOptionViewItem::HasDecoration;
        // The size is in logical pixels: an image of 64 by 64 at ratio 2 counts as 32 by 32.
        background.decorationSize = (QSizeF(icon->size()) / icon->devicePixelRatio()).toSize();
    }
    return background;
}

void VKLSpaceListItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const
{
    const bool isName = index.column() == 0;
    QImage icon;
    if (isName)
        icon = index.data(Qt::DecorationRole).value<QImage>();
    const QStyleOptionViewItem background =
        backgroundOption(option, index, isName ? &icon : nullptr);
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    // Drawn before the opacity is set, so a dimmed item still has its row background and selection
    // at full strength.
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &background, painter, widget);

    // Opacity, font, pen and render hint all change below; the view uses the same painter for the
    // next cell, so they must be put back.
    painter->save();
    painter->setOpacity(index.data(VKLSpaceListModel::AlphaRole).toDouble());
    QFont font = option.font;
    font.setPointSizeF(m_fontSize);
    painter->setFont(font);
    if (isName)
        paintName(*painter, option, index, std::move(icon));
    else
        paintText(*painter, option, index);
    painter->restore();
}

void VKLSpaceListItemDelegate::paintName(QPainter& painter, const QStyleOptionViewItem& option,
                                         const QModelIndex& index, QImage image) const
{
    const QRect cell = option.rect;
    // The icon, fitted into its square.
    if (image.isNull())
        image = placeholderImage();
    // QRect::center() rounds down, hence the half pixel. In a cell from y = 0 to 16 it gives 8,
    // and a 16 pixel icon then spans 0.5 to 16.5, around the true middle of 8.5.
    const QRectF square(cell.left() + kMargin, cell.center().y() - m_iconSize / 2 + 0.5, m_iconSize,
                        m_iconSize);
    if (!image.isNull()) {
        // An image of 32 by 16 in a square of 16 becomes 16 by 8 and is centred, with equal room
        // above and below.
        QSizeF fitted = QSizeF(image.size()).scaled(square.size(), Qt::KeepAspectRatio);
        const QRectF target(square.center() - QPointF(fitted.width() / 2, fitted.height() / 2),
                            fitted);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, image);
    }

    // This rectangle shrinks from the right as the badge and then the dots take their room, so
    // their order here is their order on screen, and the name gets what is left.
    QRect text = nameRect(cell);
    // At the trailing end: the status badge, then the tag dots before it.
    if (const VKLSpaceListModel* model = listModel(index)) {
        if (const VKLFileEntryPtr entry = model->entryAt(index)) {
            const auto badge = VKLStatusBadgePainter::badgeFor(*entry);
            if (badge.isShown()) {
                const QRectF at = VKLStatusBadgePainter::rectIn(text);
                VKLStatusBadgePainter::paint(painter, at, badge, option.palette,
                                             option.state.testFlag(QStyle::State_Selected));
                text.setRight(int(at.left()) - 2);
            }
        }
    }
    const auto colors = index.data(VKLSpaceListModel::TagColorsRole).value<QList<QColor>>();
    if (!colors.isEmpty()) {
        const double reserve = VKLTagDotsPainter::reserve(colors.size());
        // With text.right() at 198 and a reserve of 20, the dots start at 179 and the name ends at
        // 174, which leaves four pixels between them.
        const QPointF origin(text.right() - reserve + 1,
                             text.center().y() - VKLTagDotsPainter::dotSize / 2 + 0.5);
        VKLTagDotsPainter::paint(painter, origin, colors, option.palette.color(QPalette::Base));
        text.setRight(int(text.right() - reserve - 4));
    }
    const QString name = index.data(Qt::DisplayRole).toString();
    painter.setPen(textColor(option));
    // Eliding in the middle keeps both the start and the end of a long name readable, the
    // extension included.
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                     painter.fontMetrics().elidedText(name, Qt::ElideMiddle, text.width()));
}

void VKLSpaceListItemDelegate::paintText(QPainter& painter, const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const
{
    const QRect text = option.rect.adjusted(kMargin, 0, -kMargin, 0);
    QString shown;
    const auto* model = listModel(index);
    // DateRole is asked for only on the list's own model; with another model the column shows its
    // display text.
    const bool isDateColumn =
        model && (index.column() == VKLSpaceListModel::columnOf(VKLSpaceViewColumnId::modified) ||
                  index.column() == VKLSpaceListModel::columnOf(VKLSpaceViewColumnId::added) ||
                  index.column() == VKLSpaceListModel::columnOf(VKLSpaceViewColumnId::created) ||
                  index.column() == VKLSpaceListModel::columnOf(VKLSpaceViewColumnId::dateDeleted));
    if (isDateColumn) {
        const QVariant date = index.data(VKLSpaceListModel::DateRole);
        // A row without a date still goes through fittingLevel(), as an empty optional.
        const std::optional<QDateTime> when =
            date.isValid() ? std::optional(date.toDateTime()) : std::nullopt;
        const QFontMetricsF metrics(painter.font());
        // The last text measured is the one shown: the first that fits, else the shortest.
        bool fits = false;
        VKLDateText::fittingLevel(
            when, text.width(),
            [&](const QString& s) {
                const double width = metrics.horizontalAdvance(s);
                shown = s;
                fits = width < text.width() - VKLDateText::fitMargin;
                return width;
            },
            today());
        // A text that fits needs no eliding.
        if (fits) {
            paintAligned(painter, option, index, text, shown);
            return;
        }
    } else {
        shown = index.data(Qt::DisplayRole).toString();
    }
    paintAligned(painter, option, index, text,
                 painter.fontMetrics().elidedText(shown, Qt::ElideRight, text.width()));
}

void VKLSpaceListItemDelegate::paintAligned(QPainter& painter, const QStyleOptionViewItem& option,
                                            const QModelIndex& index, const QRect& rect,
                                            const QString& text) const
{
    const QVariant alignment = index.data(Qt::TextAlignmentRole);
    // A column for which the model gives no alignment is drawn at the left, centred vertically.
    const Qt::Alignment align = alignment.isValid()
                                    ? Qt::Alignment(alignment.toInt())
                                    : Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter);
    painter.setPen(textColor(option));
    painter.drawText(rect, int(align), text);
}

QWidget* VKLSpaceListItemDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                                const QModelIndex& index) const
{
    // A null editor tells Qt that the cell cannot be edited; only names can.
    if (index.column() != 0)
        return nullptr;
    auto* editor = new QLineEdit(parent);
    editor->setFrame(true);
    QFont font = editor->font();
    font.setPointSizeF(m_fontSize);
    editor->setFont(font);
    // Called before the field is returned to the view, so it has no text yet.
    if (editingStarted)
        editingStarted();
    return editor;
}

void VKLSpaceListItemDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* line = qobject_cast<QLineEdit*>(editor);
    if (!line)
        return;
    // Set once: a later refresh of the row must not overwrite what is being typed.
    if (line->property(kOpenedText).isValid())
        return;
    const QString text = index.data(Qt::EditRole).toString();
    // The note serves twice: its presence marks the field as filled, and its value is what
    // setModelData() compares with. setText() also leaves the field unmodified, which the queued
    // step below relies on to notice typing.
    line->setProperty(kOpenedText, text);
    line->setText(text);
    // The view selects the whole text once the editor is set up; the base name is chosen after.
    const int length = int(baseNameSelectionLength(text, true));
    // The field is the call's context object, so if it is deleted before the event loop gets here,
    // the call is dropped.
    QMetaObject::invokeMethod(
        line,
        [line, length] {
            // Keys typed in the turn that opened the field (a busy machine's batch) stay typed.
            if (!line->isModified())
                line->setSelection(0, length);
        },
        Qt::QueuedConnection);
}

void VKLSpaceListItemDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                            const QModelIndex& index) const
{
    auto* line = qobject_cast<QLineEdit*>(editor);
    // Closing the field with its opening text unchanged never reaches the model, so no rename is
    // asked for.
    if (!line || line->text() == line->property(kOpenedText).toString())
        return;
    model->setData(index, line->text(), Qt::EditRole);
}

void VKLSpaceListItemDelegate::updateEditorGeometry(QWidget* editor,
                                                    const QStyleOptionViewItem& option,
                                                    const QModelIndex&) const
{
    const QRect name = nameRect(option.rect);
    // Two pixels further left than the name. With an icon of 16 and a gap of 5 the field starts at
    // 22, clear of the icon, which ends at 19; it runs on over the badge and the dots.
    editor->setGeometry(name.adjusted(-2, 0, 0, 0));
}
