#include "AlertPresenter.h"

#include <cstdio>

namespace platform {

namespace {

// Without a window system to show alerts in, say what happened and take the safe answer.
class PrintingAlertPresenter : public AlertPresenter {
public:
    void showMessage(const AlertMessage& message, std::function<void()> dismissed) override
    {
        std::printf("%s\n", qPrintable(message.text));
        std::fflush(stdout);
        if (dismissed)
            dismissed();
    }

    void ask(const AlertQuestion& question, std::function<void(bool accepted)> answer) override
    {
        std::printf("%s\n", qPrintable(question.text));
        std::fflush(stdout);
        if (answer)
            answer(false);
    }
};

} // namespace

AlertPresenter::~AlertPresenter() = default;

std::unique_ptr<AlertPresenter> AlertPresenter::makeDefault()
{
    return std::make_unique<PrintingAlertPresenter>();
}

} // namespace platform
