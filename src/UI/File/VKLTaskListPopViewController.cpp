/*
 * Shows the tasks in a small pop-over, or a centred text when there are none. The model supplies
 * the rows; the delegate draws them and reports clicks on a row's stop control, which go back to
 * the model by row number. The view switches the model on when it is shown and off when it is
 * hidden, and each reload of the model swaps list and text and fits the window's height.
 */
#include "VKLTaskListPopViewController.h"

#include "Operations/VKLTaskListModel.h"
#include "Operations/VKLTaskListTexts.h"
#include "VKLTaskListCellDelegate.h"

#include <QCoreApplication>
#include <QLabel>
#include <QListView>
#include <QStackedLayout>

VKLTaskListPopViewController::VKLTaskListPopViewController(QWidget* parent)
    : QWidget(parent)
    , m_model(new VKLTaskListModel(this))
    , m_delegate(new VKLTaskListCellDelegate(this))
{
    m_table = new QListView(this);
    m_table->setModel(m_model);
    m_table->setItemDelegate(m_delegate);
    // With one height for all rows the view measures a single row instead of each one.
    m_table->setUniformItemSizes(true);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setFocusPolicy(Qt::NoFocus);
    m_table->setFrameShape(QFrame::NoFrame);
    m_table->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->viewport()->setAutoFillBackground(false);

    m_empty = new QLabel(QCoreApplication::translate("VKLTaskList", "No tasks."), this);
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setEnabled(false);

    auto* layout = new QStackedLayout(this);
    // StackAll lays both widgets over the same area and leaves their visibility alone, so
    // reloaded() can decide which one shows.
    layout->setStackingMode(QStackedLayout::StackAll);
    layout->addWidget(m_empty);
    layout->addWidget(m_table);
    layout->setContentsMargins(0, 16, 0, 16);

    connect(m_model, &VKLTaskListModel::reloaded, this, &VKLTaskListPopViewController::reloaded);
    connect(m_delegate, &VKLTaskListCellDelegate::stopClicked, this,
            [this](const QModelIndex& index) { m_model->stop(index.row()); });
    resize(360, preferredHeight());
}

VKLTaskListPopViewController::~VKLTaskListPopViewController() = default;

int VKLTaskListPopViewController::preferredHeight() const
{
    return VKLTaskListTexts::listHeight(m_model->rowCount());
}

void VKLTaskListPopViewController::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_model->setActive(true);
}

void VKLTaskListPopViewController::hideEvent(QHideEvent* event)
{
    m_model->setActive(false);
    QWidget::hideEvent(event);
}

void VKLTaskListPopViewController::reloaded()
{
    const bool empty = m_model->rowCount() == 0;
    m_empty->setVisible(empty);
    m_table->setVisible(!empty);
    QWidget* shown = window();
    // A hidden window keeps its size; only the choice between list and text is brought up to date.
    if (!shown->isVisible())
        return;
    // Resizing keeps the window's top left corner: the pop-over grows and shrinks downwards.
    const int height = preferredHeight();
    if (shown->height() != height)
        shown->resize(shown->width(), height);
}
