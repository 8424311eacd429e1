/*
 * Turns a toolbar identifier into a ready item whose signals call the target. make compares the
 * identifier with each special kind in turn and leaves the plain buttons to buttonItem; widgets
 * that are not toolbar items themselves get one around them from wrapped. The handlers hold the
 * target by reference, so it must outlive the items. Starting states are read once, while the item
 * is made, and nothing here follows a later change of the selection.
 */
#include "VKLToolbarItemFactory.h"

#include "Core/VKLConf.h"
#include "UI/Launcher/VKLQuickLauncherToolbarItem.h"
#include "UI/Operations/VKLTaskStatusToolbarItem.h"
#include "UI/Preferences/VKLNewFileMenu.h"
#include "VKLBackForwardToolbarItem.h"
#include "VKLButtonToolbarItem.h"
#include "VKLLayoutsToolbarItem.h"
#include "VKLPullDownToolbarItem.h"
#include "VKLToolbarTarget.h"
#include "VKLViewTypesToolbarItem.h"
#include "VKLWorkspaceNameToolbarItem.h"
#include "Workspace/VKLToolbarIdentifiers.h"
#include "Workspace/VKLToolbarPane.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

namespace ids = VKLToolbarIdentifiers;

namespace {

// No active pane counts as no selection, so callers need no null check of their own.
bool hasSelection(const VKLToolbarTarget& target)
{
    const VKLToolbarPane* pane = target.activeToolbarPane();
    return pane && !pane->selectedEntries().empty();
}

// The items whose starting state is "something is selected".
bool followsSelection(const QString& identifier)
{
    // Share also starts by the selection, but it is a pull-down, so make handles it apart.
    return identifier == ids::quickLook() || identifier == ids::instantSlideShow() ||
           identifier == ids::trash() || identifier == ids::editTag();
}

// The buttons made here share one click handler, which hands the identifier back to the target;
// that is how the target tells them apart.
VKLToolbarItem* buttonItem(const QString& identifier, VKLToolbarTarget& target)
{
    const bool toggle = identifier == ids::hiddenFiles() || identifier == ids::pinTop();
    auto* item = new VKLButtonToolbarItem(identifier, !toggle);
    // The item is also the connection's context, so the handler goes away with it.
    QObject::connect(
        item, &VKLButtonToolbarItem::triggered, item,
        [&target, identifier](QWidget* anchor) { target.toolbarItemClicked(identifier, anchor); });
    if (toggle) {
        item->useToggleButton();
        const VKLToolbarPane* pane = target.activeToolbarPane();
        // Pinning is asked of the target and hidden files of its pane; with no active pane the
        // hidden files toggle starts off.
        item->button()->setChecked(identifier == ids::pinTop() ? target.isPinnedOnTop()
                                                               : pane && pane->hiddenVisible());
    }
    // An identifier that matches no branch keeps the enabled state the item was built with.
    if (identifier == ids::openInTerminal())
        item->setItemEnabled(VKLConf::terminalApp().hasProgram());
    else if (identifier == ids::openInEditor())
        item->setItemEnabled(!VKLConf::editorApp().value().isEmpty());
    else if (identifier == ids::shareAirDrop())
        item->setItemEnabled(false); // no such service here
    else if (followsSelection(identifier))
        item->setItemEnabled(hasSelection(target));
    return item;
}

// An item around one of the other subsystems' widgets.
VKLToolbarItem* wrapped(const QString& identifier, QWidget* control, const QString& label)
{
    auto* item = new VKLToolbarItem(identifier, control);
    item->setLabel(label);
    return item;
}

} // namespace

