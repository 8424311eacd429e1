/*
 * Runs the one shared search window, from typing a name to acting on the results. A change of the
 * text or the scope restarts the query, whose model feeds the table; menu commands, keys and the
 * preview then work on the paths selected there. show() creates the controller once and later
 * reuses it, rebuilding the scopes and searching again each time. followFocus() closes the window
 * when the keyboard leaves it for good, so m_previewing and m_hadKeyboard must be right before the
 * focus moves.
 */
#include "VKLSearchController.h"

#include "Core/Opening.h"
#include "Core/PathSelection.h"
#include "Core/VKLConf.h"
#include "Core/VKLDataCenter.h"
#include "Core/VKLSpaceParams.h"
#include "Core/VKLTerminalLookup.h"
#include "Core/VKLWorkspaceOpener.h"
#include "Extension/PathString.h"
#include "Model/VKLFileOperationChecks.h"
#include "Operations/VKLFileOperationItem.h"
#include "Operations/VKLFileOperationManager.h"
#include "Platform/Desktop/AlertPresenter.h"
#include "Platform/Desktop/Clipboard.h"
#include "Platform/Files/FileName.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Runtime/KeyCodes.h"
#include "Platform/Runtime/KeyEvent.h"
#include "Platform/Runtime/SharedInstance.h"
#include "Services/VKLItemProperties.h"
#include "SpaceView/VKLSpaceQuickLookSource.h"
#include "Tools/VKLSearchMenu.h"
#include "Tools/VKLSearchQuery.h"
#include "Tools/VKLSearchResultsContent.h"
#include "Tools/VKLSearchResultsMenu.h"
#include "UI/Basic/VKLSubTextItemDelegate.h"
#include "UI/Preview/VKLQuickLookPanelWindow.h"
#include "VKLSearchTableView.h"
#include "Vocabulary/VKLApplicationCatalog.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QVBoxLayout>
#include <QWindow>

namespace {

// The tags tell only the two sorts of scope apart. All workspaces share one tag, so which
// workspace is meant is read from the entry's text.
constexpr int kGlobalTag = 0;
constexpr int kWorkspaceTag = 1;

// Returns a reference to the holder itself, so that show() can fill it and dropSharedController()
// can empty it.
std::shared_ptr<VKLSearchController>& sharedController()
{
    static std::shared_ptr<VKLSearchController> controller;
    return controller;
}

void dropSharedController()
{
    sharedController().reset();
}

// Decides whether a result opens in a pane or with an application. A link to a directory counts as
// a folder. A directory whose extension is among the package extensions counts as a file, and so
// does a path whose attributes can't be read.
bool isShownAsFolder(const QString& path)
{
    const auto facts = platform::FileSystem::shared().attributesFollowingLinks(path);
    if (!facts || facts->type != platform::ItemType::directory)
        return false;
    const auto extension = lowercasedPathExtension(path);
    return !extension || !VKLConf::packageExtensions().contains(*extension);
}

} // namespace

// The menu and the preview source refer to *m_results, so m_results has to stay declared before
// them in the class. The callbacks reach the selection through m_table, which is null until
// buildWindow() has run; they may be called only after construction.
VKLSearchController::VKLSearchController()
    : m_results(std::make_unique<VKLSearchResultsContent>([this] { return selectedPaths(); }))
    , m_menu(std::make_unique<VKLSearchResultsMenu>(
          *m_results, VKLApplicationCatalog::shared(),
          [this](VKLActionType action) { runCommand(action); }, [this] { closeWindow(); }))
    , m_previewSource(std::make_unique<VKLSpaceQuickLookSource>(
          *m_results, [this](const platform::KeyEvent& event, bool keyDown) {
              previewKey(event.keyCode, keyDown);
          }))
{
    buildWindow();
}

VKLSearchController::~VKLSearchController()
{
    // The panel may still be showing this source, which is destroyed along with the controller, so
    // it has to let go of it first.
    if (m_previewing)
        VKLQuickLookPanelWindow::shared().releaseSource(*m_previewSource);
    // The window's controls are connected to this controller and its members; they go while
    // all of it still exists.
    setWindow(nullptr);
}

VKLSearchController* VKLSearchController::shared()
{
    return sharedController().get();
}

