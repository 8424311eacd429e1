#pragma once

// What the benchmarks of workspace windows share; they link the widgets.

#include "BenchSupport.h"
#include "Model/VKLEntryLoader.h"
#include "Model/VKLFileEntry.h"
#include "SpaceView/VKLSpaceListModel.h"
#include "UI/SpaceView/VKLSpaceListView.h"
#include "UI/SpaceView/VKLSpaceSquareView.h"
#include "UI/Workspace/VKLTarnixViewController.h"
#include "UI/Workspace/VKLTarnixWindowController.h"

#include <QEvent>
#include <QObject>
#include <QSize>
#include <QWidget>
#include <algorithm>
#include <memory>

namespace bench {

// Notes the first paint of any widget it watches (installed on the application).
class PaintWatch : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && qobject_cast<QWidget*>(watched))
            painted = true;
        return QObject::eventFilter(watched, event);
    }
    bool painted = false;
};

// Every pane of the window shows a list holding `rows` rows.
inline bool panesLoaded(VKLTarnixWindowController& window, int rows)
{
    const auto& panes = window.viewController()->squares();
    return std::all_of(panes.begin(), panes.end(), [rows](VKLSpaceSquareView* pane) {
        auto* list = dynamic_cast<VKLSpaceListView*>(pane->contentView());
        return list && list->model()->rowCount() == rows;
    });
}

// Opens `folder`, sorted by name, in a list view as a pane does, once the entry loader has
// put its `rows` rows in place; answers the folder's entry (the view holds it too).
inline VKLFileEntryPtr openFolderInList(VKLSpaceListView& view, const QString& folder, int rows)
{
    const VKLFileEntryPtr root = VKLFileEntry::make(folder, nullptr, false, false, true);
    root->sortChildren(VKLSpaceViewColumnId::name, true, false);
    VKLEntryLoader loader;
    bool loaded = false;
    loader.loadChildren(root, false, [&](bool) {
        view.setRoot(root, false);
        loaded = true;
    });
    waitUntil([&] { return loaded && view.model()->rowCount() == rows; });
    return root;
}

// A list view shown on `folder` (see openFolderInList); the caller keeps the view (and with
// it the entries).
inline std::unique_ptr<VKLSpaceListView> showFolderInList(const QString& folder, int rows,
                                                          QSize size = QSize(900, 700))
{
    auto view = std::make_unique<VKLSpaceListView>();
    view->resize(size);
    view->show();
    openFolderInList(*view, folder, rows);
    return view;
}

} // namespace bench
