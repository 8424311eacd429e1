/*
 * Defines one accessor per shell setting from a single macro, each pairing a storage key with an
 * empty default, and answers from the stored values whether feedback has anywhere to go.
 */
#include "VKLShellSettings.h"

#include "Core/VKLConf.h"

// The option is built on the first call and lives until the program ends, so callers may keep the
// reference. Key must be a string literal, as QStringLiteral needs one.
#define VKL_SHELL_OPTION(Name, Key)                                                                \
    const VKLOption<QString>& VKLShellSettings::Name()                                             \
    {                                                                                              \
        static const VKLOption<QString> option(QStringLiteral(Key), QString());                    \
        return option;                                                                             \
    }

VKL_SHELL_OPTION(analyticsBaseUrl, "settings_analytics_base_url")
VKL_SHELL_OPTION(analyticsTrackerId, "settings_analytics_tracker_id")
VKL_SHELL_OPTION(updateBaseUrl, "settings_update_base_url")
VKL_SHELL_OPTION(feedbackChatGroup, "settings_feedback_chat_group")
VKL_SHELL_OPTION(feedbackChannelLink, "settings_feedback_channel_link")

bool VKLShellSettings::hasFeedbackChannel()
{
    return !feedbackChatGroup().value().isEmpty() || !feedbackChannelLink().value().isEmpty() ||
           !VKLConf::supportEmail().value().isEmpty();
}
