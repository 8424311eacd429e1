#pragma once

#include "Platform/Desktop/OpenPanel.h"

#include <vector>

namespace tarnix::test {

// An open panel that shows nothing: it keeps each request with its callback, so a test looks
// at what was asked and answers (or cancels) when it likes.
class RecordingOpenPanel : public platform::OpenPanel {
public:
    void open(const platform::OpenPanelRequest& request,
              std::function<void(std::optional<QStringList>)> done) override
    {
        requests.push_back(request);
        pending = std::move(done);
    }

    // Answers the last request.
    void answer(std::optional<QStringList> chosen)
    {
        auto done = std::move(pending);
        pending = nullptr;
        if (done)
            done(std::move(chosen));
    }

    std::vector<platform::OpenPanelRequest> requests;
    std::function<void(std::optional<QStringList>)> pending;
};

} // namespace tarnix::test
