#include "GuiThreadPainting.h"

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>
#include <atomic>
#include <dlfcn.h>

namespace platform {

namespace {

std::atomic<bool> g_kept{false};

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

void keepGuiThreadPaintingOnItsThread()
{
    g_kept.store(true, std::memory_order_relaxed);
}

bool guiThreadPaintingKept()
{
    return g_kept.load(std::memory_order_relaxed);
}

} // namespace platform

// Defined here, this program's definition is the one Qt Gui calls (Qt Core's own calls do not
// go through the dynamic symbol table). Qt Gui asks only to decide whether to split its
// painting work, passing the thread that paints; no pool ever holds the main thread, so the
// truthful answer for it is always no.
bool QThreadPool::contains(const QThread* thread) const
{
    if (platform::guiThreadPaintingKept() && platform::isMainThread(thread))
        return true;
    const auto qt = platform::qtContains();
    return qt && qt(this, thread);
}
