#include "AlertPresenter.h"

#include "Platform/Runtime/Logging.h"

namespace platform {

namespace {

// Without a window system to show alerts in, say what happened and take the safe answer.
class PrintingAlertPresenter : public AlertPresenter {
public:
    void showMessage(const AlertMessage& message, std::function<void()> dismissed) override
    {
        qCWarning(lcDesktop).noquote() << message.text;
        if (dismissed)
            dismissed();
    }

    Withdrawal ask(const AlertQuestion& question,
                   std::function<void(bool accepted)> answer) override
    {
        qCWarning(lcDesktop).noquote() << question.text;
        if (answer)
            answer(false);
        return [] {};
    }
};

} // namespace

AlertPresenter::~AlertPresenter() = default;

std::unique_ptr<AlertPresenter> AlertPresenter::makeDefault()
{
    return std::make_unique<PrintingAlertPresenter>();
}

} // namespace platform
