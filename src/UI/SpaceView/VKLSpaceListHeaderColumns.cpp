/*
 * Keeps a column header and the list view's stored column choice in step, in both directions.
 * setup() and applyWidths() read visibleColumns() and columnWidths() from the view and push them
 * onto the header, and both end in fitNameColumn(), which shares out the view's width. The menu
 * commands, sectionMoved() and sectionResized() go the other way and store the result in the view.
 * m_applying ties the two together: while it is set, the header's move and resize reports are
 * dropped, so a layout made here is not stored as a choice.
 */
#include "VKLSpaceListHeaderColumns.h"

#include "SpaceView/VKLSpaceListColumns.h"
#include "SpaceView/VKLSpaceListModel.h"
#include "Trash/VKLTrashEntry.h"
#include "UI/SpaceView/VKLSpaceListView.h"
#include "UI/Vocabulary/VKLContextMenuMaker.h"

#include <QHeaderView>
#include <QMenu>

VKLSpaceListHeaderColumns::VKLSpaceListHeaderColumns(VKLSpaceListView& view, QHeaderView& header)
    : m_view(view)
    , m_header(header)
{}

void VKLSpaceListHeaderColumns::setup()
{
    m_applying = true;
    QHeaderView* header = &m_header;
    const bool trash = dynamic_cast<const VKLTrashEntry*>(m_view.root().get()) != nullptr;
    const auto shown = trash ? VKLSpaceListColumns::trashColumns()
                             : VKLSpaceListColumns::shownColumns(m_view.visibleColumns());
    // Everything but the name starts hidden, so a column missing from the new choice disappears
    // even if the last layout showed it.
    for (int section = 1; section < m_view.model()->columnCount(); ++section)
        header->setSectionHidden(section, true);
    const auto widths = m_view.columnWidths();
    for (size_t i = 0; i < shown.size(); ++i) {
        const int section = VKLSpaceListModel::columnOf(shown[i]);
        header->setSectionHidden(section, false);
        // Filling the places from left to right keeps the finished ones in order: shown[0] goes to
        // visual place 1, shown[1] to place 2.
        header->moveSection(header->visualIndex(section), int(i) + 1);
        double width = VKLSpaceListColumns::column(shown[i])->width;
        if (widths && widths->contains(rawValue(shown[i])))
            width = widths->value(rawValue(shown[i]));
        header->resizeSection(section, int(width));
    }
    // The name returns to the far left wherever it stood; the data columns keep their order among
    // themselves.
    header->moveSection(header->visualIndex(0), 0);
    // Needs the hidden flags set above, since it shares the width among the visible sections only.
    fitNameColumn();
    if (const VKLFileEntryPtr& root = m_view.root()) {
        const int section = VKLSpaceListModel::columnOf(root->sortColumn);
        header->setSortIndicator(section,
                                 root->sortAscend ? Qt::AscendingOrder : Qt::DescendingOrder);
    }
    m_applying = false;
}

VKLMenuDescription VKLSpaceListHeaderColumns::menu()
{
    VKLMenuDescription menu;
    using Kind = VKLSpaceListColumns::MenuItem::Kind;
    for (const auto& item : VKLSpaceListColumns::menu(m_view.visibleColumns())) {
        switch (item.kind) {
        case Kind::column: {
            // The command captures this, so this object must outlive the menu; the tag is copied
            // because item ends with its loop turn.
            VKLMenuItemDescription& column =
                menu.addCommand(item.title, [this, tag = item.tag] { toggle(tag); });
            column.checkable = true;
            column.checked = item.checked;
            column.tag = item.tag;
            break;
        }
        case Kind::separator:
            menu.addSeparator();
            break;
        case Kind::restoreDefault:
            menu.addCommand(item.title, [this] { restoreDefault(); });
            break;
        case Kind::saveAsDefault:
            menu.addCommand(item.title, [this] { saveAsDefault(); });
            break;
        }
    }
    return menu;
}

QMenu* VKLSpaceListHeaderColumns::buildMenu(QWidget* parent)
{
    QMenu* menu = VKLContextMenuMaker::makeMenu(this->menu(), parent);
    QFont font = menu->font();
    font.setPointSizeF(font.pointSizeF() * 0.9);
    menu->setFont(font);
    return menu;
}

