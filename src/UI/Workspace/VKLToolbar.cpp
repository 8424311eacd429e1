/*
 * Builds and lays out a row of toolbar widgets from a list of identifiers, and keeps it in step
 * with the shared arrangement, the shared size and the terminal and editor settings. m_slots holds
 * the row in order, and m_shownCount splits it into the part drawn in the strip and the part
 * listed in the overflow menu. Changes to the row or its sizes end in relayout(), which sets
 * m_shownCount and positions the widgets. A program setting goes first into a customised
 * arrangement and then into this strip's own row. The last applied state is kept so that a rebuilt
 * row can get it again.
 */
#include "VKLToolbar.h"

#include "Core/VKLConf.h"
#include "UI/Launcher/VKLQuickLauncherToolbarItem.h"
#include "VKLBackForwardToolbarItem.h"
#include "VKLButtonToolbarItem.h"
#include "VKLToolbarCustomizeDialog.h"
#include "VKLToolbarItem.h"
#include "VKLToolbarItemFactory.h"
#include "VKLViewTypesToolbarItem.h"
#include "Workspace/VKLToolbarArrangement.h"
#include "Workspace/VKLToolbarArrangementChanges.h"
#include "Workspace/VKLToolbarIdentifiers.h"
#include "Workspace/VKLToolbarSync.h"

#include <QContextMenuEvent>
#include <QEvent>
#include <QMenu>
#include <QToolButton>

namespace ids = VKLToolbarIdentifiers;
namespace arrangement = VKLToolbarArrangement;

namespace {

constexpr int margin = 6;
constexpr int spacing = 4;
constexpr int spaceWidth = 12;

bool isGap(const QString& identifier)
{
    return identifier == ids::space() || identifier == ids::flexibleSpace();
}

} // namespace

VKLToolbar::VKLToolbar(VKLToolbarTarget& target, QWidget* parent)
    : QWidget(parent)
    , m_target(target)
    , m_overflowButton(new QToolButton(this))
    , m_overflowMenu(new QMenu(m_overflowButton))
{
    // As wide as the window lets it be, as high as its items.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_overflowButton->setText(QStringLiteral("»"));
    m_overflowButton->setToolTip(tr("More toolbar items"));
    m_overflowButton->setAutoRaise(true);
    m_overflowButton->setPopupMode(QToolButton::InstantPopup);
    m_overflowButton->setMenu(m_overflowMenu);
    m_overflowButton->hide();
    connect(m_overflowMenu, &QMenu::aboutToShow, this, &VKLToolbar::fillOverflowMenu);
    connect(&VKLToolbarArrangementChanges::shared(), &VKLToolbarArrangementChanges::changed, this,
            &VKLToolbar::arrangementChanged);
}

// Defaulted here and not in the header, where VKLToolbarState is only forward declared and the
// unique_ptr to it could not be destroyed. The item widgets go with the strip as its children.
VKLToolbar::~VKLToolbar() = default;

QWidget* VKLToolbar::makeWidget(const QString& identifier)
{
    // A gap is a bare QWidget, so the qobject_casts to VKLToolbarItem elsewhere give null for it
    // and it is passed over when states and icons are set.
    if (isGap(identifier))
        return new QWidget;
    return VKLToolbarItemFactory::make(identifier, m_target);
}

void VKLToolbar::setItems(const QStringList& identifiers)
{
    for (const Slot& slot : m_slots)
        delete slot.widget;
    m_slots.clear();
    // One layout pass for the whole row: laying it out after each item measured every item
    // made so far again.
    for (const QString& identifier : identifiers)
        placeItem(int(m_slots.size()), identifier);
    // Besides sizing the new controls, this ends in the one relayout() that shows them;
    // placeItem() does not lay out.
    setSmallSize(m_small);
}

void VKLToolbar::showSharedArrangement()
{
    // Set before setItems(), which finishes by applying m_small to the new items.
    m_small = arrangement::smallSize();
    setItems(arrangement::current());
}

