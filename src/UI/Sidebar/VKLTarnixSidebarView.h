#pragma once

#include "Sidebar/VKLSidebarSettingsOpener.h"
#include "Sidebar/VKLTarnixSidebarEntry.h"
#include "UI/Basic/VKLPopover.h"
#include "VKLEditBookmarkViewController.h"

#include <QPersistentModelIndex>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

class VKLConflictDialogPresenter;
class VKLPopover;
class VKLSidebarCommands;
class VKLSidebarDrops;
class VKLSidebarModel;
class VKLSidebarPlaces;
class VKLTarnixSidebarListView;
class VKLTarnixSidebarViewDelegate;
struct VKLMenuDescription;

// The places beside a workspace window's panes. The window makes one per window, runs setup()
// once when its workspace is loaded and keeps it told of the active pane.
//
// The lists, the current entry, the menu commands and the drops are widget-free
// (src/Sidebar); this view holds them together with the outline, follows the settings and
// volume notifications, shows the context menu and the bookmark-name editor, and ejects.
class VKLTarnixSidebarView : public QWidget,
                             public VKLSidebarSettingsOpener,
                             public VKLEditBookmarkDelegate {
    Q_OBJECT
public:
    explicit VKLTarnixSidebarView(QWidget* parent = nullptr);
    ~VKLTarnixSidebarView() override;

    // The window, held as a plain pointer: the window owns the sidebar and outlives it.
    void setDelegate(VKLTarnixSidebarViewDelegate* delegate) { m_delegate = delegate; }
    VKLTarnixSidebarViewDelegate* delegate() const { return m_delegate; }

    // Builds the list and starts observing what it shows; once per window.
    void setup();
    // The active pane's start path, shown as its own entry; none removes it.
    void setStartPath(const std::optional<QString>& path);
    // Marks the entry holding the active pane's folder most deeply; none marks nothing.
    void highlightEntry(const std::optional<QString>& path);

    // Every group again from the settings and volumes; the Locations group only.
    void rebuildEntries();
    void refreshVolumes();

    VKLTarnixSidebarListView* outlineView() const { return m_outline; }
    VKLSidebarPlaces& places() const { return *m_places; }
    VKLSidebarModel& model() const { return *m_model; }
    VKLSidebarDrops& drops() const { return *m_drops; }
    VKLSidebarCommands& commands() const { return *m_commands; }
    // The bookmark-name editor's pop-over while it is open.
    VKLPopover* popover() const { return m_popover; }
    // The row whose menu or name editor is open (marked with a ring); invalid for none.
    QModelIndex menuRow() const;

    // The context menu of a row (invalid: below the rows); marks the row.
    VKLMenuDescription menuDescription(const QModelIndex& index);
    // Removes the mark of the menu's row, unless the name editor is open.
    void menuDidClose();
    // Makes the entry current and opens it in the active pane.
    void selectEntry(const QModelIndex& index);
    // Ejects the volume of a location row.
    void ejectEntry(const QModelIndex& index);
    // Shows the name editor of a bookmark beside its row.
    void editDisplayName(const VKLTarnixSidebarEntryPtr& entry);

    // VKLSidebarSettingsOpener.
    void showSidebarSettings(std::optional<int> innerTab) override;
    // VKLEditBookmarkDelegate.
    void editBookmarkDidChangeName() override;

protected:
    void changeEvent(QEvent* event) override;

private:
    void openEntry(const VKLTarnixSidebarEntryPtr& entry);
    void showMenu(const QModelIndex& index, const QPoint& globalPosition);
    void clearMenuMark();

    VKLTarnixSidebarViewDelegate* m_delegate = nullptr;
    std::unique_ptr<VKLSidebarPlaces> m_places;
    std::unique_ptr<VKLSidebarDrops> m_drops;
    std::unique_ptr<VKLSidebarCommands> m_commands;
    VKLSidebarModel* m_model;
    VKLTarnixSidebarListView* m_outline;
    std::shared_ptr<VKLConflictDialogPresenter> m_conflicts;
    QPointer<VKLPopover> m_popover;
    bool m_setupped = false;
};