void VKLSearchController::show(const QString& workspaceName)
{
    auto& controller = sharedController();
    if (!controller) {
        controller = std::make_shared<VKLSearchController>();
        // The window outlives every workspace window; it must go while the application still
        // exists, never among the static objects after it, however the program ends (the
        // application runs its post routines before it takes its widgets down). Tests drop it
        // with their other shared instances.
        qAddPostRoutine(dropSharedController);
        platform::registerSharedReset(dropSharedController);
    }
    // Must be set before rebuildScopes() below, which uses the name to find the target window and
    // the scope.
    controller->m_workspaceName = workspaceName;
    // Shown anew: hidden, it may still count as the window with the keyboard, and then no
    // change of it tells that it has it.
    if (!controller->window()->isVisible())
        controller->m_hadKeyboard =
            QGuiApplication::focusWindow() &&
            QGuiApplication::focusWindow() == controller->window()->windowHandle();
    controller->showWindow();
    controller->window()->raise();
    controller->window()->activateWindow();
    controller->m_input->setFocus();
    // Picks up workspaces added or removed since the last time and ends in startSearch(), so text
    // left in the field is searched again.
    controller->rebuildScopes();
}

void VKLSearchController::buildWindow()
{
    auto* window = new QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint);
    window->setWindowTitle(tr("Search"));
    window->resize(520, 420);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(10, 10, 10, 10);
    auto* top = new QHBoxLayout;
    m_input = new QLineEdit(window);
    m_input->setPlaceholderText(tr("Search by name"));
    m_input->setMinimumWidth(100);
    m_input->setClearButtonEnabled(true);
    m_scope = new QComboBox(window);
    m_busy = new QProgressBar(window);
    // An empty range makes the bar a busy indicator without a percentage.
    m_busy->setRange(0, 0);
    m_busy->setFixedWidth(60);
    m_busy->setMaximumHeight(10);
    m_busy->setTextVisible(false);
    m_busy->hide();
    top->addWidget(m_input, 1);
    top->addWidget(m_busy);
    top->addWidget(m_scope);
    layout->addLayout(top);

    // The query is created before the table because the table takes its model from it.
    m_query = new VKLSearchQuery(window);
    m_table = new VKLSearchTableView(*this, window);
    m_table->setModel(m_query->model());
    m_table->setItemDelegate(
        new VKLSubTextItemDelegate(m_table, VKLSearchResultsModel::FolderRole));
    layout->addWidget(m_table, 1);
    m_count = new QLabel(window);
    m_count->setObjectName(QStringLiteral("searchResultCount"));
    layout->addWidget(m_count);
    // Reads the row count afresh instead of adding up changes, so one function serves insertions,
    // removals and resets alike.
    const auto count = [this] {
        const int found = m_query->model()->rowCount();
        m_count->setText(found == 1 ? tr("1 result") : tr("%1 results").arg(found));
    };
    for (const auto change : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(m_query->model(), change, m_count, count);
    // Connected apart from the loop because modelReset has no arguments and so a different signal
    // type.
    connect(m_query->model(), &QAbstractItemModel::modelReset, m_count, count);
    m_count->setText(tr("%1 results").arg(0));

    connect(m_input, &QLineEdit::textChanged, this, [this] { startSearch(); });
    // activated() fires for a choice by the user only. rebuildScopes() can therefore clear and
    // refill the list without starting a search for each step.
    connect(m_scope, &QComboBox::activated, this, [this] { startSearch(); });
    connect(m_query, &VKLSearchQuery::gatheringChanged, m_busy, &QWidget::setVisible);
    // The preview follows the selection, including moves made by keys that previewKey() passes on
    // from the panel.
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (m_previewing && VKLQuickLookPanelWindow::shared().isVisible())
            VKLQuickLookPanelWindow::shared().reloadItems();
    });
    connect(m_query->model(), &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first) {
                // Rows inserted at the head would otherwise stay above the visible part. Rows
                // added further down leave the scroll position alone.
                if (first == 0)
                    m_table->scrollToTop();
            });
    // The field has its own filter because a line edit can use up keys before they reach the
    // window.
    m_input->installEventFilter(this);
    window->installEventFilter(this);
    // Whichever window takes the keyboard, the application's own or another program's (none of
    // ours then): the window's own deactivation alone misses the focus going on from the
    // preview panel, which it had let take the focus.
    connect(qApp, &QGuiApplication::focusWindowChanged, this,
            [this](QWindow* focused) { followFocus(focused); });
    setWindow(window);
}

