#pragma once

#include <QString>
#include <optional>

// Hands a feedback message to the user's mail program, addressed to the setting
// "settings_support_email"; nothing happens while that is empty.
void sendFeedbackMail(const QString& subject, const std::optional<QString>& body = {});
