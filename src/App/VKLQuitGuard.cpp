/*
 * Decides when the quit callback runs, from three entries: the user's request, a forced quit and
 * the closing of the last window. Running work is counted afresh from the file operation manager
 * and VKLRunningWork at each decision, and their signals drive workEnded and taskEnded as items
 * finish. Every route to the callback goes through quitLater, which queues it for a later turn of
 * the event loop.
 */
#include "VKLQuitGuard.h"

#include "Core/VKLRunningWork.h"
#include "Operations/VKLFileOperationManager.h"
#include "Operations/VKLFileOperationSignals.h"
#include "Platform/Desktop/AlertPresenter.h"

#include <QPointer>
#include <utility>

VKLQuitGuard::VKLQuitGuard(std::function<void()> quit, QObject* parent)
    : QObject(parent)
    , m_quit(std::move(quit))
{
    m_limit.setSingleShot(true);
    m_limit.setInterval(stopLimitMs);
    // When the limit runs out, the quit goes ahead even if some stopped work has not ended yet.
    connect(&m_limit, &QTimer::timeout, this, [this] { quitLater(); });
    connect(&VKLFileOperationSignals::shared(), &VKLFileOperationSignals::taskFinished, this,
            [this] { workEnded(); });
    connect(&VKLRunningWork::shared(), &VKLRunningWork::changed, this, [this] { workEnded(); });
}

VKLQuitGuard::~VKLQuitGuard() = default;

// Every long work the user started, each by what its row or window says.
QStringList VKLQuitGuard::runningWork()
{
    QStringList titles;
    for (const auto& task : *VKLFileOperationManager::shared().tasks())
        titles << task->title();
    return titles + VKLRunningWork::shared().titles();
}

int VKLQuitGuard::runningOperations()
{
    return int(VKLFileOperationManager::shared().tasks()->size()) +
           int(VKLRunningWork::shared().titles().size());
}

void VKLQuitGuard::requestQuit()
{
    if (m_asking || m_stopping)
        return;
    const QStringList running = runningWork();
    if (running.isEmpty())
        return quitLater();
    ask(running);
}

void VKLQuitGuard::ask(const QStringList& running)
{
    m_asking = true;
    platform::AlertQuestion question;
    question.style = platform::AlertStyle::Warning;
    question.text = running.size() == 1 ? tr("Stop 1 operation and quit?")
                                        : tr("Stop %1 operations and quit?").arg(running.size());
    question.informativeText =
        running.join(u'\n') + QStringLiteral("\n\n") +
        tr("What the stopped operations have written so far is removed; the originals stay.");
    question.acceptTitle = tr("&Stop and Quit");
    question.rejectTitle = tr("Cancel");
    question.rejectIsDefault = true;
    m_withdrawQuestion =
        platform::AlertPresenter::shared().ask(question, [self = QPointer(this)](bool accepted) {
            // The guard may be gone when the answer comes, and an answer to a question already
            // withdrawn must not count.
            if (!self || !self->m_asking)
                return;
            self->m_asking = false;
            self->m_withdrawQuestion = {};
            if (accepted)
                self->stopAndQuit();
        });
}

void VKLQuitGuard::quitNow()
{
    // Cleared before withdrawing, so an answer delivered by the withdrawal itself is ignored by
    // the callback in ask.
    m_asking = false;
    if (const auto withdraw = std::exchange(m_withdrawQuestion, {}))
        withdraw();
    stopAndQuit();
}

// Nothing is left to stop: a question still shown is moot, and the quit it held goes on.
void VKLQuitGuard::workEnded()
{
    if (m_asking && runningOperations() == 0) {
        m_asking = false;
        if (const auto withdraw = std::exchange(m_withdrawQuestion, {}))
            withdraw();
        return quitLater();
    }
    taskEnded();
}

void VKLQuitGuard::quitWhenIdle(std::function<bool()> stillWanted)
{
    // A later call replaces the earlier condition. The check below runs at once because there may
    // be no work whose end would trigger it.
    m_idleWanted = std::move(stillWanted);
    taskEnded();
}

void VKLQuitGuard::stopAndQuit()
{
    if (m_stopping)
        return;
    // Set before stopAll, so work that ends during that call makes taskEnded quit without
    // consulting m_idleWanted.
    m_stopping = true;
    if (runningOperations() == 0)
        return quitLater();
    m_limit.start();
    VKLFileOperationManager::shared().stopAll();
    VKLRunningWork::shared().stopAll();
    taskEnded();
}

void VKLQuitGuard::taskEnded()
{
    if (runningOperations() > 0)
        return;
    if (m_stopping) {
        quitLater();
    } else if (m_idleWanted) {
        // Taken out before the call, so the condition is asked once; if it says no, the wish is
        // dropped until quitWhenIdle is called again.
        const auto wanted = std::exchange(m_idleWanted, {});
        if (wanted())
            quitLater();
    }
}

// The end of a task is told from deep inside it; the loop ends on a later turn.
void VKLQuitGuard::quitLater()
{
    // Several endings in one turn still lead to a single quit call.
    if (m_quitQueued)
        return;
    m_quitQueued = true;
    m_limit.stop();
    QTimer::singleShot(0, this, [this] {
        m_quitQueued = false;
        m_quit();
        // A quit a window refused may be asked for again.
        m_stopping = false;
    });
}