// Called for each change of the focused window in the application. A typical run: the window is
// shown with m_hadKeyboard false, a late change to another window is ignored, the search window
// gets the keyboard and the flag turns true, and the next change to a foreign window closes it.
void VKLSearchController::followFocus(QWindow* focused)
{
    // A hidden window has nothing to close; this also ends the matter when closing it causes
    // another focus change.
    if (!window() || !window()->isVisible())
        return;
    if (isOwnWindow(focused)) {
        m_hadKeyboard = true;
        return;
    }
    // Until the window has had the keyboard, a change was decided before it came: the window
    // manager activating the window whose click opened the search, or a window shown just
    // before it. Only a loss of the keyboard closes the window.
    if (!m_hadKeyboard || keepsFocusHere(focused))
        return;
    closeWindow();
}

// Climbs the chain of transient parents, so a dialog opened from a dialog of this window counts
// too. For null the loop doesn't run and the answer is false.
bool VKLSearchController::isOwnWindow(const QWindow* focused) const
{
    // The window, its pop-ups and the dialogs it opened.
    for (const QWindow* ancestor = focused; ancestor; ancestor = ancestor->transientParent()) {
        if (ancestor == window()->windowHandle())
            return true;
    }
    return false;
}

bool VKLSearchController::keepsFocusHere(const QWindow* focused) const
{
    // Null means that no window of this application has the focus, so the search gives way to the
    // other program.
    if (!focused)
        return false;
    // A pop-up counts even without a transient parent leading here; otherwise opening a menu could
    // close the window underneath it.
    if (isOwnWindow(focused) || focused->type() == Qt::Popup)
        return true;
    // The preview panel while it shows the results.
    const VKLQuickLookPanelWindow* panel = VKLQuickLookPanelWindow::existing();
    // All the conditions are needed: the panel is shared, so it may be visible with another
    // window's items, and then taking the focus closes the search.
    return m_previewing && panel && panel->isVisible() &&
           panel->shownSource() == m_previewSource.get() && focused == panel->windowHandle();
}

// Returning true keeps the key from the control. Any key not handled here goes on to the base
// class and the control itself.
bool VKLSearchController::eventFilter(QObject* watched, QEvent* event)
{
    // Escape closes the window from any of its controls: a key they leave alone (the scope's
    // closed list, the results) comes up to the window.
    if (watched == window() && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        closeWindow();
        return true;
    }
    if (watched == m_input && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape) {
            closeWindow();
            return true;
        }
        // Down leads from the field into the results and makes the first row current. Without
        // results the field keeps both the key and the focus.
        if (key->key() == Qt::Key_Down && m_query->model()->rowCount() > 0) {
            m_table->setFocus();
            m_table->setCurrentIndex(m_query->model()->index(0));
            return true;
        }
    }
    return VKLWindowController::eventFilter(watched, event);
}

void VKLSearchController::rebuildScopes()
{
    // Has to be read before clear() empties the list. On the first show the list is still empty
    // and the scope starts as Global.
    const int remembered = m_scope->count() > 0 ? m_scope->currentData().toInt() : kGlobalTag;
    m_scope->clear();
    m_scope->addItem(tr("Global"), kGlobalTag);
    // The separator takes index 1, so the workspaces start at index 2.
    m_scope->insertSeparator(1);
    for (const QString& name : VKLDataCenter::shared().spaceNames())
        m_scope->addItem(name, kWorkspaceTag);
    if (remembered < kWorkspaceTag) {
        m_scope->setCurrentIndex(0);
    } else {
        // A workspace scope follows the window the search was opened for.
        VKLWorkspaceWindow* target = targetWindow();
        // The target's own name wins over the remembered one, since targetWindow() may have fallen
        // back to another workspace's window.
        const QString name = target && !target->workspaceName().isEmpty() ? target->workspaceName()
                                                                          : m_workspaceName;
        const int index = m_scope->findText(name);
        // findText() gives -1 for a workspace that isn't in the list; the scope then falls back to
        // Global.
        m_scope->setCurrentIndex(index >= 0 ? index : 0);
    }
    // Needed because setCurrentIndex() doesn't emit activated().
    startSearch();
}

