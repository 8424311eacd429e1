/*
 * Builds a pane's content views on demand and hands out the same one for a type from then on.
 * obtain asks find first, so the set-up runs once per type; a new view gets the pane as delegate
 * and the shared conflict presenter, and is entered in the map last. The map holds plain pointers
 * that the destructor does not delete, since the views belong to the pane as its children.
 */
#include "VKLSpaceSquareContentViews.h"

#include "UI/Operations/VKLConflictDialogPresenter.h"
#include "UI/SpaceView/VKLSpaceColumnsView.h"
#include "UI/SpaceView/VKLSpaceIconsView.h"
#include "UI/SpaceView/VKLSpaceListView.h"
#include "UI/SpaceView/VKLSpaceSquareView.h"

using Type = VKLSpaceViewType;

VKLSpaceSquareContentViews::VKLSpaceSquareContentViews(VKLSpaceSquareView& pane)
    : m_pane(pane)
    , m_conflicts(std::make_shared<VKLConflictDialogPresenter>(&pane))
{}

// The views are the pane's children and outlive this by a moment.
VKLSpaceSquareContentViews::~VKLSpaceSquareContentViews()
{
    for (auto& [type, view] : m_views)
        view->setDelegate(nullptr);
}

VKLSpaceView* VKLSpaceSquareContentViews::find(VKLSpaceViewType type) const
{
    const auto it = m_views.find(type);
    return it == m_views.end() ? nullptr : it->second;
}

VKLSpaceView& VKLSpaceSquareContentViews::obtain(VKLSpaceViewType type)
{
    if (VKLSpaceView* view = find(type))
        return *view;
    VKLSpaceView* view = nullptr;
    if (type == Type::icons) {
        auto* icons = new VKLSpaceIconsView(&m_pane);
        icons->setupCollection(&m_pane);
        view = icons;
    } else if (type == Type::columns) {
        view = new VKLSpaceColumnsView(&m_pane);
        view->setDelegate(&m_pane);
        // A new column view starts its drain cycle as the others do when set up.
        view->refreshIfNeeded();
    } else {
        // Every type other than icons and columns ends up here, so a new view type would get a
        // list until it has its own branch.
        auto* list = new VKLSpaceListView(&m_pane);
        list->setupOutline(&m_pane);
        view = list;
    }
    view->controller = m_conflicts;
    view->hide();
    m_views[type] = view;
    return *view;
}
