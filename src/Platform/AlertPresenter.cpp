/*
 * Keeps one shared alert presenter that setShared can replace, with a presenter that prints to
 * standard output as the default.
 */
#include "AlertPresenter.h"

#include "Injectable.h"

#include <cstdio>

namespace platform {

namespace {

// Without a window system to show alerts in, say what happened and take the safe answer.
class PrintingAlertPresenter : public AlertPresenter {
public:
    void showMessage(const AlertMessage& message, std::function<void()> dismissed) override {
        std::printf("%s\n", qPrintable(message.text));
        // Standard output is usually buffered in blocks when it is no terminal, so without the
        // flush the text could appear late.
        std::fflush(stdout);
        if (dismissed)
            dismissed();
    }

    void ask(const AlertQuestion& question, std::function<void(bool accepted)> answer) override {
        std::printf("%s\n", qPrintable(question.text));
        std::fflush(stdout);
        // The callback runs before ask returns, so a caller must have its state ready beforehand;
        // the answer is a refusal.
        if (answer)
            answer(false);
    }
};

Injectable<AlertPresenter>& instance() {
    static Injectable<AlertPresenter> presenter([]() -> std::unique_ptr<AlertPresenter> {
        return std::make_unique<PrintingAlertPresenter>();
    });
    return presenter;
}

} // namespace

AlertPresenter::~AlertPresenter() = default;

AlertPresenter& AlertPresenter::shared() {
    return instance().get();
}

void AlertPresenter::setShared(std::unique_ptr<AlertPresenter> presenter) {
    instance().set(std::move(presenter));
}

} // namespace platform
