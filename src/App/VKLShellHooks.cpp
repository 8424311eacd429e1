/*
 * Forwards shell commands to whatever callbacks are installed in one process-wide object. Three of
 * them share a helper that logs a missing callback by name, while quitting falls back to Qt's own
 * quit, so the program can still end.
 */
#include "VKLShellHooks.h"

#include "Platform/Runtime/Logging.h"

#include <QCoreApplication>

namespace {

void run(const std::function<void()>& hook, const char* name)
{
    if (hook)
        hook();
    else
        qCInfo(lcApp) << name << "is not available yet";
}

} // namespace

VKLShellHooks& VKLShellHooks::shared()
{
    static VKLShellHooks hooks;
    return hooks;
}

void VKLShellHooks::runCheckUpdateAndRequestReview() const
{
    run(checkUpdateAndRequestReview, "The update check");
}

void VKLShellHooks::runUpdateActivationPolicy() const
{
    run(updateActivationPolicy, "The activation policy");
}

void VKLShellHooks::runShowFeedbackWindow() const
{
    run(showFeedbackWindow, "The feedback window");
}

void VKLShellHooks::runQuit() const
{
    if (quit)
        quit();
    else
        QCoreApplication::quit();
}
