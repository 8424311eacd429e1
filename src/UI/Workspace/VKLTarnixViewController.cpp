/*
 * Fills a workspace window from a stored record, switches its layouts and collects its state back
 * into a record. loadWorkspace makes the panes and hands the layout to apply, which has
 * buildLayoutViews arrange them and fillShownPanes give a folder to those shown without one. The
 * order of m_squares is the slot order, so swapping two entries and rebuilding swaps the panes on
 * screen. Divider moves arrive through the split view delegate and go on to the container for
 * snapping. Sidebar requests act on the active pane.
 */
#include "VKLTarnixViewController.h"

#include "App/VKLHotkeyManager.h"
#include "Core/VKLAnalytics.h"
#include "Core/VKLConf.h"
#include "UI/Sidebar/VKLTarnixSidebarView.h"
#include "UI/SpaceView/VKLSpaceSquareView.h"
#include "UI/SpaceView/VKLSpaceSquareViewDelegate.h"
#include "UI/SpaceView/VKLSpaceView.h"
#include "UI/Workspace/VKLTarnixContainerView.h"
#include "UI/Workspace/VKLTarnixMainView.h"
#include "Workspace/VKLWindowKeySteps.h"

#include <QApplication>
#include <QVBoxLayout>

VKLTarnixViewController::VKLTarnixViewController(QWidget* parent)
    : VKLViewController(parent)
    , m_mainSplitView(new VKLTarnixMainView(this))
    , m_sidebarView(new VKLTarnixSidebarView(m_mainSplitView))
    , m_contentView(new VKLTarnixContainerView(m_mainSplitView))
{
    // Each record sits at the index equal to its id; layoutRecord relies on that and does no
    // search.
    for (int id = 0; id < VKLTarnixData::kLayoutCount; ++id)
        m_layouts.push_back({VKLTarnixLayoutId(id), std::nullopt});
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(m_mainSplitView);
    m_mainSplitView->setSideView(m_sidebarView);
    // setSideView has just switched the sidebar on, so hiding it has to come after.
    m_mainSplitView->setSideViewShown(false);
    m_mainSplitView->setContainerView(m_contentView);
}

VKLTarnixViewController::~VKLTarnixViewController()
{
    // The panes call their delegate while they go; the window is going as well.
    for (VKLSpaceSquareView* pane : m_squares)
        pane->setSquareDelegate(nullptr);
    // The sidebar is a child widget, deleted only after this class's own part is gone; a delegate
    // call at that point would land in a destroyed object.
    m_sidebarView->setDelegate(nullptr);
}

// The panes must exist before apply, which builds the layout around m_squares. A second load
// naming the layout already shown would stop at the first test in apply and never place its new
// panes.
void VKLTarnixViewController::loadWorkspace(const QString& name, const VKLTarnixData& data,
                                            VKLSpaceSquareViewDelegate* delegate)
{
    m_squares.clear();
    const bool hidden = data.hiddenVisible.value_or(false) && VKLConf::keepHiddenVisible().value();
    for (int i = 0; i < VKLTarnixData::kPaneCount; ++i) {
        auto* pane = new VKLSpaceSquareView(std::nullopt, hidden, m_contentView);
        pane->setSquareDelegate(delegate);
        m_squares.push_back(pane);
    }
    m_name = name;
    // The saved width is not applied: the sidebar takes what the split view gives it.
    m_mainSplitView->setSideViewShown(data.sidebarWidth.value_or(0) > 0);
    m_sidebarView->setup();
    m_sidebarView->setDelegate(this);

    const qint64 raw = data.layoutId.value_or(VKLConf::defaultLayout().value());
    const VKLTarnixLayoutId id = tarnixLayoutId(raw).value_or(VKLTarnixLayoutId::layout_0);
    std::optional<std::vector<double>> factors;
    if (data.layoutFactors)
        factors = std::vector<double>(data.layoutFactors->begin(), data.layoutFactors->end());
    // This temporary is not an element of m_layouts, so apply leaves m_keptLayout empty and the
    // factors from the record stay out of the window's own layout records.
    apply(VKLTarnixLayout{id, std::move(factors)}, &data);
}

