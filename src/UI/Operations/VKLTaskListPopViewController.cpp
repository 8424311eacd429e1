#include "VKLTaskListPopViewController.h"

#include "Operations/VKLTaskListModel.h"
#include "Operations/VKLTaskListTexts.h"
#include "VKLTaskListCellDelegate.h"

#include <QCoreApplication>
#include <QLabel>
#include <QListView>
#include <QVBoxLayout>

VKLTaskListPopViewController::VKLTaskListPopViewController(QWidget* parent)
    : QWidget(parent)
    , m_model(new VKLTaskListModel(this))
    , m_delegate(new VKLTaskListCellDelegate(this))
{
    m_table = new QListView(this);
    m_table->setModel(m_model);
    m_table->setItemDelegate(m_delegate);
    m_table->setUniformItemSizes(true);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setFocusPolicy(Qt::NoFocus);
    m_table->setFrameShape(QFrame::NoFrame);
    m_table->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->viewport()->setAutoFillBackground(false);
    // The height comes from the rows alone, never from what the list would like.
    m_table->setMinimumHeight(1);
    m_table->hide();

    m_empty = new QLabel(QCoreApplication::translate("VKLTaskList", "No tasks."), this);
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setEnabled(false);

    // One of the two is shown at a time and takes the whole height.
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->addWidget(m_empty);
    layout->addWidget(m_table);
    layout->setContentsMargins(0, VKLTaskListTexts::extraHeight / 2, 0,
                               VKLTaskListTexts::extraHeight / 2);

    connect(m_model, &VKLTaskListModel::reloaded, this, &VKLTaskListPopViewController::reloaded);
    connect(m_delegate, &VKLTaskListCellDelegate::stopClicked, this,
            [this](const QModelIndex& index) { m_model->stop(index.row()); });
    m_height = preferredHeight();
    resize(sizeHint());
}

VKLTaskListPopViewController::~VKLTaskListPopViewController() = default;

int VKLTaskListPopViewController::preferredHeight() const
{
    return VKLTaskListTexts::listHeight(m_model->rowCount());
}

QSize VKLTaskListPopViewController::sizeHint() const
{
    return QSize(360, m_height);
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
    if (!shown->isVisible())
        return;
    // The window's height less what its frame around the list takes.
    const int frame = shown == this ? 0 : shown->height() - height();
    const int wanted = std::max(0, preferredHeight() - frame);
    // The rows get exactly their 62 points each; the margins take what the frame leaves.
    const int margins = std::max(0, VKLTaskListTexts::extraHeight - frame);
    layout()->setContentsMargins(0, margins / 2, 0, margins - margins / 2);
    if (wanted == m_height && height() == wanted)
        return;
    m_height = wanted;
    updateGeometry();
    // A window of its own keeps its top left corner when resized; a pop-over host follows the
    // size hint and stays anchored below its anchor, so both grow and shrink downwards.
    if (shown == this)
        resize(width(), m_height);
}
