#include "VKLQuitGuard.h"

#include "Core/VKLNotificationNames.h"
#include "Operations/VKLFileOperationManager.h"
#include "Platform/Desktop/AlertPresenter.h"

#include <QPointer>
#include <utility>

VKLQuitGuard::VKLQuitGuard(std::function<void()> quit, QObject* parent)
    : QObject(parent)
    , m_quit(std::move(quit))
{
    m_limit.setSingleShot(true);
    m_limit.setInterval(stopLimitMs);
    connect(&m_limit, &QTimer::timeout, this, [this] { quitLater(); });
    m_finished = platform::NotificationCenter::defaultCenter().observe(
        VKLNotificationName::zu_file_finished, [this](const platform::Notification& note) {
            // Only a task's end comes without user info.
            if (note.userInfo.isEmpty())
                taskEnded();
        });
}

VKLQuitGuard::~VKLQuitGuard() = default;

int VKLQuitGuard::runningOperations()
{
    return int(VKLFileOperationManager::shared().tasks()->size());
}

void VKLQuitGuard::requestQuit()
{
    if (m_asking || m_stopping)
        return;
    const int running = runningOperations();
    if (running == 0)
        return quitLater();
    m_asking = true;
    platform::AlertQuestion question;
    question.style = platform::AlertStyle::Warning;
    question.text = running == 1 ? tr("Stop 1 operation and quit?")
                                 : tr("Stop %1 operations and quit?").arg(running);
    question.informativeText =
        tr("What the stopped operations have written so far is removed; the originals stay.");
    question.acceptTitle = tr("&Stop and Quit");
    question.rejectTitle = tr("Cancel");
    question.rejectIsDefault = true;
    platform::AlertPresenter::shared().ask(question, [self = QPointer(this)](bool accepted) {
        if (!self || !self->m_asking)
            return;
        self->m_asking = false;
        if (accepted)
            self->stopAndQuit();
    });
}

void VKLQuitGuard::quitNow()
{
    m_asking = false;
    stopAndQuit();
}

void VKLQuitGuard::quitWhenIdle(std::function<bool()> stillWanted)
{
    m_idleWanted = std::move(stillWanted);
    taskEnded();
}

void VKLQuitGuard::stopAndQuit()
{
    if (m_stopping)
        return;
    m_stopping = true;
    if (runningOperations() == 0)
        return quitLater();
    m_limit.start();
    VKLFileOperationManager::shared().stopAll();
    taskEnded();
}

void VKLQuitGuard::taskEnded()
{
    if (runningOperations() > 0)
        return;
    if (m_stopping) {
        quitLater();
    } else if (m_idleWanted) {
        const auto wanted = std::exchange(m_idleWanted, {});
        if (wanted())
            quitLater();
    }
}

// The end of a task is told from deep inside it; the loop ends on a later turn.
void VKLQuitGuard::quitLater()
{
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
