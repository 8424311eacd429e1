/*
 * Keeps questions in a queue whose entries share an open flag with the withdrawal handed to the
 * asker. Withdrawing only clears the flag; answer() later drops such entries, and openQuestions()
 * skips them.
 */
#include "RecordingAlertPresenter.h"

#include <algorithm>

namespace tarnix::test {

void RecordingAlertPresenter::showMessage(const platform::AlertMessage& message,
                                          std::function<void()> dismissed)
{
    messages.push_back(message);
    if (dismissed)
        dismissed();
}

platform::AlertPresenter::Withdrawal
RecordingAlertPresenter::ask(const platform::AlertQuestion& question,
                             std::function<void(bool accepted)> answer)
{
    questions.push_back(question);
    auto open = std::make_shared<bool>(true);
    m_pending.push_back({std::move(answer), open});
    return [this, open] {
        // A withdrawal after an answer, or a second one, changes nothing and is not counted.
        if (!*open)
            return;
        *open = false;
        ++withdrawn;
    };
}

bool RecordingAlertPresenter::answer(bool accepted)
{
    std::erase_if(m_pending, [](const Pending& pending) { return !*pending.open; });
    if (m_pending.empty())
        return false;
    Pending pending = std::move(m_pending.front());
    // The entry leaves the queue before its callback runs, so the callback can ask a new question
    // without disturbing this one.
    m_pending.erase(m_pending.begin());
    *pending.open = false;
    if (pending.answer)
        pending.answer(accepted);
    return true;
}

int RecordingAlertPresenter::openQuestions() const
{
    return int(std::count_if(m_pending.begin(), m_pending.end(),
                             [](const Pending& pending) { return *pending.open; }));
}

} // namespace tarnix::test
