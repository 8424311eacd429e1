#include "VKLSpaceContent.h"

#include "SpaceView/VKLSpaceViewDelegate.h"

#include <QObject>

VKLSpaceContent::VKLSpaceContent()
    : m_context(std::make_unique<QObject>())
{}

VKLSpaceContent::~VKLSpaceContent() = default;

QObject* VKLSpaceContent::context() const
{
    return m_context.get();
}

std::optional<QString> VKLSpaceContent::presentedItemPath() const
{
    if (!m_root)
        return std::nullopt;
    return m_root->path();
}

VKLFileEntryPtr VKLSpaceContent::displayedFolder() const
{
    return m_root;
}

std::vector<VKLFileEntryPtr> VKLSpaceContent::selectedItems() const
{
    return m_selectedItems;
}

void VKLSpaceContent::setSelectedItems(const std::vector<VKLFileEntryPtr>& entries)
{
    m_selectedItems = entries;
    selectEntries(true);
}

std::optional<QStringList> VKLSpaceContent::expandedPaths() const
{
    return m_expandedPaths;
}

void VKLSpaceContent::setExpandedPaths(const std::optional<QStringList>& paths)
{
    m_expandedPaths = paths;
}

std::optional<QStringList> VKLSpaceContent::visibleColumns() const
{
    return m_visibleColumns;
}

void VKLSpaceContent::setVisibleColumns(const std::optional<QStringList>& columns)
{
    m_visibleColumns = columns;
}

std::optional<QHash<QString, double>> VKLSpaceContent::columnWidths() const
{
    if (m_columnWidths && m_columnWidths->isEmpty())
        return std::nullopt;
    return m_columnWidths;
}

void VKLSpaceContent::setColumnWidths(const std::optional<QHash<QString, double>>& widths)
{
    m_columnWidths = widths;
}

bool VKLSpaceContent::reveal(const VKLFileEntryPtr&)
{
    return false;
}

int VKLSpaceContent::lod() const
{
    return m_lod;
}

void VKLSpaceContent::setLod(int lod)
{
    m_lod = lod;
}

void VKLSpaceContent::focus() {}

void VKLSpaceContent::setRoot(const VKLFileEntryPtr& entry, bool)
{
    setEditingFilename(false);
    setDragging(false);
    detach();
    if (entry)
        m_root = entry;
    m_spaceStatus = m_root ? VKLSpaceStatus::normal : VKLSpaceStatus::empty;
    if (m_delegate)
        m_delegate->showPrepareError(m_spaceStatus);
    setSelectedItems({});
}

void VKLSpaceContent::attach() {}

void VKLSpaceContent::detach() {}

void VKLSpaceContent::beginRename(const VKLFileEntryPtr&) {}

void VKLSpaceContent::makeTableFirstResponder() {}

void VKLSpaceContent::reloadUnlessBusy() {}

std::optional<QStringList> VKLSpaceContent::restorablePaths() const
{
    return std::nullopt;
}

void VKLSpaceContent::setRestorablePaths(const std::optional<QStringList>&) {}

void VKLSpaceContent::activate() {}

void VKLSpaceContent::reloadEntries()
{
    dirtyData = false;
}

void VKLSpaceContent::selectEntries(bool)
{
    if (m_delegate)
        m_delegate->updateTouchBarItems();
}

void VKLSpaceContent::setEditingFilename(bool editing)
{
    m_editingFilename = editing;
    if (!m_editingFilename && !m_dragging && dirtyData)
        reloadEntries();
}

void VKLSpaceContent::setDragging(bool dragging)
{
    m_dragging = dragging;
    if (!m_editingFilename && !m_dragging && dirtyData)
        reloadEntries();
}

void VKLSpaceContent::refreshIfNeeded() {}

void VKLSpaceContent::settingsShowItemBriefInfoChanged() {}

void VKLSpaceContent::settingsCalculateAllSizesChanged() {}

void VKLSpaceContent::settingsSpaceviewColumnsChanged() {}

void VKLSpaceContent::settingsSpaceViewColumnsExtraInfoTypeChanged() {}

void VKLSpaceContent::reloadData()
{
    if (m_editingFilename || m_dragging)
        dirtyData = true;
    else
        reloadEntries();
}

VKLFileEntryPtr VKLSpaceContent::pasteTargetFolder() const
{
    return targetFolder();
}

VKLFileEntryPtr VKLSpaceContent::targetFolder() const
{
    return m_root;
}

VKLFileEntryPtr VKLSpaceContent::currentFolder() const
{
    return m_root;
}

void VKLSpaceContent::changeSort(VKLSpaceViewColumnId) {}

void VKLSpaceContent::deselectAll()
{
    VKLSpaceContent::focusAndClearSelection();
}

void VKLSpaceContent::focusAndClearSelection()
{
    makeTableFirstResponder();
    setSelectedItems({});
}

void VKLSpaceContent::moveToTrash(const std::vector<VKLFileEntryPtr>&) {}

void VKLSpaceContent::deselect(const QString&) {}

void VKLSpaceContent::refreshEntries(const std::vector<VKLFileEntryPtr>&) {}

void VKLSpaceContent::insertEntries(const std::vector<int>&, const VKLFileEntryPtr&) {}

void VKLSpaceContent::insertNewEntries(const std::vector<VKLFileEntryPtr>&) {}

void VKLSpaceContent::removeEntries(const std::vector<int>&, const VKLFileEntryPtr&) {}

void VKLSpaceContent::applyRemovals(const VKLFileEntryRemovals&) {}

void VKLSpaceContent::refreshFolderInfo(const QString&) {}

bool VKLSpaceContent::bottomStatusVisible() const
{
    return m_bottomStatusVisible;
}

void VKLSpaceContent::setBottomStatusVisible(bool visible)
{
    m_bottomStatusVisible = visible;
}

void VKLSpaceContent::refreshStatusBar() {}

QString VKLSpaceContent::statusText() const
{
    return {};
}

void VKLSpaceContent::appendNodeOperations(const std::vector<VKLNodeOperation>&) {}

void VKLSpaceContent::scheduleNodeOperations() {}

void VKLSpaceContent::applyNodeOperations(const QSet<QString>&, const QSet<QString>&, bool) {}

void VKLSpaceContent::removeEntryForPath(const QString&) {}

void VKLSpaceContent::refreshEntryIfExists(const VKLFileEntryPtr&) {}

void VKLSpaceContent::beginRenameAfterOperation(
    const VKLFileEntryPtr& entry, const VKLFileEntryPtr&,
    const std::function<void(VKLFileEntryPtr)>& completion)
{
    if (completion)
        completion(entry);
}