void VKLSearchController::startSearch()
{
    // The list stays empty for Global; only a workspace scope fills it.
    QStringList scopes;
    if (m_scope->currentData().toInt() >= kWorkspaceTag)
        scopes = VKLSearchQuery::workspaceScopes(m_scope->currentText());
    m_query->startSearch(m_input->text(), scopes);
}

QStringList VKLSearchController::selectedPaths() const
{
    QList<int> rows;
    for (const QModelIndex& index : m_table->selectionModel()->selectedIndexes())
        rows.append(index.row());
    return m_query->model()->paths(rows);
}

// Tries the window the search was shown for, then the current one, and as a last step opens the
// default workspace. Calling it can therefore open a window, and callers still check the result
// for null.
VKLWorkspaceWindow* VKLSearchController::targetWindow() const
{
    VKLWorkspaceOpener& opener = VKLWorkspaceOpener::shared();
    if (VKLWorkspaceWindow* window = opener.openedWorkspaceWindow(m_workspaceName))
        return window;
    if (VKLWorkspaceWindow* window = opener.currentWorkspaceWindow())
        return window;
    return opener.openWorkspaceWindow(VKLConf::defaultSpaceName(), true, false);
}

// Sorts the paths before acting, so a mixed selection works: for a plain folder "/a/docs" and a
// file "/a/x.txt", the file goes to openItems() and the folder to the target window's panes. With
// no files or no folders that step is skipped.
void VKLSearchController::openResult(const QStringList& paths)
{
    QStringList folders;
    QStringList files;
    for (const QString& path : paths)
        (isShownAsFolder(path) ? folders : files).append(path);
    if (!files.isEmpty())
        openItems(files);
    if (!folders.isEmpty()) {
        if (VKLWorkspaceWindow* target = targetWindow()) {
            target->openPanes(spaceParamsForPaths(folders, true), true);
            target->showWindow();
        }
    }
    // Showing the target may already have closed the search through followFocus(); closeWindow()
    // then finds it hidden and does nothing.
    closeWindow();
}

// Unlike openResult(), this doesn't split files from folders: the selected items are shown within
// their folders. An empty selection leaves the window open.
void VKLSearchController::openSelectionInWorkspace()
{
    const QStringList paths = selectedPaths();
    if (paths.isEmpty())
        return;
    if (VKLWorkspaceWindow* target = targetWindow()) {
        target->openPanes(spaceParamsForPaths(paths, false), false);
        target->showWindow();
    }
    closeWindow();
}

// Doesn't close the window itself. From the menu runCommand() closes it afterwards, while the key
// shortcut in the table leaves it open.
void VKLSearchController::copySelection(bool cut)
{
    const QStringList paths = selectedPaths();
    if (paths.isEmpty())
        return;
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls.append(platform::fileUrlFromPath(path));
    platform::Clipboard::general().writeFileUrls(urls, cut);
}

void VKLSearchController::moveSelectionToTrash()
{
    const QStringList paths = selectedPaths();
    if (paths.isEmpty())
        return;
    // One message from the check stops the whole operation, so no part of the selection goes to
    // the trash.
    if (const auto message = checkPathsAvailable(paths)) {
        platform::AlertMessage alert;
        alert.text = *message;
        alert.buttonTitle = tr("OK");
        platform::AlertPresenter::shared().showMessage(alert);
        return;
    }
    VKLFileOperationTask::Items items;
    for (const QString& path : topLevelPaths(paths))
        items.push_back(
            std::make_shared<VKLFileOperationItem>(VKLFileOperation::trash, path, std::nullopt));
    VKLFileOperationManager::shared().addTask(std::move(items), VKLSoundEffect::file_removed, true);
}

