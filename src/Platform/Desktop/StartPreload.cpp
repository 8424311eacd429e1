#include "StartPreload.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QPluginLoader>
#include <fontconfig/fontconfig.h>
#include <mutex>

namespace platform {

namespace {

// Our icons and the desktop's symbolic ones are SVG; the first one made loads Qt's engine for
// them. Loaded here first, the main thread finds it in place. Where it is missing, nothing
// happens here and the icons fall back as they would anyway.
void loadSvgIconEngine()
{
    QPluginLoader(QLibraryInfo::path(QLibraryInfo::PluginsPath) +
                  QStringLiteral("/iconengines/libqsvgicon.so"))
        .load();
}

// The running start's font configuration, while one runs.
std::mutex configurationMutex;
std::shared_future<void> configuration;

} // namespace

StartPreload::StartPreload()
{
    {
        std::lock_guard lock(configurationMutex);
        configuration = m_configured.get_future().share();
    }
    m_thread = std::thread(&StartPreload::run, this, m_started.get_future());
}

StartPreload::~StartPreload()
{
    wait();
}

void StartPreload::awaitFontConfiguration()
{
    std::shared_future<void> configured;
    {
        std::lock_guard lock(configurationMutex);
        configured = configuration;
    }
    if (configured.valid())
        configured.wait();
}

void StartPreload::applicationStarted()
{
    if (m_told)
        return;
    m_told = true;
    m_started.set_value(true);
}

void StartPreload::wait()
{
    if (!m_told) {
        m_told = true;
        m_started.set_value(false);
    }
    if (m_thread.joinable())
        m_thread.join();
    std::lock_guard lock(configurationMutex);
    configuration = {};
}

void StartPreload::run(std::future<bool> started)
{
    FcInit();
    m_configured.set_value();
    if (!started.get())
        return;
    loadSvgIconEngine();
    QFontDatabase::families();
    // The window's first measured text asks fontconfig for the fallbacks of the application's
    // font, sorting every installed font; Qt keeps that answer for all threads, so it is asked
    // here first. The font engine this makes is this thread's own and goes with it.
    QFontMetrics(QGuiApplication::font()).horizontalAdvance(QStringLiteral("Tarnix"));
}

} // namespace platform
