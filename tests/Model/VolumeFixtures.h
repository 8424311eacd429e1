#pragma once

#include "Model/VKLVolume.h"

namespace tarnix::test {

// A volume record that only says where it is mounted and whether names on it are
// case-sensitive; everything else neutral.
inline VKLVolume volumeAt(const QString& root, bool caseSensitive = true) {
    return VKLVolume(std::nullopt, root, root, 0, 0, false, true, true, false, caseSensitive, false,
                     false, root == QStringLiteral("/"), true, false, true, false, false);
}

} // namespace tarnix::test
