/*
 * Carries activation tokens in the process environment, where one is stored, read and removed.
 */
#include "ActivationToken.h"

#include <algorithm>

namespace platform {

namespace {

constexpr char kWaylandVariable[] = "XDG_ACTIVATION_TOKEN";
constexpr char kStartupVariable[] = "DESKTOP_STARTUP_ID";

} // namespace

void adoptActivationToken(const QString& token)
{
    constexpr qsizetype kLongest = 512;
    const bool plain = std::all_of(token.begin(), token.end(), [](QChar c) {
        return c.unicode() > 0x20 && c.unicode() < 0x7f;
    });
    if (token.isEmpty() || token.size() > kLongest || !plain)
        return;
    // Only the characters 0x21 to 0x7e get this far, so the conversion to Latin-1 loses nothing.
    qputenv(kWaylandVariable, token.toLatin1());
}

void activationTokenSpent()
{
    qunsetenv(kWaylandVariable);
}

QString launchActivationToken()
{
    const QString token = qEnvironmentVariable(kWaylandVariable);
    // The startup variable counts only when the first one is unset or empty.
    return token.isEmpty() ? qEnvironmentVariable(kStartupVariable) : token;
}

void forgetLaunchActivationToken()
{
    qunsetenv(kWaylandVariable);
    qunsetenv(kStartupVariable);
}

} // namespace platform
