#include "VKLArchiveJobs.h"

#include "Core/FileManagerNotify.h"
#include "Core/VKLRunningWork.h"
#include "Platform/Files/FileError.h"
#include "Platform/Files/FilePath.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Runtime/MainThread.h"
#include "Platform/Runtime/SharedInstance.h"

#include <QCoreApplication>
#include <QPointer>

namespace {

// Archives are written to disk: two at once keep a disk busy, more only make them seek.
constexpr int kArchivesAtOnce = 2;

} // namespace

VKLArchiveJobs& VKLArchiveJobs::shared()
{
    static platform::SharedInstance<VKLArchiveJobs> instance;
    return instance.get();
}

VKLArchiveJobs::VKLArchiveJobs()
    : m_pool(QStringLiteral("tarnix.zip"), kArchivesAtOnce)
{}

VKLArchiveJobs::~VKLArchiveJobs()
{
    shutDown();
}

void VKLArchiveJobs::start(std::shared_ptr<VKLZipArchiver> archiver, const QString& archivePath,
                           const QObject* context, Collected collected, Ended ended)
{
    const QString title = QCoreApplication::translate("VKLFileArchive", "Compressing “%1”...")
                              .arg(platform::nameOfPath(archivePath));
    const VKLRunningWork::Id id =
        VKLRunningWork::shared().add(title, [archiver] { archiver->stop(); });
    {
        std::lock_guard lock(m_running->mutex);
        m_running->archivers.push_back(archiver);
    }
    const QPointer<const QObject> guard(context);
    m_pool.run([running = std::weak_ptr<Running>(m_running), archiver, archivePath, guard, id,
                collected = std::move(collected), ended = std::move(ended)] {
        const auto result = archiver->run(archivePath, [&](const VKLZipArchiver::Collected& facts) {
            platform::runOnMainThread([guard, collected, facts] {
                if (guard && collected)
                    collected(facts);
            });
        });
        platform::runOnMainThread([running, archiver, archivePath, guard, id, ended, result] {
            if (const auto list = running.lock()) {
                std::lock_guard lock(list->mutex);
                std::erase(list->archivers, archiver);
            }
            if (guard) {
                if (ended)
                    ended(result);
            } else if (result.outcome == VKLZipArchiver::Outcome::written &&
                       archiver->isStopped()) {
                // Stopped after the last entry with nobody left to take the end: it goes here.
                try {
                    removeItemAndNotify(platform::FileSystem::shared(), archivePath);
                } catch (const platform::FileError&) {
                }
            }
            // Last: what the end started (the originals moved to the Trash) is listed by then,
            // so quitting never sees a moment with nothing running.
            VKLRunningWork::shared().remove(id);
        });
    });
}

void VKLArchiveJobs::shutDown()
{
    {
        std::lock_guard lock(m_running->mutex);
        for (const auto& archiver : m_running->archivers)
            archiver->stop();
    }
    m_pool.join();
}