void VKLToolbar::arrangementChanged()
{
    m_small = arrangement::smallSize();
    // Only a different order or set of identifiers costs a rebuild; a change of size alone keeps
    // the widgets and resizes them.
    if (identifiers() != arrangement::current()) {
        setItems(arrangement::current());
        // A copy is passed because apply() replaces m_lastState and then goes on reading its
        // argument; a reference to the old object would dangle by then.
        if (m_lastState)
            apply(VKLToolbarState(*m_lastState));
        Q_EMIT itemsRebuilt();
    } else {
        setSmallSize(m_small);
    }
}

QStringList VKLToolbar::identifiers() const
{
    QStringList list;
    for (const Slot& slot : m_slots)
        list << slot.identifier;
    return list;
}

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
    if (!placeItem(index, identifier))
        return;
    relayout();
    updateGeometry();
}

bool VKLToolbar::placeItem(int index, const QString& identifier)
{
    QWidget* widget = makeWidget(identifier);
    if (!widget)
        return false;
    index = std::clamp(index, 0, int(m_slots.size()));
    // The strip now owns the widget. setParent() leaves it hidden, so it appears only once
    // relayout() has shown it.
    widget->setParent(this);
    m_slots.insert(m_slots.begin() + index, {identifier, widget});
    return true;
}

void VKLToolbar::removeItem(const QString& identifier)
{
    for (auto slot = m_slots.begin(); slot != m_slots.end(); ++slot) {
        if (slot->identifier == identifier) {
            delete slot->widget;
            // erase() invalidates the iterator, so the method returns from here; a second slot
            // with the same identifier would stay.
            m_slots.erase(slot);
            relayout();
            updateGeometry();
            return;
        }
    }
}

void VKLToolbar::apply(const VKLToolbarState& state)
{
    m_lastState = std::make_unique<VKLToolbarState>(state);
    for (const auto& [identifier, enabled] : state.enabled) {
        for (const Slot& slot : m_slots) {
            if (auto* item = qobject_cast<VKLToolbarItem*>(slot.widget);
                item && slot.identifier == identifier)
                item->setItemEnabled(enabled);
        }
    }
    if (auto* types = qobject_cast<VKLViewTypesToolbarItem*>(item(ids::viewTypes()));
        types && state.viewTypeSegment)
        types->selectSegment(*state.viewTypeSegment);
    if (auto* history = qobject_cast<VKLBackForwardToolbarItem*>(item(ids::backForward()))) {
        history->backButton()->setEnabled(state.backEnabled);
        history->forwardButton()->setEnabled(state.forwardEnabled);
    }
}

void VKLToolbar::keepInArrangement(const QString& identifier, bool hasProgram)
{
    // Every strip is built again from a customised arrangement (a size change, the next
    // start): it keeps the item the setting brought or took, where this strip puts it.
    if (!arrangement::isCustomised())
        return;
    QStringList list = arrangement::current();
    const qsizetype at = list.indexOf(identifier);
    if (hasProgram == (at >= 0))
        return;
    if (!hasProgram)
        list.removeAt(at);
    else if (identifier == ids::openInTerminal())
        list.insert(VKLToolbarSync::terminalInsertionIndex(list), identifier);
    else
        list.insert(VKLToolbarSync::editorInsertionIndex(list), identifier);
    arrangement::save(list);
}

void VKLToolbar::programChanged(const QString& identifier, bool hasProgram, int index)
{
    // The stored arrangement goes first. If saving it has already rebuilt this strip, the checks
    // below find the item in place or gone and do not add it twice.
    keepInArrangement(identifier, hasProgram);
    if (!hasProgram)
        removeItem(identifier);
    else if (!item(identifier))
        insertItem(index, identifier);
    if (VKLToolbarItem* found = item(identifier))
        found->setItemEnabled(hasProgram);
}

