#pragma once

// What the benchmarks of workspace windows share; they link the widgets.

#include "SpaceView/VKLSpaceListModel.h"
#include "UI/SpaceView/VKLSpaceListView.h"
#include "UI/SpaceView/VKLSpaceSquareView.h"
#include "UI/VKLTarnixViewController.h"
#include "UI/VKLTarnixWindowController.h"

#include <QEvent>
#include <QObject>
#include <QWidget>
#include <algorithm>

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

} // namespace bench
