/*
 * Paints, hit-tests and edits the rows from one shared geometry: buttonRect() and nameRect() give
 * the places to paint(), buttonAt() and the editor alike, so a change there moves all of them
 * together. An edit runs through createEditor(), setEditorData() and updateEditorGeometry(), and
 * ends either in setModelData() or, on Escape, without it. No row state is kept here; the model's
 * roles and the buttonOpacity callback are read anew at each call.
 */
#include "VKLSpacesPopCellView.h"

#include "UI/Basic/VKLTableRowDelegate.h"
#include "UI/Basic/VKLTextField.h"
#include "Workspace/VKLWorkspaceListModel.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int margin = 8;
constexpr int dotSize = 8;
constexpr int buttonSize = 18;
constexpr int buttonGap = 2;
constexpr int textGap = 6;

using Dot = VKLWorkspaceRow::Dot;

// The pop-over closes on Escape before its content sees the key. While a name is edited,
// Escape belongs to the edit and cancels it: this filter, installed on the application after
// the pop-over's, sees the key first.
class EscapeCancelsEdit : public QObject {
public:
    // The editor is the parent, so the filter is deleted along with it and its destructor takes it
    // off the application. Qt asks the filter installed last first.
    EscapeCancelsEdit(QWidget& editor, std::function<void()> cancel)
        : QObject(&editor)
        , m_editor(editor)
        , m_cancel(std::move(cancel))
    {
        qApp->installEventFilter(this);
    }
    ~EscapeCancelsEdit() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The filter sees the events of the whole application, so it takes just an Escape press
        // meant for this editor and lets the rest pass.
        if (event->type() != QEvent::KeyPress || watched != &m_editor ||
            static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape)
            return false;
        m_cancel();
        // True ends the delivery: neither the filters installed earlier nor the field get the key.
        return true;
    }

private:
    QWidget& m_editor;
    std::function<void()> m_cancel;
};

// Any value but current gives yellow; paint() leaves out Dot::none before it asks for a color.
QColor dotColor(Dot dot)
{
    return dot == Dot::current ? QColor(0x34, 0xc7, 0x59) : QColor(0xff, 0xcc, 0x00);
}

} // namespace

VKLSpacesPopCellView::VKLSpacesPopCellView(QObject* parent)
    : QStyledItemDelegate(parent)
{}

QRect VKLSpacesPopCellView::buttonRect(const QRect& row, Button button)
{
    // From the right edge: new tab, new window, remove; each keeps its place when another is
    // hidden, so the buttons line up from row to row.
    const int fromRight = button == Button::newTab ? 0 : button == Button::newWindow ? 1 : 2;
    // In a row 240 wide starting at 0, right is 232 for the new tab button, 212 for new window and
    // 192 for remove, so the buttons start at 214, 194 and 174.
    const int right = row.right() - margin + 1 - fromRight * (buttonSize + buttonGap);
    // The + 1 makes up for center() rounding down: in a row 26 high it gives 12, the button covers
    // 4 to 21, and 4 pixels stay free above and below.
    return {right - buttonSize, row.center().y() - buttonSize / 2 + 1, buttonSize, buttonSize};
}

QRect VKLSpacesPopCellView::nameRect(const QRect& row)
{
    // For a row 240 wide at 0, the name starts at 22 and is 174 - 6 - 22 = 146 wide. The dot's
    // place is kept even in a row without a dot, so the names line up.
    const int left = row.left() + margin + dotSize + textGap;
    return {left, row.top() + 2, buttonRect(row, Button::remove).left() - textGap - left,
            row.height() - 4};
}

bool VKLSpacesPopCellView::showsButton(const QModelIndex& index, Button button)
{
    switch (button) {
    case Button::remove:
        return index.isValid();
    case Button::newWindow:
        return index.data(VKLWorkspaceListModel::NewWindowButtonRole).toBool();
    case Button::newTab:
        return index.data(VKLWorkspaceListModel::NewTabButtonRole).toBool();
    }
    return false;
}

// Row and point must be in the same coordinates. The 2 pixel gaps between buttons belong to none
// of them, and the opacity plays no part.
std::optional<VKLSpacesPopCellView::Button>
VKLSpacesPopCellView::buttonAt(const QModelIndex& index, const QRect& row, const QPoint& point)
{
    for (Button button : {Button::remove, Button::newWindow, Button::newTab}) {
        if (showsButton(index, button) && buttonRect(row, button).contains(point))
            return button;
    }
    return std::nullopt;
}

QSize VKLSpacesPopCellView::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    return {option.rect.width() > 0 ? option.rect.width() : 240, rowHeight};
}

