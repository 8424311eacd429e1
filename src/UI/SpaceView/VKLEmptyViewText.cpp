#include "VKLEmptyViewText.h"

#include "Trash/VKLTrashEntry.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QPainter>

VKLEmptyViewText::VKLEmptyViewText(QAbstractItemView& view, std::function<QString()> text)
    : QObject(view.viewport())
    , m_view(view)
    , m_text(std::move(text))
{
    view.viewport()->installEventFilter(this);
    watchModel();
}

QString VKLEmptyViewText::forFolder(const VKLFileEntryPtr& folder)
{
    const auto* trash = dynamic_cast<const VKLTrashEntry*>(folder.get());
    // Before the trashes answer, nothing is known yet: no text rather than a wrong one.
    if (trash && trash->isScanned())
        return tr("Trash is empty");
    return {};
}

// Each change of the rows draws the view again, so the text comes and goes with them; the
// model is taken once: the views keep theirs.
void VKLEmptyViewText::watchModel()
{
    QAbstractItemModel* model = m_view.model();
    if (!model)
        return;
    QWidget* viewport = m_view.viewport();
    const auto redraw = [viewport] { viewport->update(); };
    connect(model, &QAbstractItemModel::rowsInserted, viewport, redraw);
    connect(model, &QAbstractItemModel::rowsRemoved, viewport, redraw);
    connect(model, &QAbstractItemModel::modelReset, viewport, redraw);
    connect(model, &QAbstractItemModel::layoutChanged, viewport, redraw);
}

// Painted before the view paints its own: with no rows the view draws nothing over it.
bool VKLEmptyViewText::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_view.viewport() && event->type() == QEvent::Paint)
        paint();
    return false;
}

void VKLEmptyViewText::paint()
{
    const QAbstractItemModel* model = m_view.model();
    if (!model || model->rowCount(m_view.rootIndex()) > 0)
        return;
    const QString text = m_text();
    if (text.isEmpty())
        return;
    QWidget* viewport = m_view.viewport();
    QPainter painter(viewport);
    painter.setPen(viewport->palette().color(QPalette::PlaceholderText));
    const int margin = viewport->fontMetrics().averageCharWidth() * 2;
    painter.drawText(viewport->rect().adjusted(margin, 0, -margin, 0),
                     Qt::AlignCenter | Qt::TextWordWrap, text);
}
