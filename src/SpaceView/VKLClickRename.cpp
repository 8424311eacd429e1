/*
 * Keeps one waiting callback and the single-shot timer that runs it.
 */
#include "VKLClickRename.h"

#include <QGuiApplication>
#include <QStyleHints>
#include <algorithm>
#include <utility>

namespace {
constexpr int shortestDelayMs = 800;
} // namespace

VKLClickRename::VKLClickRename(QObject* parent)
    : QObject(parent)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        // Emptied before the call, so a callback that calls start() does not lose the new one.
        const std::function<void()> open = std::exchange(m_open, nullptr);
        if (open)
            open();
    });
}

int VKLClickRename::delayMs()
{
    const int doubleClick = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    // An interval of 300 ms gives 800, one of 500 gives 1000.
    return std::max(shortestDelayMs, 2 * doubleClick);
}

void VKLClickRename::start(std::function<void()> open)
{
    m_open = std::move(open);
    m_timer.start(delayMs());
}

void VKLClickRename::cancel()
{
    m_timer.stop();
    m_open = nullptr;
}
