#include "GuiThreadPainting.h"

#include <QByteArray>
#include <atomic>

#ifdef TARNIX_MAIN_THREAD_PAINTING
#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>
#include <dlfcn.h>
#endif

namespace platform {

namespace {

std::atomic<bool> g_kept{false};

} // namespace

void keepGuiThreadPaintingOnItsThread()
{
    if (!guiThreadPaintingBuiltIn() || qgetenv("TARNIX_MAIN_THREAD_PAINTING") == "0")
        return;
    g_kept.store(true, std::memory_order_relaxed);
}

bool guiThreadPaintingKept()
{
    return g_kept.load(std::memory_order_relaxed);
}

bool guiThreadPaintingBuiltIn()
{
#ifdef TARNIX_MAIN_THREAD_PAINTING
    return true;
#else
    return false;
#endif
}

} // namespace platform

#ifdef TARNIX_MAIN_THREAD_PAINTING

namespace {

using ContainsFunction = bool (*)(const QThreadPool*, const QThread*);

// Qt Core's own definition, the next one after this program's in the lookup order.
ContainsFunction qtContains()
{
    static const auto function = reinterpret_cast<ContainsFunction>(
        dlsym(RTLD_NEXT, "_ZNK11QThreadPool8containsEPK7QThread"));
    return function;
}

bool isMainThread(const QThread* thread)
{
    const QCoreApplication* application = QCoreApplication::instance();
    return application && thread == application->thread();
}

} // namespace

// Defined here, this program's definition is the one Qt Gui calls (Qt Core's own calls do not
// go through the dynamic symbol table). Qt Gui asks the pool it splits painting for (the
// global one, before Qt 6.6) only to decide whether to split, passing the thread that paints;
// no pool ever holds the main thread, so every other answer stays Qt's.
bool QThreadPool::contains(const QThread* thread) const
{
    if (platform::guiThreadPaintingKept() && isMainThread(thread) &&
        this == QThreadPool::globalInstance())
        return true;
    const auto qt = qtContains();
    return qt && qt(this, thread);
}

#endif
