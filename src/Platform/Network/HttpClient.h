#pragma once

#include "Platform/Network/HttpRequest.h"

#include <QObject>
#include <memory>

namespace platform {

// Sends requests through the network module, opened on the first one (see HttpRequest.h).
// Main thread.
class HttpClient {
public:
    explicit HttpClient(int transferTimeoutMs);
    ~HttpClient();

    // False, with one logged line, when the module cannot be opened; `done` is not called then.
    bool send(const HttpRequest& request);

private:
    int m_transferTimeoutMs;
    std::unique_ptr<QObject> m_session;
};

} // namespace platform
