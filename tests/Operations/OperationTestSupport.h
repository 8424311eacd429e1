#pragma once

// The fixture of the operation tests: a temporary home, the recording message sink and conflict
// presenter, helpers that start tasks and wait for them, and a gate that holds a worker at a
// chosen file-system step until the test lets it go.

#include "Operations/VKLFileOperationItem.h"
#include "Operations/VKLFileOperationItemCopier.h"
#include "Operations/VKLFileOperationManager.h"
#include "Operations/VKLFileOperationSignals.h"
#include "Platform/FileTestHelpers.h"
#include "Platform/Files/FileSystem.h"
#include "Support/RecordingConflictPresenter.h"
#include "Support/RecordingMessageSink.h"
#include "Support/TarnixTest.h"
#include "Support/WorkerGate.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <atomic>
#include <condition_variable>
#include <mutex>

namespace tarnix::test {

using Items = VKLFileOperationTask::Items;

inline std::shared_ptr<VKLFileOperationItem> makeItem(VKLFileOperation action, const QString& from,
                                                      std::optional<QString> to = std::nullopt)
{
    return std::make_shared<VKLFileOperationItem>(action, from, std::move(to));
}

// Holds the worker that reaches a matching step (its `occurrence`th time) until open() is
// called. Writing a file counts as a step too when the preparation makes an empty one.
class Gate {
public:
    // `faults` answers the other steps, as a fault hook would.
    void hold(platform::FileSystem::Step step, const QString& pathSuffix, int occurrence = 1,
              platform::FileSystem::FaultHook faults = {})
    {
        platform::FileSystem::shared().setFaultHook(
            [this, step, pathSuffix, occurrence, faults](platform::FileSystem::Step reached,
                                                         const QString& path) {
                if (reached == step && path.endsWith(pathSuffix) && ++m_matches == occurrence)
                    m_gate.block();
                return faults ? faults(reached, path) : 0;
            });
    }
    bool waitUntilReached() const { return m_gate.waitUntilReached(); }
    void open() { m_gate.open(); }

private:
    std::atomic<int> m_matches{0};
    WorkerGate m_gate;
};

class OperationTest : public TarnixTest {
protected:
    void SetUp() override
    {
        TarnixTest::SetUp();
        sink = std::make_shared<RecordingMessageSink>();
        presenter = std::make_shared<RecordingConflictPresenter>();
        VKLFileOperationManager::shared().setMessageSink(sink);
    }

    void TearDown() override
    {
        gate.open();
        presenter->requests.clear();
        EXPECT_TRUE(waitForTasks());
        platform::FileSystem::shared().setFaultHook({});
        VKLFileOperationItemCopier::setClockForTesting({});
        TarnixTest::TearDown();
    }

    std::shared_ptr<VKLFileOperationTask> start(Items items, bool undoable = true,
                                                VKLSoundEffect sound = VKLSoundEffect::silence)
    {
        return VKLFileOperationManager::shared().addTask(std::move(items), sound, undoable,
                                                         presenter);
    }

    // Until every task has ended and what they queued on the main thread has been delivered.
    bool waitForTasks()
    {
        const bool ended = QTest::qWaitFor(
            [] { return VKLFileOperationManager::shared().tasks()->empty(); }, 20000);
        QCoreApplication::processEvents();
        return ended;
    }

    bool waitForQuestion(size_t count = 1)
    {
        return QTest::qWaitFor([&] { return presenter->requests.size() >= count; }, 10000);
    }

    // Runs a task to its end.
    std::shared_ptr<VKLFileOperationTask> run(Items items, bool undoable = true)
    {
        auto task = start(std::move(items), undoable);
        EXPECT_TRUE(waitForTasks());
        return task;
    }

    std::shared_ptr<RecordingMessageSink> sink;
    std::shared_ptr<RecordingConflictPresenter> presenter;
    Gate gate;
};

// What the operations announced while it lives, in order: "started" for a task's start,
// "finished <target>" for an item's end, "ended" for a task's end.
class OperationLog : public QObject {
public:
    OperationLog()
    {
        const VKLFileOperationSignals* operations = &VKLFileOperationSignals::shared();
        connect(operations, &VKLFileOperationSignals::taskStarted, this,
                [this] { events.append(QStringLiteral("started")); });
        connect(operations, &VKLFileOperationSignals::itemFinished, this,
                [this](const QString&, const QString& target) {
                    events.append(QStringLiteral("finished ") + target);
                });
        connect(operations, &VKLFileOperationSignals::taskFinished, this,
                [this] { events.append(QStringLiteral("ended")); });
    }
    QStringList events;
};

} // namespace tarnix::test
