/*
 * Assembles the sidebar and links its parts to the window and to application-wide change signals.
 * Places hold the entries, the model and the drops are built on them, and the outline displays the
 * model; clicks, eject requests and menu requests come back from the outline as signals. Changes
 * lead to a rebuild of all entries or of the locations alone. Work that may replace rows or
 * depends on a menu command's outcome is handed to runOnMainThread instead of running inside the
 * event that caused it. The ring on a row is shared by the context menu and the name editor, and
 * the open pop-over decides which of them removes it.
 */
#include "VKLTarnixSidebarView.h"

#include "Core/VKLDataCenter.h"
#include "Core/VKLFileChanges.h"
#include "Core/VKLSettingsChanges.h"
#include "Core/VKLSidebarListChanges.h"
#include "Core/VKLVolume.h"
#include "Platform/Desktop/RecentFilesChanges.h"
#include "Platform/Runtime/MainThread.h"
#include "Sidebar/VKLSidebarCommands.h"
#include "Sidebar/VKLSidebarDrops.h"
#include "Sidebar/VKLSidebarEject.h"
#include "Sidebar/VKLSidebarModel.h"
#include "Sidebar/VKLSidebarPlaces.h"
#include "Trash/VKLTrashService.h"
#include "UI/Basic/VKLPopover.h"
#include "UI/Operations/VKLConflictDialogPresenter.h"
#include "UI/Preferences/VKLPreferencesWindowController.h"
#include "UI/Vocabulary/VKLContextMenuMaker.h"
#include "VKLTarnixSidebarItemDelegate.h"
#include "VKLTarnixSidebarListView.h"
#include "VKLTarnixSidebarViewDelegate.h"

#include <QEvent>
#include <QMenu>
#include <QVBoxLayout>

// Members are initialised in the order the header declares them, which matters here: the drops
// need the places, the model needs both, and the outline needs the model and the drops.
VKLTarnixSidebarView::VKLTarnixSidebarView(QWidget* parent)
    : QWidget(parent)
    , m_places(std::make_unique<VKLSidebarPlaces>())
    , m_drops(std::make_unique<VKLSidebarDrops>(*m_places))
    , m_model(new VKLSidebarModel(*m_places, *m_drops, this))
    , m_outline(new VKLTarnixSidebarListView(*m_model, *m_drops, this))
    , m_conflicts(std::make_shared<VKLConflictDialogPresenter>(this))
{
    VKLSidebarCommandHooks hooks;
    // The hooks read m_delegate when they are called, so the delegate may be set after
    // construction; until then there is no start path.
    hooks.startPath = [this]() -> std::optional<QString> {
        return m_delegate ? m_delegate->sidebarStartPath() : std::nullopt;
    };
    hooks.clearStartPath = [this] {
        if (m_delegate)
            m_delegate->sidebarClearStartPath();
    };
    hooks.editDisplayName = [this](const VKLTarnixSidebarEntryPtr& entry) {
        editDisplayName(entry);
    };
    hooks.settings = this;
    m_commands = std::make_unique<VKLSidebarCommands>(*m_places, std::move(hooks));
    m_drops->setController(m_conflicts);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 4, 0, 0);
    layout->addWidget(m_outline);
    connect(m_outline, &VKLTarnixSidebarListView::entryClicked, this,
            [this](const QModelIndex& index) {
                // Out of the outline's mouse handling before the rows are replaced.
                const VKLTarnixSidebarEntryPtr entry = m_model->entryAt(index);
                // The entry is captured rather than its index, because an index may no longer be
                // valid once rows have been replaced.
                platform::runOnMainThread(this, [this, entry] { openEntry(entry); });
            });
    connect(m_outline, &VKLTarnixSidebarListView::menuRequested, this,
            &VKLTarnixSidebarView::showMenu);
    connect(m_outline->itemDelegate(), &VKLTarnixSidebarItemDelegate::ejectClicked, this,
            &VKLTarnixSidebarView::ejectEntry);
}

// Left to QObject, these children would be deleted only after the unique_ptr members, and so after
// the places and drops they refer to. The outline goes before the model it holds by reference.
VKLTarnixSidebarView::~VKLTarnixSidebarView()
{
    // The outline and the model read the places: they go first.
    delete m_outline;
    delete m_model;
}

// Builds the list first and connects afterwards. A second call would add every connection again,
// and each change would then rebuild the list twice.
void VKLTarnixSidebarView::setup()
{
    // Done only here; later rebuilds call rebuildEntries alone.
    m_places->buildHomeEntries();
    m_places->rebuildEntries();
    const auto* lists = &VKLSidebarListChanges::shared();
    const auto rebuild = [this] { rebuildEntries(); };
    connect(lists, &VKLSidebarListChanges::favoriteUrlsChanged, this, rebuild);
    connect(lists, &VKLSidebarListChanges::pinHomeUrlsChanged, this, rebuild);
    connect(lists, &VKLSidebarListChanges::pinIcloudUrlsChanged, this, rebuild);
    connect(&VKLFileChanges::shared(), &VKLFileChanges::volumesChanged, this,
            [this] { refreshVolumes(); });
    connect(lists, &VKLSidebarListChanges::sidebarIgnoreLocationsChanged, this,
            [this] { refreshVolumes(); });
    connect(&VKLSettingsChanges::shared(), &VKLSettingsChanges::sidebarShowLocationsChanged, this,
            [this] { refreshVolumes(); });
    connect(lists, &VKLSidebarListChanges::pinTagsChanged, this, rebuild);
    // The Trash row's image follows whether anything is in the Trash.
    connect(&VKLTrashService::shared(), &VKLTrashService::fullnessChanged, this,
            [this] { refreshVolumes(); });
    connect(&platform::RecentFilesChanges::shared(), &platform::RecentFilesChanges::changed, this,
            rebuild);
    // From now on changeEvent may rebuild the list.
    m_setupped = true;
}

