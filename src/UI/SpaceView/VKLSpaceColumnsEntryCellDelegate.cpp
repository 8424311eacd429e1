/*
 * Draws and measures the rows of a column and runs the field that renames an entry in place. Facts
 * about a row come from the model's roles, and its entry through a pointer role. paint() hands out
 * the row's width from both ends and leaves the rest to the name; fittingWidth() adds up the same
 * optional parts, so a change to one needs the other checked. For a rename, createEditor() ties
 * the entry to the field, setEditorData() fills it once, and setModelData() passes entry and text
 * to a callback.
 */
#include "VKLSpaceColumnsEntryCellDelegate.h"

#include "Core/VKLConf.h"
#include "Core/VKLNameSelection.h"
#include "Services/Painting/VKLTagDotsPainter.h"
#include "SpaceView/VKLColumnEntryModel.h"
#include "UI/Basic/VKLDropTextField.h"
#include "VKLStatusBadgePainter.h"

#include <QApplication>
#include <QPainter>

namespace {

constexpr int margin = 4;
constexpr int iconSize = 16;
constexpr int chevronWidth = 10;
constexpr double tagGap = 4;
constexpr const char* kOpenedText = "tarnixOpenedText";

// The model has to store exactly a VKLFileEntry pointer as void*, since the cast back checks
// nothing. An index without that role gives null, which the callers test for.
VKLFileEntry* entryOf(const QModelIndex& index)
{
    return static_cast<VKLFileEntry*>(index.data(VKLColumnEntryModel::EntryRole).value<void*>());
}

} // namespace

VKLSpaceColumnsEntryCellDelegate::VKLSpaceColumnsEntryCellDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{}

QFont VKLSpaceColumnsEntryCellDelegate::nameFont()
{
    QFont font = QApplication::font();
    font.setPointSizeF(VKLConf::filenameFontsize().value());
    return font;
}

QFont VKLSpaceColumnsEntryCellDelegate::extraFont()
{
    QFont font = QApplication::font();
    // One point smaller than the name but at least 1, because Qt refuses a font size of zero or
    // less: 12 gives 11, 1.5 gives 1.
    font.setPointSizeF(std::max(1.0, VKLConf::filenameFontsize().value() - 1.0));
    return font;
}

int VKLSpaceColumnsEntryCellDelegate::rowHeight()
{
    // A font size of 13 gives rows of 18; 12.5 gives 17.5, which also rounds to 18.
    return int(std::lround(VKLConf::filenameFontsize().value() + 5.0));
}

double VKLSpaceColumnsEntryCellDelegate::fittingWidth(const QModelIndex& index) const
{
    const QString name = index.data(Qt::DisplayRole).toString();
    const QString extra = index.data(VKLColumnEntryModel::ExtraInfoRole).toString();
    const auto tags = index.data(VKLColumnEntryModel::TagColorsRole).value<QList<QColor>>();
    const double nameWidth = QFontMetricsF(nameFont()).horizontalAdvance(name);
    const double extraWidth =
        extra.isEmpty() ? 0 : QFontMetricsF(extraFont()).horizontalAdvance(extra);
    const double dots = VKLTagDotsPainter::reserve(tags.size());
    const VKLFileEntry* entry = entryOf(index);
    // The badge depends on the entry's state at the time of the call, so the width can change
    // while the name stays the same.
    const bool badge = entry && VKLStatusBadgePainter::badgeFor(*entry).isShown();
    return nameWidth + extraWidth + fixedWidth + dots + (tags.isEmpty() ? 0 : tagGap) +
           (badge ? VKLStatusBadgePainter::size + VKLStatusBadgePainter::trailing : 0);
}

void VKLSpaceColumnsEntryCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                             const QModelIndex& index) const
{
    QStyleOptionViewItem look = option;
    initStyleOption(&look, index);
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    // Text and icon are emptied and only the item's panel is drawn, so the style gives the
    // background and selection while the content is painted below.
    look.text.clear();
    look.icon = {};
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &look, painter, widget);

    painter->save();
    // Set after the panel, so a dimmed entry still has a selection of full strength. The model
    // must answer this role: a missing value reads as 0 and would make the whole content
    // invisible.
    painter->setOpacity(index.data(VKLColumnEntryModel::AlphaRole).toDouble());
    const bool selected = option.state & QStyle::State_Selected;
    const QColor textColor =
        option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
    // What is left of the row. The icon takes from the left; chevron, badge, tags and extra text
    // then take from the right in that order, so reordering the blocks moves them on screen.
    QRect rest = option.rect.adjusted(margin, 0, -margin, 0);

    const QImage icon = index.data(Qt::DecorationRole).value<QImage>();
    // In a row of height 18 starting at 0, the centre is 8 and the icon covers 1 to 16, with one
    // pixel free above and below.
    const QRect iconRect(rest.left(), rest.center().y() - iconSize / 2 + 1, iconSize, iconSize);
    if (!icon.isNull())
        painter->drawImage(iconRect, icon);
    // Moved on even without an icon, so the names of a column stay aligned.
    rest.setLeft(iconRect.right() + 1 + margin);

    if (index.data(VKLColumnEntryModel::ExpandableRole).toBool()) {
        QStyleOption arrow;
        // QRect::right() is the last pixel inside, hence the + 1: with right at 99 and a width of
        // 10, the chevron covers 90 to 99.
        arrow.rect =
            QRect(rest.right() - chevronWidth + 1, rest.top(), chevronWidth, rest.height());
        arrow.palette = option.palette;
        arrow.palette.setColor(QPalette::ButtonText, textColor);
        style->drawPrimitive(QStyle::PE_IndicatorArrowRight, &arrow, painter, widget);
        rest.setRight(arrow.rect.left() - margin);
    }

    if (const VKLFileEntry* entry = entryOf(index)) {
        const VKLStatusBadgePainter::Badge badge = VKLStatusBadgePainter::badgeFor(*entry);
        if (badge.isShown()) {
            const QRectF badgeRect = VKLStatusBadgePainter::rectIn(QRectF(rest));
            VKLStatusBadgePainter::paint(*painter, badgeRect, badge, option.palette, selected);
            rest.setRight(int(badgeRect.left() - VKLStatusBadgePainter::trailing));
        }
    }

    const auto tags = index.data(VKLColumnEntryModel::TagColorsRole).value<QList<QColor>>();
    if (!tags.isEmpty()) {
        const double reserve = VKLTagDotsPainter::reserve(tags.size());
        const QPointF origin(rest.right() - reserve + 1,
                             rest.center().y() - VKLTagDotsPainter::dotSize / 2 + 1);
        VKLTagDotsPainter::paint(*painter, origin, tags, option.palette.color(QPalette::Base));
        rest.setRight(int(origin.x() - tagGap));
    }

    const QString extra = index.data(VKLColumnEntryModel::ExtraInfoRole).toString();
    painter->setPen(textColor);
    if (!extra.isEmpty()) {
        painter->setFont(extraFont());
        const int width = QFontMetrics(extraFont()).horizontalAdvance(extra);
        const QRect extraRect(rest.right() - width + 1, rest.top(), width, rest.height());
        // The muted placeholder colour is meant for the plain background; on a selected row the
        // extra text takes the highlighted text colour like the name.
        painter->setPen(selected ? textColor : option.palette.color(QPalette::PlaceholderText));
        painter->drawText(extraRect, Qt::AlignVCenter | Qt::AlignRight, extra);
        rest.setRight(extraRect.left() - margin);
        painter->setPen(textColor);
    }

    painter->setFont(nameFont());
    // The name comes last and gives way when space is short. Eliding in the middle keeps its
    // beginning and its extension readable.
    const QString name =
        QFontMetrics(nameFont())
            .elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideMiddle, rest.width());
    painter->drawText(rest, Qt::AlignVCenter | Qt::AlignLeft, name);
    painter->restore();
}

QSize VKLSpaceColumnsEntryCellDelegate::sizeHint(const QStyleOptionViewItem&,
                                                 const QModelIndex&) const
{
    // The width is fixed and ignores the name; fittingWidth() is what measures a row's content.
    // The height matches rowHeight() for every row.
    return {100, rowHeight()};
}

QWidget* VKLSpaceColumnsEntryCellDelegate::createEditor(QWidget* parent,
                                                        const QStyleOptionViewItem&,
                                                        const QModelIndex& index) const
{
    VKLFileEntry* entry = entryOf(index);
    if (!entry)
        return nullptr;
    auto* field = new VKLDropTextField(parent); // the view owns its editors
    field->setIsFilename(true);
    field->setFont(nameFont());
    field->setVklDelegate(m_fieldDelegate);
    // The field shares ownership of the entry, so the rename reaches the right file even if rows
    // move or the model drops the entry during typing. shared_from_this() needs the entry to be
    // held by a shared pointer already.
    field->vklUserData = QVariant::fromValue(entry->shared_from_this());
    return field;
}

void VKLSpaceColumnsEntryCellDelegate::setEditorData(QWidget* editor,
                                                     const QModelIndex& index) const
{
    auto* field = qobject_cast<VKLTextField*>(editor);
    // Set once: a later refresh of the row (its facts, its badge) must not overwrite what is
    // being typed.
    if (!field || field->property(kOpenedText).isValid())
        return;
    const QString name = index.data(Qt::EditRole).toString();
    // Even an empty name makes this property valid, so the check above stops each later call for
    // the same field.
    field->setProperty(kOpenedText, name);
    field->setText(name);
    // The name without its extension is chosen, as in the list and the icons, once the view
    // has selected the whole text on setting the field up.
    const int length = int(baseNameSelectionLength(name, true));
    // The field is the context object: if it is destroyed before the queued call runs, Qt drops
    // the call.
    QMetaObject::invokeMethod(
        field,
        [field, length] {
            // Keys typed in the turn that opened the field (a busy machine's batch) stay typed.
            if (!field->isModified())
                field->setSelection(0, length);
        },
        Qt::QueuedConnection);
}

void VKLSpaceColumnsEntryCellDelegate::setModelData(QWidget* editor, QAbstractItemModel*,
                                                    const QModelIndex&) const
{
    // Nothing is written to the model. The new name goes to the callback alone, and without one
    // the typed text is dropped.
    auto* field = qobject_cast<VKLTextField*>(editor);
    if (!field || !m_renamed)
        return;
    // Uses the entry stored when the field was opened, not the index, which may stand for another
    // row by now.
    if (const auto entry = field->vklUserData.value<VKLFileEntryPtr>())
        m_renamed(entry, field->text());
}

void VKLSpaceColumnsEntryCellDelegate::updateEditorGeometry(QWidget* editor,
                                                            const QStyleOptionViewItem& option,
                                                            const QModelIndex&) const
{
    // In a row starting at 0 the name is painted from 24 (4 + 16 + 4) and the field starts at 22,
    // so the icon stays visible. On the right the field runs to the margin, over the chevron,
    // badge, tags and extra text.
    editor->setGeometry(option.rect.adjusted(margin + iconSize + margin - 2, 0, -margin, 0));
}