// A case that ends in break closes the window below. Open and ShowInEnclosingFolder return because
// their methods see to the closing, and QuickLook returns because the window has to stay for its
// preview. A new action must choose between the two.
void VKLSearchController::runCommand(VKLActionType action)
{
    // Taken once before anything runs, so a change of selection during a command doesn't change
    // what it acts on.
    const QStringList paths = selectedPaths();
    switch (action) {
    case VKLActionType::Open:
        openResult(paths);
        return;
    case VKLActionType::ShowInEnclosingFolder:
        openSelectionInWorkspace();
        return;
    case VKLActionType::OpenInTerminal:
        VKLTerminalLookup::shared().openTerminalWhenKnown(paths);
        break;
    case VKLActionType::OpenInEditor:
        openInEditor(paths);
        break;
    case VKLActionType::Trash:
        moveSelectionToTrash();
        break;
    case VKLActionType::GetInfo:
        showItemProperties(paths);
        break;
    case VKLActionType::QuickLook:
        showPreview();
        return;
    case VKLActionType::ShowInFinder:
        revealItems(paths);
        break;
    case VKLActionType::Cut:
    case VKLActionType::Copy:
        copySelection(action == VKLActionType::Cut);
        break;
    case VKLActionType::CopyPath:
        if (!paths.isEmpty())
            platform::Clipboard::general().writeText(paths.join(u'\n'));
        break;
    case VKLActionType::Bookmark:
        // Toggles, so the same command adds the bookmark or takes it away. Several paths, or one
        // that isn't shown as a folder, change nothing.
        if (paths.size() == 1 && isShownAsFolder(paths.front()))
            VKLConf::toggleFavoriteURL(folderBookmark(paths.front()));
        break;
    default:
        break;
    }
    closeWindow();
}

// May be called more than once for the same closing, by a command and by the focus change it
// causes; only the call that finds the window visible acts.
void VKLSearchController::closeWindow()
{
    if (window() && window()->isVisible())
        close();
}

std::optional<VKLMenuDescription> VKLSearchController::resultsMenu()
{
    const QStringList paths = selectedPaths();
    if (paths.isEmpty())
        return std::nullopt;
    // The two folder facts start as false and are filled in only for a single selected folder.
    VKLSearchMenuFacts facts{paths, VKLConf::terminalApp().hasProgram(),
                             !VKLConf::editorApp().value().isEmpty(), false, false};
    if (paths.size() == 1 && isShownAsFolder(paths.front())) {
        facts.singleExistingFolder = true;
        facts.folderBookmarked =
            VKLConf::cachedFavoriteUrls().value().contains(folderBookmark(paths.front()));
    }
    return m_menu->build(facts);
}

void VKLSearchController::showPreview()
{
    if (!m_table->selectionModel()->hasSelection())
        return;
    // Set before the panel is shown: the panel may take the focus at once, and keepsFocusHere()
    // would otherwise let followFocus() close the search. It isn't cleared afterwards, which is
    // why the other checks also look at the panel's visibility.
    m_previewing = true;
    VKLQuickLookPanelWindow& panel = VKLQuickLookPanelWindow::shared();
    panel.showFor(*m_previewSource);
    panel.reloadItems();
}

// Translates the panel's key codes into Qt keys and sends them to the table, so they act as if
// typed there: Return, for example, reaches the table's keyPressEvent(). Codes not in the map are
// dropped.
void VKLSearchController::previewKey(int keyCode, bool keyDown)
{
    // The keys that move through the results; the panel's own keys stay with the panel.
    static const QHash<int, int> keys = {
        {platform::KeyCode::UpArrow, Qt::Key_Up},
        {platform::KeyCode::DownArrow, Qt::Key_Down},
        {platform::KeyCode::Home, Qt::Key_Home},
        {platform::KeyCode::End, Qt::Key_End},
        {platform::KeyCode::PageUp, Qt::Key_PageUp},
        {platform::KeyCode::PageDown, Qt::Key_PageDown},
        {platform::KeyCode::Space, Qt::Key_Space},
        // Return opens, as it does in the results (and in a pane's preview).
        {platform::KeyCode::Return, Qt::Key_Return},
        {platform::KeyCode::KeypadEnter, Qt::Key_Enter},
    };
    const auto key = keys.constFind(keyCode);
    if (key == keys.constEnd())
        return;
    QKeyEvent event(keyDown ? QEvent::KeyPress : QEvent::KeyRelease, *key, Qt::NoModifier);
    // sendEvent() delivers before it returns and doesn't take ownership, so the event can live on
    // the stack.
    QCoreApplication::sendEvent(m_table, &event);
}