void VKLSpacesPopCellView::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRect row = option.rect;
    if (option.state.testFlag(QStyle::State_Selected))
        painter->fillRect(QRectF(row).adjusted(0, 0.5, 0, -0.5),
                          VKLTableRowDelegate::selectionColor(option.palette));

    const auto dot = Dot(index.data(VKLWorkspaceListModel::DotRole).toInt());
    if (dot != Dot::none) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(dotColor(dot));
        painter->drawEllipse(
            QRectF(row.left() + margin, row.center().y() - dotSize / 2.0 + 0.5, dotSize, dotSize));
    }

    // Clamped because the value comes from a callback and goes to setOpacity(); without a callback
    // the buttons are not drawn.
    const double opacity = buttonOpacity ? std::clamp(buttonOpacity(index), 0.0, 1.0) : 0.0;
    const QRect firstButton = buttonRect(row, Button::remove);
    // Starts as the narrow rect that ends before the buttons. It is cut further for a shortcut,
    // widened to the margin when there is neither shortcut nor visible button, and otherwise left
    // as it is.
    QRect text = nameRect(row);
    const QString shortcut = index.data(VKLWorkspaceListModel::ShortcutRole).toString();
    QColor secondary = option.palette.color(QPalette::WindowText);
    secondary.setAlphaF(0.5);
    if (!shortcut.isEmpty()) {
        const int width = option.fontMetrics.horizontalAdvance(shortcut);
        // The shortcut stands where the buttons appear; it moves left of them while they show.
        const int right = opacity > 0 ? firstButton.left() - textGap : row.right() - margin;
        const QRect label(right - width, row.top(), width, row.height());
        painter->setPen(secondary);
        painter->drawText(label, Qt::AlignRight | Qt::AlignVCenter, shortcut);
        // The nearer limit wins. In a row 240 wide with a 30 pixel shortcut, the name ends at 167
        // while the buttons are hidden; once they show, the label moves to 138 and the name ends
        // at 132.
        text.setRight(std::min(text.right(), label.left() - textGap));
    } else if (opacity <= 0) {
        text.setRight(row.right() - margin);
    }
    painter->setPen(option.palette.color(QPalette::WindowText));
    painter->drawText(
        text, Qt::AlignLeft | Qt::AlignVCenter,
        option.fontMetrics.elidedText(index.data().toString(), Qt::ElideRight, text.width()));

    if (opacity > 0) {
        // Set after the texts, so just the buttons fade; restore() puts it back before the next
        // row uses the painter.
        painter->setOpacity(opacity);
        for (Button button : {Button::remove, Button::newWindow, Button::newTab}) {
            if (showsButton(index, button))
                paintButton(*painter, buttonRect(row, button), button, option.palette);
        }
    }
    painter->restore();
}

void VKLSpacesPopCellView::paintButton(QPainter& painter, const QRect& rect, Button button,
                                       const QPalette& palette) const
{
    QColor ink = palette.color(QPalette::WindowText);
    ink.setAlphaF(0.7);
    QPen pen(ink, 1.3);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // An 18 pixel button leaves a box 11 wide and 9 high for the window and tab outlines.
    const QRectF box = QRectF(rect).adjusted(3.5, 4.5, -3.5, -4.5);
    switch (button) {
    case Button::remove: {
        const QRectF circle = QRectF(rect).adjusted(3, 3, -3, -3);
        painter.drawEllipse(circle);
        const QPointF c = circle.center();
        painter.drawLine(c + QPointF(-2.5, 0), c + QPointF(2.5, 0));
        break;
    }
    case Button::newWindow:
        painter.drawRoundedRect(box, 1.5, 1.5);
        painter.drawLine(QPointF(box.left(), box.top() + 3), QPointF(box.right(), box.top() + 3));
        break;
    case Button::newTab: {
        QPainterPath tab;
        tab.moveTo(box.left(), box.bottom());
        tab.lineTo(box.left(), box.top());
        tab.lineTo(box.center().x(), box.top());
        tab.lineTo(box.center().x(), box.top() + 3);
        tab.lineTo(box.right(), box.top() + 3);
        tab.lineTo(box.right(), box.bottom());
        tab.closeSubpath();
        painter.drawPath(tab);
        // The center of the part below the step, not of the box: the body runs from 3 to 9 below
        // the top, so its middle is 6, which is 4.5 + 1.5.
        const QPointF c(box.center().x(), box.center().y() + 1.5);
        painter.drawLine(c + QPointF(-2, 0), c + QPointF(2, 0));
        painter.drawLine(c + QPointF(0, -2), c + QPointF(0, 2));
        break;
    }
    }
}

QWidget* VKLSpacesPopCellView::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                            const QModelIndex& index) const
{
    auto* field = new VKLTextField(parent);
    field->setSelectAllOnTouch(true);
    field->setFrame(false);
    // Keeps the name the edit began with, so a receiver of nameEditingEnded can tell which
    // workspace is meant after the text has changed.
    field->vklUserData = index.data().toString();
    // createEditor() is const, but closeEditor is a signal of the non-const base.
    auto* self = const_cast<VKLSpacesPopCellView*>(this);
    // Closing without commitData means the view does not call setModelData(), so a cancelled edit
    // reports no name. The filter needs no pointer kept here, since the field owns it.
    new EscapeCancelsEdit(*field, [self, field] {
        Q_EMIT self->closeEditor(field, QAbstractItemDelegate::RevertModelCache);
    });
    return field;
}

void VKLSpacesPopCellView::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (auto* field = qobject_cast<VKLTextField*>(editor)) {
        // The view calls this again when the row's data changes during an edit; text the user has
        // already typed must survive that.
        if (!field->isModified())
            field->setText(index.data().toString());
    }
}

void VKLSpacesPopCellView::setModelData(QWidget* editor, QAbstractItemModel*,
                                        const QModelIndex&) const
{
    // The list's owner renames the workspace; the model follows from the saved workspaces.
    if (auto* field = qobject_cast<VKLTextField*>(editor))
        Q_EMIT nameEditingEnded(field);
}

void VKLSpacesPopCellView::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                                const QModelIndex&) const
{
    // The field reaches 2 pixels into the 6 pixel gap after the dot, which leaves 4 clear.
    editor->setGeometry(nameRect(option.rect).adjusted(-2, 0, 0, 0));
}

bool VKLSpacesPopCellView::editorEvent(QEvent* event, QAbstractItemModel* model,
                                       const QStyleOptionViewItem& option, const QModelIndex& index)
{
    // The list answers clicks on the buttons itself; they never reach selection or editing.
    const auto type = event->type();
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
        type == QEvent::MouseButtonDblClick) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // True tells the view the event is dealt with. Events outside the buttons, or on a button
        // the row doesn't show, take the normal way below.
        if (buttonAt(index, option.rect, mouse->position().toPoint()))
            return true;
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}
