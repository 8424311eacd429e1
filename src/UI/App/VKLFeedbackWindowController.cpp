/*
 * Builds a small window of contact rows and keeps its single controller in a function-local
 * static. The static show creates that controller on first use and reuses it afterwards, and the
 * constructor lays out the rows and wires each button to its handler. Labels take their text from
 * the settings once, at construction, whereas the copy and link handlers read the settings again
 * on each click.
 */
#include "VKLFeedbackWindowController.h"

#include "App/VKLShellSettings.h"
#include "Core/FeedbackMail.h"
#include "Core/VKLAnalytics.h"
#include "Core/VKLConf.h"
#include "Platform/Desktop/Clipboard.h"
#include "Platform/Desktop/SystemDesktop.h"
#include "Platform/Runtime/Logging.h"
#include "UI/Basic/Toast.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Hands out a reference to the pointer itself, so that show can fill it and the exit routine can
// empty it; a returned copy would leave the static untouched.
std::shared_ptr<VKLFeedbackWindowController>& sharedController()
{
    static std::shared_ptr<VKLFeedbackWindowController> controller;
    return controller;
}

} // namespace

bool VKLFeedbackWindowController::hasChannels()
{
    return VKLShellSettings::hasFeedbackChannel();
}

VKLFeedbackWindowController::VKLFeedbackWindowController()
{
    // CustomizeWindowHint turns off the default window decorations, so the title and close button
    // have to be asked for by name.
    auto* window = new QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                            Qt::WindowCloseButtonHint);
    window->setWindowTitle(tr("User Feedback"));
    auto* layout = new QVBoxLayout(window);
    layout->addWidget(makeRow(tr("Chat group"), VKLShellSettings::feedbackChatGroup().value(),
                              tr("Copy"), &m_groupButton));
    layout->addWidget(makeRow(tr("Chat channel"), VKLShellSettings::feedbackChannelLink().value(),
                              tr("Open"), &m_channelButton));
    layout->addWidget(
        makeRow(tr("E-mail"), VKLConf::supportEmail().value(), tr("Write"), &m_mailButton));
    auto* close = new QPushButton(tr("Close"), window);
    layout->addWidget(close, 0, Qt::AlignRight);
    connect(close, &QPushButton::clicked, window, &QWidget::close);
    connect(m_groupButton, &QPushButton::clicked, this,
            &VKLFeedbackWindowController::copyGroupNumber);
    connect(m_channelButton, &QPushButton::clicked, this,
            &VKLFeedbackWindowController::openChannel);
    connect(m_mailButton, &QPushButton::clicked, this, &VKLFeedbackWindowController::sendMail);
    setWindow(window);
}

// Builds the caption, the selectable value and the button, and returns the button through the out
// parameter. The button is made even when the value is empty and the row hidden, so the
// constructor can connect all three without null checks. The row starts without a parent; the
// window's layout adopts it when it is added.
QWidget* VKLFeedbackWindowController::makeRow(const QString& caption, const QString& value,
                                              const QString& buttonTitle, QPushButton** button)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(caption + QLatin1Char(':'), row));
    auto* label = new QLabel(value, row);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Stretch 1 gives the label the spare width, which keeps the button at the row's right end.
    layout->addWidget(label, 1);
    *button = new QPushButton(buttonTitle, row);
    layout->addWidget(*button);
    row->setVisible(!value.isEmpty());
    return row;
}

VKLFeedbackWindowController* VKLFeedbackWindowController::instance()
{
    return sharedController().get();
}

void VKLFeedbackWindowController::show()
{
    auto& controller = sharedController();
    // The exit routine is registered only in this branch, together with the controller it
    // releases.
    if (!controller) {
        controller = std::make_shared<VKLFeedbackWindowController>();
        // The window must go while the application still stands, not with the static.
        qAddPostRoutine([] { sharedController().reset(); });
    } else
        VKLAnalytics::shared().pageView(QString::fromLatin1(staticMetaObject.className()));
    controller->showWindow();
}

void VKLFeedbackWindowController::copyGroupNumber()
{
    platform::Clipboard::general().writeText(VKLShellSettings::feedbackChatGroup().value());
    // The text is copied either way; only the toast needs a window to appear on.
    if (window())
        makeToast(*window(), tr("Copied"));
}

void VKLFeedbackWindowController::openChannel()
{
    // A setting may hold anything; only web links go to the desktop.
    const QUrl link(VKLShellSettings::feedbackChannelLink().value(), QUrl::StrictMode);
    // Lowercased so the comparison below ignores case: "HTTPS" passes, while "file" or "mailto" is
    // logged and dropped. An empty setting gives an invalid URL and ends the same way.
    const QString scheme = link.scheme().toLower();
    if (!link.isValid() || (scheme != QLatin1String("https") && scheme != QLatin1String("http"))) {
        qCWarning(lcApp).noquote() << "the chat channel link is not a web link:" << link.toString();
        return;
    }
    platform::SystemDesktop::shared().openUrl(link);
}

void VKLFeedbackWindowController::sendMail()
{
    sendFeedbackMail(tr("User Feedback"));
}
