/*
 * Shows the workspaces with buttons to add and delete them, and turns clicks, menu tags and
 * finished name edits into calls on m_windows and the data center. m_names holds the names behind
 * the rows, and a row number is turned into a name by its position there. reloadNames reads the
 * names anew; refreshRows only rebuilds the rows from the names already held, and showing the view
 * does no more than that. Creating, deleting and renaming therefore end with reloadNames, and a
 * new or renamed workspace is then found by name.
 */
#include "VKLTarnixsPopViewController.h"

#include "App/VKLAppMenus.h"
#include "App/VKLHotkeyManager.h"
#include "Core/VKLDataCenter.h"
#include "Platform/Desktop/AlertPresenter.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Runtime/MainThread.h"
#include "UI/Basic/VKLPopover.h"
#include "UI/Basic/VKLTextField.h"
#include "UI/Workspace/VKLTarnixsPopTableView.h"
#include "Workspace/VKLWorkspaceListMenu.h"
#include "Workspace/VKLWorkspaceListModel.h"
#include "Workspace/VKLWorkspaceRenameCheck.h"

#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int listWidth = 300;
// Nine rows are visible at a time; the list scrolls for more.
constexpr int listHeight = 9 * VKLSpacesPopCellView::rowHeight;

QToolButton* makeButton(const QString& text, const QString& tip, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setToolTip(tip);
    button->setAutoRaise(true);
    button->setFixedSize(24, 22);
    // A click on the button leaves the keyboard focus in the list.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

VKLTarnixsPopViewController::VKLTarnixsPopViewController(
    std::shared_ptr<VKLWorkspaceWindows> windows, QWidget* parent)
    : VKLViewController(parent)
    , m_listView(new VKLTarnixsPopTableView(this))
    , m_model(new VKLWorkspaceListModel(this))
    , m_addButton(makeButton(QStringLiteral("+"), tr("New Workspace"), this))
    , m_removeButton(makeButton(QStringLiteral("−"), tr("Delete Workspace"), this))
    , m_windows(std::move(windows))
{
    // The list has a selection model only once a model is set, and selectedRows and selectRow use
    // it without a check.
    m_listView->setModel(m_model);
    m_listView->setFixedSize(listWidth, listHeight);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(0);
    buttons->addWidget(m_addButton);
    buttons->addWidget(m_removeButton);
    buttons->addStretch();
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(4);
    box->addWidget(m_listView);
    box->addLayout(buttons);
    setFocusProxy(m_listView);

    connect(m_addButton, &QAbstractButton::clicked, this, [this] { addWorkspace(); });
    connect(m_removeButton, &QAbstractButton::clicked, this, [this] { deleteSelected(); });
    connect(m_listView, &VKLTarnixsPopTableView::doubleClickedAnywhere, this,
            [this] { openSelected(); });
    connect(m_listView, &VKLTarnixsPopTableView::buttonClicked, this,
            &VKLTarnixsPopViewController::rowButtonClicked);
    // A finished edit arrives as the text field itself, which carries the old name in its user
    // data.
    connect(m_listView->cellView(), &VKLSpacesPopCellView::nameEditingEnded, this,
            [this](VKLTextField* field) { controlTextDidEndEditing(*field); });
    m_listView->menuHandler = [this](int tag) { menuItemChosen(tag); };
}

VKLTarnixsPopViewController::~VKLTarnixsPopViewController() = default;

bool VKLTarnixsPopViewController::multiTypeShow() const
{
    return m_listView->multiTypeShow();
}

void VKLTarnixsPopViewController::setMultiTypeShow(bool on)
{
    m_listView->setMultiTypeShow(on);
}

void VKLTarnixsPopViewController::showEvent(QShowEvent* event)
{
    VKLViewController::showEvent(event);
    // Which workspaces are open and their shortcuts may have changed while the view was hidden.
    refreshRows();
}

// --- Rows ------------------------------------------------------------------------------------

void VKLTarnixsPopViewController::reloadNames()
{
    m_names = VKLDataCenter::shared().spaceNames();
    refreshRows();
    // The focus is moved only when the view is on screen, so a reload in the background leaves it
    // alone.
    if (isVisible())
        m_listView->setFocus(Qt::OtherFocusReason);
}

void VKLTarnixsPopViewController::refreshRows()
{
    m_model->setRows(VKLWorkspaceListRows::make(m_names, rowFacts()));
}

VKLWorkspaceRowFacts VKLTarnixsPopViewController::rowFacts() const
{
    VKLWorkspaceRowFacts facts;
    const std::optional<QString> hostName = m_windows->hostName();
    facts.hasHostWindow = hostName.has_value();
    facts.hostName = hostName;
    // Captures the shared pointer and not this view, so the callback stays usable for as long as
    // the facts are kept.
    facts.isOpen = [windows = m_windows](const QString& name) { return windows->isOpen(name); };
    facts.shortcutText = [](const QString& name) {
        const auto hotkey = VKLHotkeyManager::shared().workspaceHotkey(name);
        return VKLAppMenus::shortcutText(hotkey);
    };
    return facts;
}

QList<int> VKLTarnixsPopViewController::selectedRows() const
{
    QList<int> rows;
    for (const QModelIndex& index : m_listView->selectionModel()->selectedRows())
        rows.append(index.row());
    // The selection model promises no row order. Sorted, rows picked as 4 and then 1 become 1, 4,
    // so workspaces open from top to bottom and rename takes the lowest row.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void VKLTarnixsPopViewController::selectRow(int row, bool extend)
{
    const QModelIndex index = m_model->index(row);
    if (!index.isValid())
        return;
    m_listView->selectionModel()->select(index, extend ? QItemSelectionModel::Select
                                                       : QItemSelectionModel::ClearAndSelect);
    // Moves the current row without undoing an extended selection.
    m_listView->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
}

// --- Opening ---------------------------------------------------------------------------------

void VKLTarnixsPopViewController::closePopover()
{
    if (m_popover)
        m_popover->close();
}

void VKLTarnixsPopViewController::openSelectedInNewWindow()
{
    openSelectedRows(true);
}

void VKLTarnixsPopViewController::openSelected()
{
    openSelectedRows(false);
}

void VKLTarnixsPopViewController::openSelectedRows(bool ownWindow)
{
    closePopover();
    // Holds the windows object for the whole loop, whatever opening a window does to other owners.
    const std::shared_ptr<VKLWorkspaceWindows> windows = m_windows;
    // The row numbers are collected once, before the first window opens, so a selection that
    // changes meanwhile does not alter the loop.
    for (int row : selectedRows()) {
        // From a window's list a workspace that is a tab gets a window of its own; the status
        // item's list never moves tabs.
        if (row < m_names.size())
            windows->open(m_names[row], ownWindow);
    }
}

void VKLTarnixsPopViewController::showSelected()
{
    closePopover();
    const std::shared_ptr<VKLWorkspaceWindows> windows = m_windows;
    for (int row : selectedRows()) {
        // The first name that cannot be shown ends the loop: with rows 1, 3 and 5 and a failure at
        // 3, row 5 is not tried.
        if (row >= m_names.size() || !windows->showInHost(m_names[row]))
            return;
    }
}

// --- Creating, deleting, renaming -----------------------------------------------------------

void VKLTarnixsPopViewController::deleteSelected()
{
    // Names are gathered first and removed in one call, because row numbers lose their meaning
    // once the list is reloaded.
    QStringList doomed;
    for (int row : selectedRows()) {
        if (row < m_names.size())
            doomed.append(m_names[row]);
    }
    if (doomed.isEmpty())
        return;
    m_windows->remove(doomed);
    reloadNames();
}

void VKLTarnixsPopViewController::removeWorkspaceAt(int row)
{
    if (row < 0 || row >= m_names.size())
        return;
    // Acts on the given row alone and ignores the selection. The name leaves m_names at once, and
    // the reload then brings the list in line with the data center.
    m_windows->remove({m_names.takeAt(row)});
    reloadNames();
}

void VKLTarnixsPopViewController::addWorkspace()
{
    QString error;
    const auto name = VKLDataCenter::shared().createSpace(&error);
    if (!name) {
        alert(error);
        return;
    }
    // The new name is not in m_names before this reload, and its row depends on the order the data
    // center returns. If it is not found, no edit starts.
    reloadNames();
    if (const int row = int(m_names.indexOf(*name)); row >= 0)
        editNameAt(row);
}

void VKLTarnixsPopViewController::editNameAt(int row)
{
    const QModelIndex index = m_model->index(row);
    if (!index.isValid())
        return;
    m_listView->scrollTo(index);
    m_listView->setCurrentIndex(index);
    // The list has no edit triggers, so the edit must be started by this call; the row is scrolled
    // into view first to make the field visible.
    m_listView->edit(index);
}

void VKLTarnixsPopViewController::controlTextDidEndEditing(VKLTextField& field)
{
    // Without a string as user data there is no old name, and so nothing to rename.
    if (field.vklUserData.typeId() != QMetaType::QString)
        return;
    const QString oldName = field.vklUserData.toString();
    // The callback tells the check whether a name is taken, either by an item on disk or by an
    // open window.
    const auto check =
        VKLWorkspaceRenameCheck::check(oldName, field.text(), [this](const QString& name) {
            // A window open under a name that has no file yet holds the name as well.
            return platform::FileSystem::shared().itemExists(
                       VKLDataCenter::shared().spacePath(name)) ||
                   m_windows->isOpen(name);
        });
    switch (check.outcome) {
    case VKLWorkspaceRenameCheck::Outcome::unchanged:
        return;
    case VKLWorkspaceRenameCheck::Outcome::refused:
        // The field shows the old name again before the alert appears, as nothing has been
        // renamed.
        field.setText(oldName);
        alert(check.message);
        return;
    case VKLWorkspaceRenameCheck::Outcome::rename:
        break;
    }
    QString error;
    // The stored workspace is renamed first; open windows take the new name only after that has
    // succeeded, so a failure leaves both under the old one.
    if (!VKLDataCenter::shared().renameSpace(oldName, check.newName, &error)) {
        field.setText(oldName);
        alert(error);
        return;
    }
    m_windows->renameOpen(oldName, check.newName);
    reloadNames();
    // The reload may have moved the workspace to another row, so it is looked up by its new name.
    // It is added to the selection and does not replace it.
    if (const int row = int(m_names.indexOf(check.newName)); row >= 0)
        selectRow(row, true);
}

void VKLTarnixsPopViewController::alert(const QString& text) const
{
    platform::AlertMessage message;
    message.style = platform::AlertStyle::Informational;
    message.text = text;
    platform::AlertPresenter::shared().showMessage(message);
}

// --- Commands ----------------------------------------------------------------------------------

void VKLTarnixsPopViewController::menuItemChosen(int tag)
{
    namespace Menu = VKLWorkspaceListMenu;
    switch (tag) {
    case Menu::showInTab:
        showSelected();
        break;
    case Menu::showInWindow:
        openSelectedInNewWindow();
        break;
    case Menu::open:
        openSelected();
        break;
    case Menu::create:
        addWorkspace();
        break;
    case Menu::rename:
        // Only one name can be edited at a time; of several selected rows the lowest is taken.
        if (const QList<int> rows = selectedRows(); !rows.isEmpty())
            editNameAt(rows.last());
        break;
    case Menu::remove:
        deleteSelected();
        break;
    default:
        break;
    }
}

void VKLTarnixsPopViewController::openNewWindowAt(int row)
{
    // openSelectedInNewWindow works from the selection, so the clicked row must become the whole
    // of it: with rows 1 and 2 selected, the button on row 4 opens row 4 only.
    selectRow(row, false);
    platform::runOnMainThread(this, [this] { openSelectedInNewWindow(); });
}

void VKLTarnixsPopViewController::openNewTabAt(int row)
{
    // The same step for showSelected, which also reads the selection.
    selectRow(row, false);
    platform::runOnMainThread(this, [this] { showSelected(); });
}

void VKLTarnixsPopViewController::rowButtonClicked(int row, VKLSpacesPopCellView::Button button)
{
    // Removal passes the row on directly and leaves the selection out of it, unlike the two
    // opening buttons, which select the row first.
    switch (button) {
    case VKLSpacesPopCellView::Button::remove:
        removeWorkspaceAt(row);
        break;
    case VKLSpacesPopCellView::Button::newWindow:
        openNewWindowAt(row);
        break;
    case VKLSpacesPopCellView::Button::newTab:
        openNewTabAt(row);
        break;
    }
}