void VKLToolbar::openInTerminalChanged()
{
    // The index comes from this strip's own row; keepInArrangement() works out its own from the
    // stored list, which may differ.
    programChanged(ids::openInTerminal(), VKLConf::terminalApp().hasProgram(),
                   VKLToolbarSync::terminalInsertionIndex(identifiers()));
    // Done even when the item was there before, since another program may have been chosen.
    if (auto* button = qobject_cast<VKLButtonToolbarItem*>(item(ids::openInTerminal())))
        button->refreshImage();
}

void VKLToolbar::openInEditorChanged()
{
    programChanged(ids::openInEditor(), !VKLConf::editorApp().value().isEmpty(),
                   VKLToolbarSync::editorInsertionIndex(identifiers()));
}

void VKLToolbar::setRegularSize(bool regular)
{
    if (auto* history = qobject_cast<VKLBackForwardToolbarItem*>(item(ids::backForward())))
        history->setRegularSize(regular);
    if (VKLToolbarItem* launchers = item(ids::quickLauncher())) {
        if (auto* control = qobject_cast<VKLQuickLauncherToolbarItem*>(launchers->control()))
            control->updateControlSize(regular);
    }
}

void VKLToolbar::setSmallSize(bool small)
{
    m_small = small;
    // Back/forward and the launchers take their size here; the loop below leaves out back/forward
    // and sets icons on items whose control is a QToolButton.
    setRegularSize(!small);
    const QSize icon = small ? QSize(16, 16) : QSize(20, 20);
    for (const Slot& slot : m_slots) {
        if (auto* item = qobject_cast<VKLToolbarItem*>(slot.widget);
            item && slot.identifier != ids::backForward()) {
            if (auto* button = qobject_cast<QToolButton*>(item->control()))
                button->setIconSize(icon);
        }
    }
    relayout();
    updateGeometry();
}

// --- Layout and overflow ---------------------------------------------------------------------

int VKLToolbar::slotWidth(const Slot& slot) const
{
    if (slot.identifier == ids::flexibleSpace())
        return 0;
    if (slot.identifier == ids::space())
        return spaceWidth;
    return slot.widget->sizeHint().width();
}

QSize VKLToolbar::sizeHint() const
{
    int width = 0;
    int height = m_overflowButton->sizeHint().height();
    for (const Slot& slot : m_slots) {
        width += slotWidth(slot) + spacing;
        height = std::max(height, slot.widget->sizeHint().height());
    }
    return {width + 2 * margin, height + 4};
}

QSize VKLToolbar::minimumSizeHint() const
{
    // Anything narrower than the strip's items goes to the overflow menu.
    return {m_overflowButton->sizeHint().width() + 2 * margin, sizeHint().height()};
}

