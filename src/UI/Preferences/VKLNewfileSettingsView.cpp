/*
 * Edits the new-file templates in a list view over VKLNewFileTemplateModel, with buttons that add
 * or remove templates and give one a file. The constructor builds the widgets but leaves the list
 * without a model; the first reload() attaches it. Choosing a file takes two steps:
 * chooseTemplateFile() notes the row and opens a dialog, and templateFileChosen() later passes
 * that row and the path to the model.
 */
#include "VKLNewfileSettingsView.h"

#include "Platform/Runtime/StandardLocations.h"
#include "Services/VKLNewFileTemplateModel.h"
#include "UI/Basic/VKLPopover.h"
#include "VKLNewfileExpressionTipsViewController.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QListView>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

VKLNewfileSettingsView::VKLNewfileSettingsView(QWidget* parent)
    : VKLSettingsView(parent)
    , m_model(new VKLNewFileTemplateModel(this))
{
    newfilesTableView = new QListView(this);
    newfilesTableView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    newfilesTableView->setEditTriggers(QAbstractItemView::DoubleClicked |
                                       QAbstractItemView::EditKeyPressed);
    newfilesTableView->setMinimumHeight(260);
    addButton = new QPushButton(QStringLiteral("+"), this);
    removeButton = new QPushButton(QStringLiteral("−"), this);
    chooseButton = new QPushButton(tr("Template File…"), this);
    helpButton = new QPushButton(QStringLiteral("?"), this);
    addButton->setToolTip(tr("Add a template"));
    removeButton->setToolTip(tr("Remove the selected templates"));
    chooseButton->setToolTip(tr("Choose the file whose content new files of the template get"));
    helpButton->setToolTip(tr("Date expressions"));
    connect(addButton, &QPushButton::clicked, this, &VKLNewfileSettingsView::addTemplate);
    connect(removeButton, &QPushButton::clicked, this,
            &VKLNewfileSettingsView::removeSelectedTemplates);
    connect(chooseButton, &QPushButton::clicked, this, &VKLNewfileSettingsView::chooseTemplateFile);
    connect(helpButton, &QPushButton::clicked, this, &VKLNewfileSettingsView::showExpressionTips);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(addButton);
    buttons->addWidget(removeButton);
    buttons->addWidget(chooseButton);
    buttons->addStretch();
    buttons->addWidget(helpButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(newfilesTableView);
    layout->addLayout(buttons);
}

void VKLNewfileSettingsView::setup()
{
    newfilesTableView->setDragEnabled(true);
    newfilesTableView->setAcceptDrops(true);
    newfilesTableView->setDropIndicatorShown(true);
    newfilesTableView->setDragDropMode(QAbstractItemView::DragDrop);
    // With move as the default action, a plain drag reorders rows instead of copying them.
    newfilesTableView->setDefaultDropAction(Qt::MoveAction);
}

void VKLNewfileSettingsView::reload()
{
    m_model->reload();
    // setModel() gives the view a new selection model and so loses the selection and current row;
    // attaching only when the model differs avoids that on later reloads.
    if (newfilesTableView->model() != m_model)
        newfilesTableView->setModel(m_model);
    newfilesTableView->setAlternatingRowColors(true);
}

void VKLNewfileSettingsView::addTemplate()
{
    // The row number is captured by value for the deferred edit, and `this` as the timer's context
    // cancels the edit if the page is destroyed first.
    const int row = m_model->addTemplate();
    // After the table has taken the new row in.
    QTimer::singleShot(0, this, [this, row] {
        const QModelIndex index = m_model->index(row);
        newfilesTableView->setCurrentIndex(index);
        newfilesTableView->edit(index);
    });
}

void VKLNewfileSettingsView::removeSelectedTemplates()
{
    QList<int> rows;
    // The view has no selection model until reload() has attached the model; the model is then
    // handed an empty list of rows.
    if (auto* selection = newfilesTableView->selectionModel()) {
        for (const QModelIndex& index : selection->selectedIndexes())
            rows.append(index.row());
    }
    m_model->removeTemplates(rows);
}

void VKLNewfileSettingsView::chooseTemplateFile()
{
    // Works on the current row, not on the whole selection: with rows 1 and 3 selected and 3
    // current, only row 3 gets the file.
    const QModelIndex current = newfilesTableView->currentIndex();
    if (!current.isValid())
        return;
    // open() returns at once, so the row is kept in a member until the dialog answers. A cancelled
    // dialog emits no fileSelected, and the template stays as it was.
    m_chooserRow = current.row();
    auto* dialog = new QFileDialog(
        window(),
        tr("Select the template file for creating new file “%1”.").arg(current.data().toString()),
        platform::realHomeDirectory());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setLabelText(QFileDialog::Accept, tr("Choose"));
    connect(dialog, &QFileDialog::fileSelected, this, &VKLNewfileSettingsView::templateFileChosen);
    dialog->open();
}

void VKLNewfileSettingsView::templateFileChosen(const QString& path)
{
    m_model->chooseTemplateFile(m_chooserRow, path);
}

void VKLNewfileSettingsView::showExpressionTips()
{
    // Closes the previous popover before making another. m_tips is a QPointer and turns null when
    // its popover is deleted, so a stale one is not touched.
    if (m_tips)
        m_tips->close();
    m_tips = new VKLPopover(*helpButton);
    m_tips->setContent(new VKLNewfileExpressionTipsViewController);
    m_tips->open();
}
