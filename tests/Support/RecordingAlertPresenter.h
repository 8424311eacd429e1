#pragma once

#include "Platform/Desktop/AlertPresenter.h"

#include <functional>
#include <memory>
#include <vector>

namespace tarnix::test {

// An alert presenter that shows nothing: it keeps every message and question. Messages count
// as confirmed at once; questions wait until the test answers them with answer().
class RecordingAlertPresenter : public platform::AlertPresenter {
public:
    void showMessage(const platform::AlertMessage& message,
                     std::function<void()> dismissed = {}) override;
    Withdrawal ask(const platform::AlertQuestion& question,
                   std::function<void(bool accepted)> answer) override;

    // Answers the oldest open question; false when none is open.
    bool answer(bool accepted);
    // The questions neither answered nor taken back.
    int openQuestions() const;
    // How many questions their askers took back.
    int withdrawn = 0;

    std::vector<platform::AlertMessage> messages;
    std::vector<platform::AlertQuestion> questions;

private:
    struct Pending {
        std::function<void(bool)> answer;
        std::shared_ptr<bool> open;
    };
    std::vector<Pending> m_pending;
};

} // namespace tarnix::test
