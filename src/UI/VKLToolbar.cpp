/*
 * Keeps a row of widgets in step with a list of slots, each pairing an identifier with its widget.
 * Inserting and removing change the layout and the slots together, so a slot's index is also its
 * place in the layout. Lookups go through the slots, and pane state, program settings and size
 * changes reach the items by way of them. Gaps are plain widgets, which the casts to toolbar items
 * pass over.
 */
#include "VKLToolbar.h"

#include "Core/VKLConf.h"
#include "Launcher/UI/VKLQuickLauncherToolbarItem.h"
#include "VKLBackForwardToolbarItem.h"
#include "VKLToolbarItem.h"
#include "VKLToolbarItemFactory.h"
#include "VKLViewTypesToolbarItem.h"
#include "Workspace/VKLToolbarIdentifiers.h"
#include "Workspace/VKLToolbarSync.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace ids = VKLToolbarIdentifiers;

VKLToolbar::VKLToolbar(VKLToolbarTarget& target, QWidget* parent)
    : QWidget(parent)
    , m_target(target)
    , m_layout(new QHBoxLayout(this))
{
    m_layout->setContentsMargins(6, 2, 6, 2);
    m_layout->setSpacing(4);
}

// A fixed space is 12 wide, a flexible one takes up spare width, and other identifiers go to the
// factory. The result may be null, which insertItem checks.
QWidget* VKLToolbar::makeWidget(const QString& identifier)
{
    if (identifier == ids::space() || identifier == ids::flexibleSpace()) {
        auto* gap = new QWidget;
        if (identifier == ids::space())
            gap->setFixedWidth(12);
        else
            gap->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        return gap;
    }
    return VKLToolbarItemFactory::make(identifier, m_target);
}

void VKLToolbar::setItems(const QStringList& identifiers)
{
    // Deleting a widget also takes it out of the layout, so only the slot list is left to clear.
    for (const Slot& slot : m_slots)
        delete slot.widget;
    m_slots.clear();
    // Appends at the current slot count, not at a loop counter, so an identifier that yields no
    // widget leaves no hole.
    for (const QString& identifier : identifiers)
        insertItem(int(m_slots.size()), identifier);
}

QStringList VKLToolbar::identifiers() const
{
    QStringList list;
    for (const Slot& slot : m_slots)
        list << slot.identifier;
    return list;
}

// Null also comes back when the first match is a space, because a plain QWidget fails the cast.
VKLToolbarItem* VKLToolbar::item(const QString& identifier) const
{
    for (const Slot& slot : m_slots) {
        if (slot.identifier == identifier)
            return qobject_cast<VKLToolbarItem*>(slot.widget);
    }
    return nullptr;
}

void VKLToolbar::insertItem(int index, const QString& identifier)
{
    QWidget* widget = makeWidget(identifier);
    if (!widget)
        return;
    // An index out of range goes to the nearer end: with three slots, 7 becomes 3 and appends,
    // while -1 becomes 0. The layout and the slots then use the same index.
    index = std::clamp(index, 0, int(m_slots.size()));
    m_layout->insertWidget(index, widget);
    m_slots.insert(m_slots.begin() + index, {identifier, widget});
}

// Removes the first match only; erasing invalidates the iterator, so the loop ends there.
void VKLToolbar::removeItem(const QString& identifier)
{
    for (auto slot = m_slots.begin(); slot != m_slots.end(); ++slot) {
        if (slot->identifier == identifier) {
            delete slot->widget;
            m_slots.erase(slot);
            return;
        }
    }
}

void VKLToolbar::apply(const VKLToolbarState& state)
{
    // Reaches each slot with the identifier, duplicates included, whereas item() below finds just
    // the first.
    for (const auto& [identifier, enabled] : state.enabled) {
        for (const Slot& slot : m_slots) {
            if (auto* item = qobject_cast<VKLToolbarItem*>(slot.widget);
                item && slot.identifier == identifier)
                item->setItemEnabled(enabled);
        }
    }
    // A state without a segment leaves the view type selection as it was.
    if (auto* types = qobject_cast<VKLViewTypesToolbarItem*>(item(ids::viewTypes()));
        types && state.viewTypeSegment)
        types->selectSegment(*state.viewTypeSegment);
    if (auto* history = qobject_cast<VKLBackForwardToolbarItem*>(item(ids::backForward()))) {
        history->backButton()->setEnabled(state.backEnabled);
        history->forwardButton()->setEnabled(state.forwardEnabled);
    }
}

// The index counts only when the item has to be inserted; one already present keeps its place. The
// final lookup comes after the change, so it finds a newly inserted item and enables it.
void VKLToolbar::programChanged(const QString& identifier, bool hasProgram, int index)
{
    if (!hasProgram)
        removeItem(identifier);
    else if (!item(identifier))
        insertItem(index, identifier);
    if (VKLToolbarItem* found = item(identifier))
        found->setItemEnabled(hasProgram);
}

void VKLToolbar::openInTerminalChanged()
{
    // The place is worked out from the identifiers as they stand before the item is added or
    // removed.
    programChanged(ids::openInTerminal(), !VKLConf::terminalApp().value().isEmpty(),
                   VKLToolbarSync::terminalInsertionIndex(identifiers()));
}

void VKLToolbar::openInEditorChanged()
{
    programChanged(ids::openInEditor(), !VKLConf::editorApp().value().isEmpty(),
                   VKLToolbarSync::editorInsertionIndex(identifiers()));
}

// Only the history pair and the quick launcher change size here. The launcher's sizing belongs to
// the control inside its item, hence the second cast.
void VKLToolbar::setRegularSize(bool regular)
{
    if (auto* history = qobject_cast<VKLBackForwardToolbarItem*>(item(ids::backForward())))
        history->setRegularSize(regular);
    if (VKLToolbarItem* launchers = item(ids::quickLauncher())) {
        if (auto* control = qobject_cast<VKLQuickLauncherToolbarItem*>(launchers->control()))
            control->updateControlSize(regular);
    }
}
