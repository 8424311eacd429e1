#include "HttpClient.h"

#include "Platform/Runtime/LateLibrary.h"
#include "Platform/Runtime/Logging.h"

#include <QCoreApplication>
#include <QFile>

namespace platform {

namespace {

struct ModuleCalls {
    HttpModule::Open open = nullptr;
    HttpModule::Send send = nullptr;
};

// Where an installed program keeps the module (relative to the program's folder), then the
// build tree's file, for the program, tests and benchmarks run where they were built.
const ModuleCalls* moduleCalls()
{
    static const ModuleCalls* const calls = []() -> const ModuleCalls* {
        const QByteArray candidates[] = {
            QFile::encodeName(QCoreApplication::applicationDirPath() +
                              QStringLiteral("/" TARNIX_NETWORK_MODULE_RELATIVE)),
            QByteArrayLiteral(TARNIX_NETWORK_MODULE_BUILT),
        };
        for (const QByteArray& path : candidates) {
            LateLibrary library(path.constData());
            if (!library.isOpen())
                continue;
            static ModuleCalls found;
            library.resolve(HttpModule::openName, found.open);
            library.resolve(HttpModule::sendName, found.send);
            if (library.complete())
                return &found;
        }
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
