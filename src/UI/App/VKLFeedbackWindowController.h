#pragma once

#include "UI/Basic/VKLWindowController.h"

#include <QString>
#include <memory>

class QLabel;
class QPushButton;

// The window through which the user reaches the maker: the chat group number (copied to the
// clipboard), the chat channel link (opened by the desktop) and the support address (a mail is
// composed). Each row comes from its setting; an empty setting hides its row. One window per
// process: showing it again brings the same window forward. Main thread.
class VKLFeedbackWindowController : public VKLWindowController {
    Q_OBJECT
public:
    VKLFeedbackWindowController();

    // Makes the window the first time; later showings first report a screen view of their own.
    static void show();
    // Whether any row has a setting to show; with none the window would hold only its button.
    static bool hasChannels();
    // The one controller; null until the first show().
    static VKLFeedbackWindowController* instance();

    void copyGroupNumber();
    void openChannel();
    void sendMail();

    QPushButton* groupButton() const { return m_groupButton; }
    QPushButton* channelButton() const { return m_channelButton; }
    QPushButton* mailButton() const { return m_mailButton; }

private:
    QWidget* makeRow(const QString& caption, const QString& value, const QString& buttonTitle,
                     QPushButton** button);

    QPushButton* m_groupButton = nullptr;
    QPushButton* m_channelButton = nullptr;
    QPushButton* m_mailButton = nullptr;
};
