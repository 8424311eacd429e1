/*
 * Stands in for the pane behind a content view: requests made through the delegate interface are
 * appended to public vectors in the order they came, or merely counted, and none is carried out. A
 * test hands it to a view, drives the view, then reads the vectors.
 */
#pragma once

#include "Platform/Runtime/KeyEvent.h"
#include "SpaceView/VKLSpaceViewDelegate.h"

#include <algorithm>
#include <vector>

namespace tarnix::test {

// A pane that records what its content view asks of it and handles no key or action.
class RecordingPane : public VKLSpaceViewDelegate {
public:
    void showPrepareError(VKLSpaceStatus status) override { statuses.push_back(status); }
    void updateTouchBarItems() override { ++touchBarUpdates; }
    bool perform(VKLActionType action, const std::vector<VKLFileEntryPtr>*) override
    {
        // The answer is true whatever the action, so the caller is told it was taken; the entries
        // passed with it are not kept.
        actions.push_back(action);
        return true;
    }
    bool handleKeyDown(const platform::KeyEvent& event) override
    {
        // False tells the caller that the key is still free for others.
        keys.push_back(event);
        return false;
    }
    void open(const std::vector<VKLFileEntryPtr>& entries) override { opened.push_back(entries); }
    void showPathEntry(const VKLFileEntryPtr& entry) override { pathEntries.push_back(entry); }
    void activatePane() override { ++focusTaken; }
    void folderLoaded(const VKLFileEntryPtr& folder) override { loaded.push_back(folder); }
    bool loadedFolder(const VKLFileEntryPtr& folder) const
    {
        return std::find(loaded.begin(), loaded.end(), folder) != loaded.end();
    }

    std::vector<VKLSpaceStatus> statuses;
    int touchBarUpdates = 0;
    std::vector<VKLActionType> actions;
    std::vector<platform::KeyEvent> keys;
    std::vector<std::vector<VKLFileEntryPtr>> opened;
    std::vector<VKLFileEntryPtr> pathEntries;
    int focusTaken = 0;
    std::vector<VKLFileEntryPtr> loaded;
};

} // namespace tarnix::test
