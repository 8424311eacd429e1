#include "RecordingAlertPresenter.h"

namespace tarnix::test {

void RecordingAlertPresenter::showMessage(const platform::AlertMessage& message,
                                          std::function<void()> dismissed)
{
    messages.push_back(message);
    if (dismissed)
        dismissed();
}

void RecordingAlertPresenter::ask(const platform::AlertQuestion& question,
                                  std::function<void(bool accepted)> answer)
{
    questions.push_back(question);
    m_pending.push_back(std::move(answer));
}

bool RecordingAlertPresenter::answer(bool accepted)
{
    if (m_pending.empty())
        return false;
    auto callback = std::move(m_pending.front());
    m_pending.erase(m_pending.begin());
    if (callback)
        callback(accepted);
    return true;
}

} // namespace tarnix::test
