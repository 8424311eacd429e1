#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace platform {
class HttpClient;
}

// The answer of the update service: {"rc": integer, "d": {"v": text, "b": integer,
// "lts": Bool}}. Every key is needed, each of its type; anything else is no answer.
struct VKLAppUpdateResponse {
    qint64 resultCode = 0;
    QString version;
    qint64 buildVersion = 0;
    bool longTermServices = false;

    static std::optional<VKLAppUpdateResponse> decode(const QByteArray& json);
};

// Asks the update service (setting "settings_update_base_url") for the latest version record
// and keeps its "lts" flag in the data centre; installed there as the update request, so the
// data centre's 600-second gate applies. A failed request prints nothing. Main thread.
class VKLUpdateCheck {
public:
    VKLUpdateCheck();
    ~VKLUpdateCheck();

    // Makes the data centre's checkUpdate() send through `check`, which must outlive it.
    static void install(VKLUpdateCheck& check);

    void send();
    void handleResponse(const QByteArray& body);

private:
    std::unique_ptr<platform::HttpClient> m_network;
};

// When to ask the user for a review, by the bookkeeping kept under "cached_app_review_*": at
// least four hours after the last time, a build not yet asked, four counted calls, a process
// running for more than 300 s and the service's "lts" flag. There is no store to ask here, so
// the request prints one line and then keeps its books. Main thread.
class VKLReviewRequest {
public:
    using Clock = std::function<QDateTime()>;
    using Scheduler = std::function<void(int delayMs, std::function<void()> work)>;

    explicit VKLReviewRequest(Clock clock = {}, Scheduler scheduler = {});

    // The user-activity hook: the update check, then perhaps the review request.
    void checkUpdateAndRequestReview();
    void requestReview(const QString& build);

private:
    bool reviewIsDue();

    Clock m_clock;
    Scheduler m_scheduler;
    std::optional<QDateTime> m_launchDate;
    std::unique_ptr<QObject> m_context;
};