void VKLToolbar::relayout()
{
    std::vector<int> widths;
    for (const Slot& slot : m_slots)
        widths.push_back(slotWidth(slot));
    const int available = width() - 2 * margin;
    const int overflowWidth = m_overflowButton->sizeHint().width();
    m_shownCount = arrangement::fittingCount(widths, available, overflowWidth, spacing);
    const bool overflows = m_shownCount < int(m_slots.size());

    // The overflow button's room is taken off first, so that flexible spaces cannot grow beneath
    // it.
    int used = overflows ? overflowWidth + spacing : 0;
    int flexible = 0;
    for (int i = 0; i < m_shownCount; ++i) {
        used += widths[size_t(i)] + (i > 0 ? spacing : 0);
        flexible += m_slots[size_t(i)].identifier == ids::flexibleSpace() ? 1 : 0;
    }
    // Example: a strip 300 wide has 288 available. Slots of 101, flexible, 60 and flexible, all
    // shown, use 101 + 4 + 64 + 4 = 173, leaving 115 to spare, so the first flexible space gets 58
    // and the second 57. The lower bound of 0 keeps a strip narrower than its contents from
    // producing negative widths.
    const int spare = std::max(0, available - used);
    int x = margin;
    int flexibleSeen = 0;
    for (int i = 0; i < int(m_slots.size()); ++i) {
        const Slot& slot = m_slots[size_t(i)];
        if (i >= m_shownCount) {
            slot.widget->hide();
            continue;
        }
        int w = widths[size_t(i)];
        // This slot was counted in the loop above, so flexible is at least 1 and the division is
        // defined.
        if (slot.identifier == ids::flexibleSpace()) {
            // The spare width split evenly, the first spaces taking the remainder.
            w = spare / flexible + (flexibleSeen < spare % flexible ? 1 : 0);
            ++flexibleSeen;
        }
        // Items keep their own height and are centred: in a strip 40 high, an item of 28 sits at y
        // 6.
        const int h = std::min(height(), slot.widget->sizeHint().height());
        slot.widget->setGeometry(x, (height() - h) / 2, w, h);
        slot.widget->show();
        x += w + spacing;
    }
    m_overflowButton->setVisible(overflows);
    if (overflows) {
        const QSize hint = m_overflowButton->sizeHint();
        m_overflowButton->setGeometry(width() - margin - hint.width(),
                                      (height() - hint.height()) / 2, hint.width(), hint.height());
    }
}

void VKLToolbar::fillOverflowMenu()
{
    // Filled anew each time the menu is about to show, so it follows the current m_shownCount.
    // clear() deletes only actions the menu owns, such as the name entries made below.
    m_overflowMenu->clear();
    for (size_t i = size_t(m_shownCount); i < m_slots.size(); ++i) {
        const Slot& slot = m_slots[i];
        if (isGap(slot.identifier))
            continue;
        auto* item = qobject_cast<VKLToolbarItem*>(slot.widget);
        if (item && item->menuForm()) {
            m_overflowMenu->addAction(item->menuForm());
            continue;
        }
        // An item without a menu form is named, but cannot act from the menu.
        QAction* entry = m_overflowMenu->addAction(item && !item->label().isEmpty()
                                                       ? item->label()
                                                       : arrangement::displayName(slot.identifier));
        entry->setEnabled(false);
    }
}

QStringList VKLToolbar::shownIdentifiers() const
{
    return identifiers().mid(0, m_shownCount);
}

QStringList VKLToolbar::overflowIdentifiers() const
{
    return identifiers().mid(m_shownCount);
}

bool VKLToolbar::event(QEvent* event)
{
    // An item's size changed (a longer workspace name, a launcher added).
    if (event->type() == QEvent::LayoutRequest) {
        // The strip has no QLayout, so Qt posts this event to it when a visible child calls
        // updateGeometry(), and the row has to be laid out by hand.
        relayout();
        updateGeometry();
    }
    return QWidget::event(event);
}

void VKLToolbar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // No updateGeometry() here: the size hints do not depend on the strip's width.
    relayout();
}

// --- Context menu ----------------------------------------------------------------------------

QMenu* VKLToolbar::makeContextMenu()
{
    auto* menu = new QMenu;
    QAction* small = menu->addAction(tr("Use Small Size"));
    small->setCheckable(true);
    // Set before the connection is made, so that opening the menu does not write the shared size.
    small->setChecked(m_small);
    // Writes the shared size, not this strip's own; the strip takes it up through
    // arrangementChanged().
    connect(small, &QAction::toggled, small, [](bool on) { arrangement::setSmallSize(on); });
    menu->addSeparator();
    connect(menu->addAction(tr("Customize Toolbar…")), &QAction::triggered, this,
            [this] { VKLToolbarCustomizeDialog::showFor(window()); });
    return menu;
}

void VKLToolbar::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = makeContextMenu();
    // The menu has no parent, so it must delete itself on closing; popup() returns at once and the
    // local pointer is gone.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}
