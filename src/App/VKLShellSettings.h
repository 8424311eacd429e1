#pragma once

#include "Core/VKLOption.h"

#include <QString>

// Settings of the application shell that a build or the user fills in: where usage reports and
// the update check go, and what the feedback window shows. All empty by default: with no
// address nothing is sent, and an empty feedback row is hidden.
class VKLShellSettings {
public:
    VKLShellSettings() = delete;

    // Scheme and host of the usage-report endpoint; hits go to "<base>/collect".
    static const VKLOption<QString>& analyticsBaseUrl();   // "settings_analytics_base_url"
    static const VKLOption<QString>& analyticsTrackerId(); // "settings_analytics_tracker_id"
    // Scheme and host of the update service; "<base>/v1/apps/version/latest".
    static const VKLOption<QString>& updateBaseUrl();       // "settings_update_base_url"
    static const VKLOption<QString>& feedbackChatGroup();   // "settings_feedback_chat_group"
    static const VKLOption<QString>& feedbackChannelLink(); // "settings_feedback_channel_link"

    // Whether any way to send feedback is set (chat group, channel link or support mail):
    // without one, nothing that leads to the feedback window is offered.
    static bool hasFeedbackChannel();
};
