/*
 * Shows a list of strings just below a field, as a child of the field's window rather than a
 * window of its own. Setting the strings fills the model, then places, shows and raises the frame;
 * an empty list hides it. An event filter on the field moves the visible frame along with it and
 * hides the frame when the field is hidden.
 */
#include "VKLPathCompletionList.h"

#include <QEvent>
#include <QListView>
#include <QStringListModel>
#include <QVBoxLayout>
#include <algorithm>

VKLPathCompletionList::VKLPathCompletionList(QWidget& field)
    : QFrame(field.window())
    , m_field(&field)
    , m_view(new QListView(this))
    , m_model(new QStringListModel(this))
{
    setFrameShape(QFrame::StyledPanel);
    // Neither the frame nor its view takes focus, so a click on a row leaves the keyboard with the
    // field.
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(true);
    m_view->setModel(m_model);
    m_view->setFocusPolicy(Qt::NoFocus);
    m_view->setUniformItemSizes(true);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setTextElideMode(Qt::ElideLeft);
    m_view->setFrameShape(QFrame::NoFrame);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(m_view);
    connect(m_view, &QListView::clicked, this,
            [this](const QModelIndex& index) { Q_EMIT rowClicked(index.row()); });
    field.installEventFilter(this);
    hide();
}

void VKLPathCompletionList::setPaths(const QStringList& paths)
{
    m_model->setStringList(paths);
    if (paths.isEmpty()) {
        hide();
        return;
    }
    // The model must be filled by now, as the height depends on its row count.
    place();
    show();
    raise();
}

QStringList VKLPathCompletionList::paths() const
{
    return m_model->stringList();
}

void VKLPathCompletionList::selectRow(int row)
{
    const QModelIndex index = m_model->index(row);
    m_view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    m_view->scrollTo(index);
}

int VKLPathCompletionList::selectedRow() const
{
    const QModelIndexList rows = m_view->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void VKLPathCompletionList::place()
{
    if (!m_field || !parentWidget())
        return;
    const QPoint below = m_field->mapTo(parentWidget(), QPoint(0, m_field->height()));
    const int rowHeight = std::max(m_view->sizeHintForRow(0), 1);
    const int rows = std::min(int(m_model->rowCount()), maximumVisibleRows);
    // Three rows of 20 with a frame width of 1 give 60 + 2 * (1 + 1) = 64; the added 1 is the
    // layout's margin.
    const int height = rows * rowHeight + 2 * (frameWidth() + 1);
    setGeometry(below.x(), below.y() + 2, std::max(m_field->width(), 200), height);
}

bool VKLPathCompletionList::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_field && isVisible() &&
        (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        place();
    if (watched == m_field && event->type() == QEvent::Hide)
        hide();
    // The field's events are watched here, not consumed.
    return QFrame::eventFilter(watched, event);
}