VKLToolbarItem* VKLToolbarItemFactory::make(const QString& identifier, VKLToolbarTarget& target)
{
    if (identifier == ids::backForward()) {
        auto* item = new VKLBackForwardToolbarItem;
        QObject::connect(item, &VKLBackForwardToolbarItem::back, item,
                         [&target] { target.navigateBack(); });
        QObject::connect(item, &VKLBackForwardToolbarItem::forward, item,
                         [&target] { target.navigateForward(); });
        return item;
    }
    if (identifier == ids::viewTypes()) {
        auto* item = new VKLViewTypesToolbarItem;
        // Segments count from 0 and view types from 1: segment 0 gives type 1, segment 2 gives
        // type 3.
        QObject::connect(
            item, &VKLViewTypesToolbarItem::segmentChosen, item,
            [&target](int segment) { target.viewTypeChosen(VKLSpaceViewType(segment + 1)); });
        return item;
    }
    if (identifier == ids::actions() || identifier == ids::share()) {
        // The tag comes back to the callback as t, so one lambda serves both menus.
        const int tag = identifier == ids::actions() ? 1 : 3;
        auto* item = new VKLPullDownToolbarItem(identifier, tag, [&target](int t, QMenu& menu) {
            return target.fillPullDown(t, menu);
        });
        // Actions is left enabled without a selection; of the two, only share depends on one.
        if (identifier == ids::share())
            item->setItemEnabled(hasSelection(target));
        return item;
    }
    if (identifier == ids::newFile()) {
        auto* button = new VKLNewFileToolbarItem;
        QObject::connect(button, &VKLNewFileToolbarItem::templateChosen, button,
                         [&target](int tag) { target.newFileChosen(tag); });
        VKLToolbarItem* item = wrapped(identifier, button, ids::label(identifier));
        item->setToolTip(ids::toolTip(identifier));
        return item;
    }
    if (identifier == ids::layouts()) {
        auto* item = new VKLLayoutsToolbarItem;
        QObject::connect(item, &VKLLayoutsToolbarItem::layoutChosen, item, [&target](int tag) {
            // A tag that maps to no layout is dropped without a call to the target.
            if (const auto id = tarnixLayoutId(tag))
                target.layoutChosen(*id);
        });
        return item;
    }
    if (identifier == ids::workspaceName()) {
        auto* item = new VKLWorkspaceNameToolbarItem;
        QObject::connect(item->button(), &QToolButton::clicked, item,
                         [&target, item] { target.workspaceNameClicked(item->button()); });
        // This is the item's own update, which takes the title and sizes the button for it, not
        // QWidget's repaint.
        item->update(target.workspaceTitle());
        return item;
    }
    if (identifier == ids::taskStatus()) {
        auto* status = new VKLTaskStatusToolbarItem;
        QObject::connect(status, &VKLTaskStatusToolbarItem::clicked, status,
                         [&target, status] { target.taskStatusClicked(status); });
        VKLToolbarItem* item = wrapped(identifier, status, QObject::tr("Task Status"));
        item->setToolTip(QObject::tr("Task Status"));
        return item;
    }
    if (identifier == ids::quickLauncher()) {
        auto* launchers = new VKLQuickLauncherToolbarItem(target.quickLaunchPanes());
        VKLToolbarItem* item = wrapped(identifier, launchers, launchers->label());
        // Without a launcher the item shows nothing at all rather than a bare label.
        const auto labelWhenFilled = [item, launchers] {
            // setLabel hides the label when the text is empty, which is what takes it away here.
            item->setLabel(launchers->isEmpty() ? QString() : launchers->label());
        };
        // Run once by hand, since the connection below covers only later reloads.
        labelWhenFilled();
        QObject::connect(launchers, &VKLQuickLauncherToolbarItem::reloaded, item, labelWhenFilled);
        auto* form = new QAction(launchers->label());
        form->setMenu(launchers->menu());
        // The action was made without a parent, and setMenuForm makes the item its owner.
        // QAction::setMenu does not take ownership of the menu.
        item->setMenuForm(form);
        return item;
    }
    // A new plain button must be named here as well, or make returns null for it.
    if (identifier == ids::sidebar() || identifier == ids::openInTerminal() ||
        identifier == ids::openInEditor() || identifier == ids::search() ||
        identifier == ids::quickLook() || identifier == ids::instantSlideShow() ||
        identifier == ids::shareAirDrop() || identifier == ids::getInfo() ||
        identifier == ids::fileHash() || identifier == ids::trash() ||
        identifier == ids::newFolder() || identifier == ids::hiddenFiles() ||
        identifier == ids::pinTop() || identifier == ids::editTag() ||
        identifier == ids::deleteCurrentWorkspace())
        return buttonItem(identifier, target);
    return nullptr;
}
