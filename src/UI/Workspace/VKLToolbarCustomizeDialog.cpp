/*
 * Lets the user edit a working copy of the shared toolbar arrangement and writes it back only when
 * the dialog is accepted. m_list is that copy: the buttons change it and showList() then rebuilds
 * the right-hand list from it, while a drag goes the other way, from the view into m_list. One
 * dialog serves all windows, reached through showFor(). done() is the one place that stores
 * anything.
 */
#include "VKLToolbarCustomizeDialog.h"

#include "Vocabulary/VKLActionType.h"
#include "Workspace/VKLToolbarArrangement.h"
#include "Workspace/VKLToolbarIdentifiers.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace arrangement = VKLToolbarArrangement;
namespace ids = VKLToolbarIdentifiers;

namespace {

QListWidgetItem* rowFor(const QString& identifier)
{
    auto* row = new QListWidgetItem(arrangement::displayName(identifier));
    // The display name is only for reading; the identifier travels in UserRole, from which
    // addSelected() and readOrderFromView() take it back.
    row->setData(Qt::UserRole, identifier);
    if (const auto action = VKLAction::fromIdentifier(identifier)) {
        if (const auto image = VKLAction::image(*action))
            row->setIcon(*image);
    }
    return row;
}

QPushButton* addButton(QVBoxLayout* column, const QString& title)
{
    auto* button = new QPushButton(title);
    column->addWidget(button);
    return button;
}

QPointer<VKLToolbarCustomizeDialog>& shared()
{
    // The QPointer turns null when the dialog is deleted, so the next showFor() makes a new one.
    static QPointer<VKLToolbarCustomizeDialog> dialog;
    return dialog;
}

} // namespace

VKLToolbarCustomizeDialog::VKLToolbarCustomizeDialog(QWidget* parent)
    : QDialog(parent)
    , m_list(arrangement::current())
    , m_allowed(new QListWidget(this))
    , m_current(new QListWidget(this))
    , m_defaultSet(new QLabel(this))
    , m_small(new QCheckBox(tr("Use small size"), this))
{
    setWindowTitle(tr("Customize Toolbar"));
    for (const QString& identifier : ids::allowed())
        m_allowed->addItem(rowFor(identifier));
    m_allowed->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_current->setDragDropMode(QAbstractItemView::InternalMove);
    m_current->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(m_allowed, &QListWidget::itemDoubleClicked, this, [this] { addSelected(); });
    // A drag reorders only the view, so the new order must be read back. Refilling the list in
    // showList() resets and inserts rows without moving them, and so does not come back here.
    connect(m_current->model(), &QAbstractItemModel::rowsMoved, this,
            [this] { readOrderFromView(); });

    auto* buttons = new QVBoxLayout;
    connect(addButton(buttons, tr("Add")), &QPushButton::clicked, this, [this] { addSelected(); });
    connect(addButton(buttons, tr("Remove")), &QPushButton::clicked, this,
            [this] { removeSelected(); });
    connect(addButton(buttons, tr("Move Up")), &QPushButton::clicked, this,
            [this] { moveSelected(-1); });
    connect(addButton(buttons, tr("Move Down")), &QPushButton::clicked, this,
            [this] { moveSelected(1); });
    buttons->addStretch();

    QStringList defaults;
    for (const QString& identifier : ids::defaults())
        defaults << arrangement::displayName(identifier);
    m_defaultSet->setText(tr("Default set: %1").arg(defaults.join(QStringLiteral(", "))));
    m_defaultSet->setWordWrap(true);
    auto* useDefaults = new QPushButton(tr("Use Default Set"), this);
    connect(useDefaults, &QPushButton::clicked, this, [this] { useDefaultSet(); });
    m_small->setChecked(arrangement::smallSize());

    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    box->button(QDialogButtonBox::Ok)->setText(tr("Done"));
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(tr("Items you can add:"), this), 0, 0);
    grid->addWidget(new QLabel(tr("Toolbar items:"), this), 0, 2);
    grid->addWidget(m_allowed, 1, 0);
    grid->addLayout(buttons, 1, 1);
    grid->addWidget(m_current, 1, 2);
    grid->addWidget(m_defaultSet, 2, 0, 1, 2);
    grid->addWidget(useDefaults, 2, 2, Qt::AlignRight);
    grid->addWidget(m_small, 3, 0, 1, 3);
    grid->addWidget(box, 4, 0, 1, 3);
    showList(-1);
}

VKLToolbarCustomizeDialog* VKLToolbarCustomizeDialog::showFor(QWidget* window)
{
    QPointer<VKLToolbarCustomizeDialog>& dialog = shared();
    // An open dialog is brought forward, whichever window asks, so that two working copies are not
    // edited side by side.
    if (!dialog) {
        dialog = new VKLToolbarCustomizeDialog(window);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setWindowModality(window ? Qt::WindowModal : Qt::NonModal);
        dialog->open();
    }
    dialog->raise();
    dialog->activateWindow();
    return dialog;
}

void VKLToolbarCustomizeDialog::showList(int selectedRow)
{
    m_current->clear();
    for (const QString& identifier : m_list)
        m_current->addItem(rowFor(identifier));
    if (selectedRow >= 0 && selectedRow < m_current->count())
        m_current->setCurrentRow(selectedRow);
}

void VKLToolbarCustomizeDialog::readOrderFromView()
{
    QStringList order;
    for (int row = 0; row < m_current->count(); ++row)
        order << m_current->item(row)->data(Qt::UserRole).toString();
    m_list = order;
}

void VKLToolbarCustomizeDialog::addSelected()
{
    // New items go before the selected row, else at the end.
    int at = m_current->currentRow() >= 0 ? m_current->currentRow() : int(m_list.size());
    // Example: with A, B, C and B selected, adding X and Y starts at 1. X goes in at 1, at becomes
    // 2, Y goes in at 2, at becomes 3, and row 2, the last one added, is selected. at stays put
    // when added() returns the list unchanged.
    for (const QListWidgetItem* row : m_allowed->selectedItems()) {
        const QStringList next = arrangement::added(m_list, at, row->data(Qt::UserRole).toString());
        if (next != m_list)
            ++at;
        m_list = next;
    }
    showList(at - 1);
}

void VKLToolbarCustomizeDialog::removeSelected()
{
    const int row = m_current->currentRow();
    m_list = arrangement::removed(m_list, row);
    // The row that moved up is selected, or else the new last one: removing row 2 of three gives
    // min(2, 1) = 1. An emptied list gives -1, no selection.
    showList(std::min(row, int(m_list.size()) - 1));
}

void VKLToolbarCustomizeDialog::moveSelected(int by)
{
    const int row = m_current->currentRow();
    // row + by can lie outside the list, as -1 for the top row moved up; if moved() then returns
    // the list unchanged, the selection stays on row.
    const QStringList next = arrangement::moved(m_list, row, row + by);
    const bool movedRow = next != m_list;
    m_list = next;
    showList(movedRow ? row + by : row);
}

void VKLToolbarCustomizeDialog::useDefaultSet()
{
    m_list = ids::defaults();
    showList(-1);
}

void VKLToolbarCustomizeDialog::done(int result)
{
    // accept() and reject() both end here, so Cancel and Escape pass by without storing.
    if (result == QDialog::Accepted) {
        if (m_small->isChecked() != arrangement::smallSize())
            arrangement::setSmallSize(m_small->isChecked());
        if (m_list == ids::defaults())
            arrangement::reset();
        else if (m_list != arrangement::current())
            arrangement::save(m_list);
    }
    // Comes last, as it closes the dialog, which WA_DeleteOnClose then deletes.
    QDialog::done(result);
}
