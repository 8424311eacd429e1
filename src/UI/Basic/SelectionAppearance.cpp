/*
 * Walks the widget tree below a container and gives the progress bars it meets a dark or light
 * palette.
 */
#include "SelectionAppearance.h"

#include "Core/VKLAppearance.h"

#include <QProgressBar>
#include <QWidget>

namespace {

void applyBelow(QWidget& container, bool dark)
{
    // Direct children only, one level per call, so that the walk can stop at each progress bar.
    for (QWidget* child : container.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (auto* bar = qobject_cast<QProgressBar*>(child))
            bar->setPalette(dark ? VKLAppearance::darkPalette() : VKLAppearance::lightPalette());
        else
            applyBelow(*child, dark);
    }
}

} // namespace

void applySelectionAppearance(QWidget& container, bool selected)
{
    applyBelow(container, selected || VKLAppearance::isDark(container.palette()));
}
