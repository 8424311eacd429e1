/*
 * Gives the free space for a folder from the last background measurement while asking for a new
 * one. A measurement uses the installed function if there is one, else the available capacity of
 * the path. That function is shared by all instances, and the mutex lets workers read it while
 * another thread replaces it.
 */
#include "VKLSpaceFreeSpace.h"

#include "Extension/FileFacts.h"
#include "Model/VKLBackgroundAnswers.h"

#include <QUrl>
#include <mutex>

namespace {

std::mutex freeSpaceMeasureMutex;

VKLSpaceFreeSpace::Measure& installedFreeSpaceMeasure()
{
    static VKLSpaceFreeSpace::Measure measure;
    return measure;
}

} // namespace

void VKLSpaceFreeSpace::setMeasure(Measure measure)
{
    std::lock_guard lock(freeSpaceMeasureMutex);
    installedFreeSpaceMeasure() = std::move(measure);
}

VKLSpaceFreeSpace::Measure VKLSpaceFreeSpace::measure()
{
    std::lock_guard lock(freeSpaceMeasureMutex);
    return installedFreeSpaceMeasure();
}

VKLSpaceFreeSpace::VKLSpaceFreeSpace(std::function<void()> changed)
    : m_answers(std::make_unique<VKLBackgroundAnswers<qint64>>(
          [](const QString& path) {
              // measure() returns a copy, so the lock is not held during a measurement that may
              // hang.
              const Measure installed = measure();
              return installed ? installed(path) : availableCapacity(QUrl::fromLocalFile(path));
          },
          std::move(changed)))
{}

VKLSpaceFreeSpace::~VKLSpaceFreeSpace() = default;

std::optional<qint64> VKLSpaceFreeSpace::of(const QString& folder)
{
    m_answers->refresh({folder});
    return m_answers->answer(folder);
}
