#pragma once

#include "Platform/Runtime/Injectable.h"

#include <QString>
#include <functional>
#include <memory>

namespace platform {

enum class AlertStyle { Informational, Warning, Critical };

// A message the user confirms with a single button.
struct AlertMessage {
    AlertStyle style = AlertStyle::Informational;
    QString text;            // the message in bold
    QString informativeText; // the smaller text below it
    QString buttonTitle = QStringLiteral("OK");
};

// A question with two answers, such as "Delete" and "Cancel". The first answer is the default
// button unless `rejectIsDefault` asks for the second (a question whose first answer cannot be
// undone, so that Return refuses); the second also answers Escape and closing the alert.
struct AlertQuestion {
    AlertStyle style = AlertStyle::Warning;
    QString text;
    QString informativeText;
    QString acceptTitle;
    QString rejectTitle;
    bool rejectIsDefault = false;
};

// Shows alerts without ever blocking the caller: the answer comes later through a callback, so
// no nested event loop runs and tests answer at will. The UI installs the widget presenter with
// setShared() at start; until then shared() prints messages and refuses questions.
class AlertPresenter : public InjectableService<AlertPresenter> {
public:
    virtual ~AlertPresenter();

    // Shows the message modally; `dismissed` runs when the user has confirmed it.
    virtual void showMessage(const AlertMessage& message, std::function<void()> dismissed = {}) = 0;
    // Asks the question modally; `answer` receives true for the first answer. The returned
    // function takes the question back when what it asks about is moot: the alert closes and
    // no answer comes. Calling it after the answer changes nothing.
    using Withdrawal = std::function<void()>;
    virtual Withdrawal ask(const AlertQuestion& question,
                           std::function<void(bool accepted)> answer) = 0;

private:
    friend class InjectableService<AlertPresenter>;
    static std::unique_ptr<AlertPresenter> makeDefault();
};

} // namespace platform
