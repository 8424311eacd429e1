/*
 * Looks up the network module's two functions once for the whole process and passes requests
 * through them. Each client opens its own session on its first send and reuses it afterwards, so
 * all its requests share one transfer timeout.
 */
#include "HttpClient.h"

#include "Platform/Runtime/Logging.h"
#include "Platform/Runtime/OwnModule.h"

namespace platform {

namespace {

struct ModuleCalls {
    HttpModule::Open open = nullptr;
    HttpModule::Send send = nullptr;
};

const ModuleCalls* moduleCalls()
{
    // The static keeps a failure as well as a success: a module that did not open is not tried or
    // logged again.
    static const ModuleCalls* const calls = []() -> const ModuleCalls* {
        LateLibrary module = openOwnModule("network");
        static ModuleCalls found;
        module.resolve(HttpModule::openName, found.open);
        module.resolve(HttpModule::sendName, found.send);
        if (module.complete())
            return &found;
        qCWarning(lcApp) << "the network module cannot be opened; no requests are sent";
        return nullptr;
    }();
    return calls;
}

} // namespace

HttpClient::HttpClient(int transferTimeoutMs)
    : m_transferTimeoutMs(transferTimeoutMs)
{}

HttpClient::~HttpClient() = default;

bool HttpClient::send(const HttpRequest& request)
{
    const ModuleCalls* calls = moduleCalls();
    if (!calls)
        return false;
    if (!m_session)
        m_session.reset(calls->open(m_transferTimeoutMs));
    calls->send(m_session.get(), request);
    return true;
}

} // namespace platform
