/*
 * Builds the page that edits an ordered list of menu entries: a list view over one model, with a
 * row of buttons below it. Clearing and the two ready-made orders go straight to the model, while
 * adding a separator goes through the view, which knows the selected rows. The model exists from
 * the constructor on but is attached to the list in reload(), so until then the list has no
 * selection model, and addSeparator() allows for that.
 */
#include "VKLContextMenuSettingsView.h"

#include "App/VKLContextMenuModel.h"

#include <QHBoxLayout>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Separator rows show a line in place of a title.
class SeparatorRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        // The base class paints first, so the row keeps its background and selection colour and
        // the line lands on top of them.
        QStyledItemDelegate::paint(painter, option, index);
        if (!index.data(VKLContextMenuModel::SeparatorRole).toBool())
            return;
        QStyleOptionViewItem checkOption = option;
        // The option handed in does not yet hold the data of this index. Filling a copy lets the
        // style work out where the text begins, after a check box or icon if the row has one.
        initStyleOption(&checkOption, index);
        const QRect text = option.widget->style()->subElementRect(QStyle::SE_ItemViewItemText,
                                                                  &checkOption, option.widget);
        painter->save();
        painter->setPen(option.palette.color(QPalette::Mid));
        const int y = option.rect.center().y();
        // The line stops 8 pixels short of the right edge: in a row whose right() is 199 it ends
        // at 191.
        painter->drawLine(text.left(), y, option.rect.right() - 8, y);
        painter->restore();
    }
};

} // namespace

VKLContextMenuSettingsView::VKLContextMenuSettingsView(QWidget* parent)
    : VKLSettingsView(parent)
    , m_model(new VKLContextMenuModel(this))
{
    tableView = new QListView(this);
    tableView->setItemDelegate(new SeparatorRowDelegate(tableView));
    tableView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    tableView->setMinimumHeight(360);
    addSeparatorButton = new QPushButton(tr("Add Separator"), this);
    clearButton = new QPushButton(tr("Clear"), this);
    restoreDefaultButton = new QPushButton(tr("Restore Default"), this);
    finderStyleButton = new QPushButton(tr("Classic Order"), this);
    connect(addSeparatorButton, &QPushButton::clicked, this,
            &VKLContextMenuSettingsView::addSeparator);
    connect(clearButton, &QPushButton::clicked, m_model, &VKLContextMenuModel::clearItems);
    connect(restoreDefaultButton, &QPushButton::clicked, m_model,
            &VKLContextMenuModel::restoreDefault);
    connect(finderStyleButton, &QPushButton::clicked, m_model,
            &VKLContextMenuModel::applyFinderStyle);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* button :
         {addSeparatorButton, clearButton, restoreDefaultButton, finderStyleButton})
        buttons->addWidget(button);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tableView);
    layout->addLayout(buttons);
}

void VKLContextMenuSettingsView::setup()
{
    tableView->setDragEnabled(true);
    tableView->setAcceptDrops(true);
    tableView->setDropIndicatorShown(true);
    tableView->setDragDropMode(QAbstractItemView::DragDrop);
    // A drag without modifier keys then proposes a move and not a copy.
    tableView->setDefaultDropAction(Qt::MoveAction);
}

void VKLContextMenuSettingsView::reload()
{
    // The first call attaches the model, which also gives the list its selection model; later
    // calls find it in place and only reload the items.
    if (tableView->model() != m_model)
        tableView->setModel(m_model);
    m_model->reloadItems();
}

void VKLContextMenuSettingsView::addSeparator()
{
    std::vector<int> selected;
    if (auto* selection = tableView->selectionModel()) {
        // Qt returns the selected indexes in no guaranteed order, so the rows may reach the model
        // unsorted. With nothing selected the vector is empty.
        for (const QModelIndex& index : selection->selectedIndexes())
            selected.push_back(index.row());
    }
    const int row = m_model->addSeparator(selected);
    // Selecting waits for the next pass of the event loop. By then the list may have changed, so
    // the row is looked up and checked again; with this as context the call is dropped if the page
    // is gone.
    QTimer::singleShot(0, this, [this, row] {
        const QModelIndex index = m_model->index(row);
        if (!index.isValid() || !tableView->selectionModel())
            return;
        tableView->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
        tableView->scrollTo(index);
    });
}