VKLTarnixData VKLTarnixViewController::collectSpaceData() const
{
    VKLTarnixData data;
    data.fullscreen = false;
    data.pinTop = false;
    if (m_name)
        data.hotkey = VKLHotkeyManager::shared().storedWorkspaceHotkey(*m_name);
    // A width of 0 stands for a hidden sidebar: loadWorkspace shows it only for a width above 0.
    data.sidebarWidth = sidebarVisible() ? double(m_sidebarView->width()) : 0.0;
    data.layoutId = m_layout ? qint64(m_layout->id) : 0;
    // An empty list, as the single-pane layout gives, is still stored; the field stays unset only
    // before the first build.
    if (const auto factors = currentFactors())
        data.layoutFactors = QList<double>(factors->begin(), factors->end());
    const VKLSpaceSquareView* active = activePane();
    data.hiddenVisible = active && active->hiddenVisible();
    for (std::size_t i = 0; i < m_squares.size() && i < data.panes.size(); ++i)
        data.panes[i] = m_squares[i]->currentSpaceData();
    return data;
}

const VKLTarnixLayout& VKLTarnixViewController::layoutRecord(VKLTarnixLayoutId id) const
{
    return m_layouts[std::size_t(id)];
}

std::optional<std::vector<double>> VKLTarnixViewController::currentFactors() const
{
    if (!m_layout)
        return std::nullopt;
    return m_contentView->currentFactors();
}

// --- Layouts ---------------------------------------------------------------------------------

void VKLTarnixViewController::apply(const VKLTarnixLayout& layout, const VKLTarnixData* data)
{
    // Only the id is compared, so the same layout with other factors changes nothing.
    if (m_layout && m_layout->id == layout.id)
        return;
    VKLAnalytics::shared().event(QString::fromLatin1(metaObject()->className()),
                                 QStringLiteral("layout-%1").arg(int(layout.id)));
    m_keptLayout.reset();
    for (std::size_t i = 0; i < m_layouts.size(); ++i) {
        // Compared by address: only a reference into m_layouts, such as layoutRecord returns, is
        // recognised. A copy with the same id counts as coming from elsewhere, and swapPanes then
        // has no record to update.
        if (&m_layouts[i] == &layout)
            m_keptLayout = i;
    }
    m_layout = layout;
    buildLayoutViews();
    // buildLayoutViews leaves the choice of active pane to its caller. It is made before
    // fillShownPanes, which takes the hidden-files state for newly filled panes from the active
    // one.
    if (!m_squares.empty())
        m_squares.front()->setIsActivated(true);
    fillShownPanes(data);
}

void VKLTarnixViewController::fillShownPanes(const VKLTarnixData* data)
{
    // The n-th present record goes to the n-th pane, whatever records are missing before it.
    std::vector<VKLSpaceData> records;
    if (data) {
        // With records only at positions 0 and 2, the second pane restores the record from
        // position 2 and the third opens the default folder.
        for (const auto& record : data->panes)
            if (record)
                records.push_back(*record);
    }
    const VKLSpaceSquareView* active = activePane();
    const bool hidden = active && active->hiddenVisible();
    for (std::size_t i = 0; i < m_squares.size(); ++i) {
        VKLSpaceSquareView* pane = m_squares[i];
        // Releasing the root here is what makes the pane count as empty, and so be filled again,
        // when a later layout shows it.
        if (!m_contentView->isShown(pane)) {
            pane->releaseRoot();
            continue;
        }
        // A pane that stays shown across a layout change keeps its folder.
        if (pane->root())
            continue;
        pane->setHiddenVisible(hidden);
        if (i < records.size())
            pane->restore(records[i]);
        else
            pane->resetToDefaults();
    }
}

void VKLTarnixViewController::buildLayoutViews()
{
    const VKLTarnixLayoutId id = m_layout->id;
    // Sent after m_layout is set but before the views are rebuilt: a directly connected receiver
    // sees the new layout() while visiblePanes() still tells of the old arrangement.
    Q_EMIT layoutBuilt(id);
    // Done before build, which gives slot i to m_squares[i], and before the loop below switches
    // the panes off.
    VKLLayouts::keepActivePaneVisible(m_squares, activeIndex(), id);
    for (VKLSpaceSquareView* pane : m_squares) {
        pane->setCanMoveDirs({});
        if (pane->viewType() != VKLSpaceViewType::none && pane->contentView() &&
            pane->contentView()->isAncestorOf(QApplication::focusWidget()))
            pane->contentView()->clearFocus();
        pane->setActivated(false);
    }
    m_contentView->build(*m_layout, std::vector<QWidget*>(m_squares.begin(), m_squares.end()),
                         this);
    for (std::size_t i = 0; i < m_squares.size(); ++i)
        m_squares[i]->setCanMoveDirs(VKLLayouts::moveDirections(id, int(i)));
    // Taken once the panes have their views, which a workspace's load gives them after the
    // layout is built: in the next turn, before the window's first paint, rather than on a
    // timer that woke the program again after the start had settled.
    QMetaObject::invokeMethod(m_mainSplitView, &VKLTarnixMainView::applyMinimumSize,
                              Qt::QueuedConnection);
}