void VKLTarnixSidebarView::setStartPath(const std::optional<QString>& path)
{
    m_places->setStartPath(path);
}

void VKLTarnixSidebarView::highlightEntry(const std::optional<QString>& path)
{
    m_places->highlightEntry(path);
}

void VKLTarnixSidebarView::rebuildEntries()
{
    m_places->rebuildEntries();
}

void VKLTarnixSidebarView::refreshVolumes()
{
    m_places->rebuildLocations();
}

QModelIndex VKLTarnixSidebarView::menuRow() const
{
    return m_outline->itemDelegate()->menuRow();
}

// Moves the ring to the given row and returns its menu. A row without an entry, or an invalid
// index, still gets a menu, chosen from a null entry and the row's type, but no ring.
VKLMenuDescription VKLTarnixSidebarView::menuDescription(const QModelIndex& index)
{
    clearMenuMark();
    const VKLTarnixSidebarEntryPtr entry = m_model->entryAt(index);
    if (entry) {
        m_outline->itemDelegate()->setMenuRow(index);
        m_outline->viewport()->update();
    }
    return m_commands->menu(entry, m_model->typeAt(index));
}

void VKLTarnixSidebarView::showMenu(const QModelIndex& index, const QPoint& globalPosition)
{
    QMenu* menu = VKLContextMenuMaker::makeMenu(menuDescription(index), this);
    // popup returns at once, so the menu has to live on the heap and delete itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    connect(menu, &QMenu::aboutToHide, this, [this] {
        // After the chosen command ran: it may have opened the name editor.
        platform::runOnMainThread(this, [this] { menuDidClose(); });
    });
    menu->popup(globalPosition);
}

void VKLTarnixSidebarView::menuDidClose()
{
    // If the chosen command opened the name editor, m_popover is set by now and the ring stays
    // until the pop-over's closed signal removes it.
    if (!m_popover)
        clearMenuMark();
}

void VKLTarnixSidebarView::clearMenuMark()
{
    m_outline->itemDelegate()->setMenuRow({});
    m_outline->viewport()->update();
}

void VKLTarnixSidebarView::selectEntry(const QModelIndex& index)
{
    openEntry(m_model->entryAt(index));
}

void VKLTarnixSidebarView::openEntry(const VKLTarnixSidebarEntryPtr& entry)
{
    // The entry is null when selectEntry is given an index that has no entry.
    if (!entry)
        return;
    // The entry becomes current before the delegate is asked to open its path, and it does so even
    // without a delegate.
    m_places->setCurrentEntry(entry);
    if (m_delegate)
        m_delegate->sidebarOpenPath(entry->path());
}

void VKLTarnixSidebarView::ejectEntry(const QModelIndex& index)
{
    const VKLTarnixSidebarEntryPtr entry = m_model->entryAt(index);
    if (!entry || !entry->isEjectable)
        return;
    bool ejectable = false;
    // The volume found may have a root other than the entry's own url, so the two are compared.
    // The flag is true only for the root of an ejectable volume; otherwise the eject call still
    // follows, with false.
    if (const auto volume =
            VKLDataCenter::shared().volumeForPath(entry->url, VolumeLookup::rootOrBelow))
        ejectable = volume->root == entry->url && volume->isEjectable;
    VKLSidebarEject::eject(entry->name, entry->url, ejectable, this, [this] { rebuildEntries(); });
}

void VKLTarnixSidebarView::editDisplayName(const VKLTarnixSidebarEntryPtr& entry)
{
    const QModelIndex index = m_model->indexOf(entry);
    if (!entry || !index.isValid())
        return;
    // Set again because this method can also be called without a menu having marked the row.
    m_outline->itemDelegate()->setMenuRow(index);
    auto* editor = new VKLEditBookmarkViewController(entry->url);
    editor->setDelegate(this);
    m_popover = showPopover(*m_outline->viewport(), editor, m_outline->visualRect(index));
    // The editor has to exist before the pop-over that shows it, so it learns of the pop-over only
    // now; without this, saving would leave it open.
    editor->setPopover(m_popover);
    // Runs however the pop-over was closed, so the ring also goes away when no name was saved.
    connect(m_popover, &VKLPopover::closed, this, [this] {
        m_popover = nullptr;
        clearMenuMark();
    });
}

void VKLTarnixSidebarView::editBookmarkDidChangeName()
{
    // The editor calls this from inside its save method, before it closes the pop-over, so the
    // rows are not replaced directly from here.
    platform::runOnMainThread(this, [this] { rebuildEntries(); });
}

void VKLTarnixSidebarView::showSidebarSettings(std::optional<int> innerTab)
{
    // The window is shown first and its instance fetched afterwards; if there is still none, no
    // tab is selected.
    VKLPreferencesWindowController::show();
    auto* preferences = VKLPreferencesWindowController::instance();
    if (!preferences)
        return;
    // Tests whether a tab was given, not its value, so tab 0 is a valid choice.
    if (innerTab)
        preferences->showSidebarTab(*innerTab);
    else
        preferences->switchTo(QStringLiteral("zu_settings_sidebar"));
}

void VKLTarnixSidebarView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::PaletteChange && event->type() != QEvent::StyleChange)
        return;
    // Images and tag dots are fetched again for the new colours.
    if (m_setupped)
        rebuildEntries();
}
