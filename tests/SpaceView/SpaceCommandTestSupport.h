#pragma once

// The fixture of the content-view command tests: a folder "r" under the temporary home shown
// by a recording content view, with the fakes of the clipboard, the alerts and the operation
// windows in place.

#include "Operations/OperationTestSupport.h"
#include "SpaceView/VKLSpaceContent.h"
#include "Support/FakeClipboard.h"
#include "Support/InstallFake.h"
#include "Support/RecordingAlertPresenter.h"

#include <QTest>

namespace tarnix::test {

// A content view without a control that remembers what the commands asked of it. Named apart
// from the other recording views of this test program: two classes of one name would share one
// set of virtual functions.
class CommandRecordingContent : public VKLSpaceContent {
public:
    void focus() override { ++focused; }
    bool reveal(const VKLFileEntryPtr& entry) override
    {
        revealed.push_back(entry);
        return revealAnswer;
    }
    void beginRename(const VKLFileEntryPtr& entry) override { renamed.push_back(entry); }
    void reloadEntries() override
    {
        ++reloads;
        VKLSpaceContent::reloadEntries();
    }
    void refreshEntries(const std::vector<VKLFileEntryPtr>& entries) override
    {
        refreshed.insert(refreshed.end(), entries.begin(), entries.end());
    }
    void applyRemovals(const VKLFileEntryRemovals&) override { ++removalBatches; }

    int focused = 0;
    int reloads = 0;
    int removalBatches = 0;
    bool revealAnswer = true;
    std::vector<VKLFileEntryPtr> revealed;
    std::vector<VKLFileEntryPtr> renamed;
    std::vector<VKLFileEntryPtr> refreshed;
};

class SpaceCommandTest : public OperationTest {
protected:
    void SetUp() override
    {
        OperationTest::SetUp();
        auto fake = std::make_unique<FakeClipboard>();
        clipboard = fake.get();
        platform::Clipboard::setGeneral(std::move(fake));
        alerts = &installFake<RecordingAlertPresenter>();
        writeFile(path("r/a.txt"), "a");
        writeFile(path("r/b.txt"), "b");
        writeFile(path("r/dest/old.txt"), "old");
        showRoot();
    }

    // Shows "r" afresh, its folders' children loaded.
    void showRoot()
    {
        rootEntry = VKLFileEntry::make(path("r"), nullptr, true, false, true);
        for (const VKLFileEntryPtr& child : rootEntry->children()) {
            if (child->isFolder())
                child->loadChildren(false);
        }
        content.setRoot(rootEntry, false);
        content.controller = presenter;
    }

    VKLFileEntryPtr entry(const QString& relative) const
    {
        return rootEntry->findEntryForPath(path(relative));
    }

    // The task started last, while it runs.
    std::shared_ptr<VKLFileOperationTask> lastTask() const
    {
        const auto tasks = VKLFileOperationManager::shared().tasks();
        return tasks->empty() ? nullptr : tasks->back();
    }

    CommandRecordingContent content;
    VKLFileEntryPtr rootEntry;
    FakeClipboard* clipboard = nullptr;
    RecordingAlertPresenter* alerts = nullptr;
};

} // namespace tarnix::test
