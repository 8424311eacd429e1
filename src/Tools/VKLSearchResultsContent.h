#pragma once

#include "SpaceView/VKLSpaceContent.h"

#include <QStringList>
#include <functional>

// The search window's selected results as the content view's menu pieces and the preview
// panel's source see a view: its selection is made from the selected paths whenever it is
// asked for, so it never falls behind the window's list. It shows no folder. Main thread.
class VKLSearchResultsContent : public VKLSpaceContent {
public:
    explicit VKLSearchResultsContent(std::function<QStringList()> selectedPaths);

    std::vector<VKLFileEntryPtr> selectedItems() const override;

private:
    std::function<QStringList()> m_selectedPaths;
};
