#include "ActivationToken.h"

#include <algorithm>

namespace platform {

void adoptActivationToken(const QString& token)
{
    constexpr qsizetype kLongest = 512;
    const bool plain = std::all_of(token.begin(), token.end(), [](QChar c) {
        return c.unicode() > 0x20 && c.unicode() < 0x7f;
    });
    if (token.isEmpty() || token.size() > kLongest || !plain)
        return;
    qputenv("XDG_ACTIVATION_TOKEN", token.toLatin1());
}

} // namespace platform