void VKLTarnixViewController::handySplitViewDidMoveDivider(VKLHandySplitView& splitView)
{
    m_contentView->snapDividers(splitView);
}

// --- Panes -----------------------------------------------------------------------------------

std::optional<std::size_t> VKLTarnixViewController::activeIndex() const
{
    for (std::size_t i = 0; i < m_squares.size(); ++i)
        if (m_squares[i]->isActivated())
            return i;
    return std::nullopt;
}

VKLSpaceSquareView* VKLTarnixViewController::activePane() const
{
    const auto index = activeIndex();
    return index ? m_squares[*index] : nullptr;
}

std::vector<VKLSpaceSquareView*> VKLTarnixViewController::visiblePanes() const
{
    std::vector<VKLSpaceSquareView*> panes;
    for (VKLSpaceSquareView* pane : m_squares)
        if (m_contentView->isShown(pane))
            panes.push_back(pane);
    return panes;
}

// A null pane, or one that is not in m_squares, leaves every pane inactive.
void VKLTarnixViewController::activate(VKLSpaceSquareView* pane)
{
    for (VKLSpaceSquareView* each : m_squares)
        each->setIsActivated(each == pane);
}

void VKLTarnixViewController::swapPanes(VKLSpaceSquareView* a, VKLSpaceSquareView* b)
{
    if (!m_layout)
        return;
    // Measured while the old tree still stands. The rebuild below starts from m_layout, so without
    // this the dividers would jump back to the factors stored earlier.
    m_layout->factors = currentFactors();
    // The record the layout was chosen from keeps them too, for when it is chosen again.
    if (m_keptLayout)
        m_layouts[*m_keptLayout].factors = m_layout->factors;
    const auto ia = std::find(m_squares.begin(), m_squares.end(), a);
    const auto ib = std::find(m_squares.begin(), m_squares.end(), b);
    // When either pane is not found no swap is made, but the layout is still rebuilt.
    if (ia != m_squares.end() && ib != m_squares.end())
        std::iter_swap(ia, ib);
    buildLayoutViews();
    // Comes last because buildLayoutViews switches every pane off.
    activate(a);
}

// --- Sidebar ---------------------------------------------------------------------------------

bool VKLTarnixViewController::sidebarVisible() const
{
    return m_mainSplitView->hasSideView();
}

void VKLTarnixViewController::setSidebarVisible(bool visible)
{
    m_mainSplitView->setSideViewShown(visible);
}

void VKLTarnixViewController::sidebarOpenPath(const QString& path)
{
    // Without an active pane the request is dropped; the start path below is then none and
    // clearing it does nothing.
    if (VKLSpaceSquareView* pane = activePane())
        pane->go(path);
}

std::optional<QString> VKLTarnixViewController::sidebarStartPath() const
{
    const VKLSpaceSquareView* pane = activePane();
    return pane ? pane->startPath() : std::nullopt;
}

void VKLTarnixViewController::sidebarClearStartPath()
{
    if (VKLSpaceSquareView* pane = activePane())
        pane->updateStartPath(std::nullopt);
}

// --- Naming and opening ----------------------------------------------------------------------

void VKLTarnixViewController::rename(const QString& name)
{
    // Set before the signal, so receivers reading name() get the new one; collectSpaceData looks
    // up the hotkey under it as well.
    m_name = name;
    Q_EMIT renamed(name);
}

void VKLTarnixViewController::open(const QStringList& paths, bool adjustLayout)
{
    std::vector<VKLSpaceSquareView*> panes = visiblePanes();
    if (const auto id = VKLWindowKeySteps::layoutForEntries(int(paths.size()), int(panes.size()),
                                                            adjustLayout)) {
        // Passing the record itself, not a copy, lets apply remember where the layout came from.
        // The panes are listed again because the switch changes which are shown.
        apply(layoutRecord(*id));
        panes = visiblePanes();
    }
    // A single path goes to the active pane, which need not be the first.
    if (paths.size() == 1) {
        if (VKLSpaceSquareView* pane = activePane())
            pane->go(paths.front());
        return;
    }
    // The shorter list sets the end: three paths for two panes open the first two, and two paths
    // for four panes leave the last two as they are.
    for (std::size_t i = 0; i < panes.size() && i < std::size_t(paths.size()); ++i)
        panes[i]->go(paths[qsizetype(i)]);
}