void VKLSpaceListHeaderColumns::toggle(int tag)
{
    // An empty result means the tag changes nothing, and the view is left alone.
    if (const auto list = VKLSpaceListColumns::toggled(m_view.visibleColumns(), tag))
        m_view.setVisibleColumns(*list);
}

void VKLSpaceListHeaderColumns::saveAsDefault()
{
    // A copy, so it survives the reset below that drops the list's own choice. With no own choice
    // there is nothing to save.
    const auto own = m_view.visibleColumns();
    if (!own)
        return;
    m_view.setVisibleColumns(std::nullopt);
    VKLSpaceListColumns::saveAsDefault(*own);
}

void VKLSpaceListHeaderColumns::restoreDefault()
{
    m_view.setVisibleColumns(std::nullopt);
}

// Whenever the view's width changes: a pane is made small and only later given its place in
// the window. The data columns are fitted from the widths they want (stored or first), so they
// grow back with the pane.
void VKLSpaceListHeaderColumns::fitNameColumn()
{
    QHeaderView* header = &m_header;
    const auto stored = m_view.columnWidths();
    std::vector<int> sections;
    std::vector<double> wanted;
    std::vector<double> least;
    for (int section = 1; section < header->count(); ++section) {
        if (header->isSectionHidden(section))
            continue;
        // columnIds() is indexed by logical section, so the lookup stays right after columns are
        // moved.
        const VKLSpaceViewColumnId id = VKLSpaceListModel::columnIds()[size_t(section)];
        double width = VKLSpaceListColumns::column(id) ? VKLSpaceListColumns::column(id)->width
                                                       : header->sectionSize(section);
        if (stored && stored->contains(rawValue(id)))
            width = stored->value(rawValue(id));
        sections.push_back(section);
        wanted.push_back(width);
        least.push_back(VKLSpaceListColumns::leastWidth(id, m_view.width()));
    }
    // sections, wanted and least run in parallel: fitted.data[i] is the width for sections[i].
    const auto fitted = VKLSpaceListColumns::fittedWidths(m_view.width(), wanted, least);
    // Saved and put back rather than cleared, because setup() calls this with the flag already set
    // and is not finished yet.
    const bool applying = m_applying;
    m_applying = true;
    for (size_t i = 0; i < sections.size(); ++i)
        header->resizeSection(sections[i], int(fitted.data[i]));
    header->resizeSection(0, int(fitted.name));
    m_applying = applying;
}

void VKLSpaceListHeaderColumns::applyWidths()
{
    const auto widths = m_view.columnWidths();
    if (!widths)
        return;
    m_applying = true;
    for (auto it = widths->begin(); it != widths->end(); ++it) {
        // Keys that name no known column, or one without a section, are skipped.
        const auto id = spaceViewColumnIdFromRawValue(it.key());
        const int section = id ? VKLSpaceListModel::columnOf(*id) : -1;
        if (section >= 0)
            m_header.resizeSection(section, int(it.value()));
    }
    m_applying = false;
    fitNameColumn();
}

void VKLSpaceListHeaderColumns::sectionMoved()
{
    if (m_applying)
        return;
    QHeaderView* header = &m_header;
    QStringList order;
    // Walks the places as seen on screen. With logical sections 0, 3, 2, 1 from left to right and
    // 2 hidden, the stored order is the ids of 3 and 1.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int section = header->logicalIndex(visual);
        if (section <= 0 || header->isSectionHidden(section))
            continue;
        order << rawValue(VKLSpaceListModel::columnIds()[size_t(section)]);
    }
    m_view.setVisibleColumns(order);
}

void VKLSpaceListHeaderColumns::sectionResized(int section, int newSize)
{
    // The name's width is what the others leave over, so it is never stored.
    if (m_applying || section <= 0 || m_header.isSectionHidden(section))
        return;
    // Starts from the stored widths so that resizing one column keeps the others; with none
    // stored, only this column gets an entry.
    QHash<QString, double> widths = m_view.columnWidths().value_or(QHash<QString, double>{});
    widths.insert(rawValue(VKLSpaceListModel::columnIds()[size_t(section)]), newSize);
    // Stored without a new layout: the header already shows the width.
    m_view.VKLSpaceContent::setColumnWidths(widths);
}
