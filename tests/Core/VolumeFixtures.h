#pragma once

#include "Core/VKLVolume.h"

#include <QStringList>
#include <vector>

namespace tarnix::test {

// A volume record that only says where it is mounted and whether names on it are
// case-sensitive; everything else neutral.
inline VKLVolume volumeAt(const QString& root, bool caseSensitive = true)
{
    return VKLVolume(std::nullopt, root, root, 0, 0, false, true, true, false, caseSensitive, false,
                     false, root == QStringLiteral("/"), true, false, true, false, false);
}

// One text field of each record, in order: stringsOf(volumes, &VKLVolume::root).
template <class Record>
QStringList stringsOf(const std::vector<Record>& records, QString Record::*field)
{
    QStringList strings;
    for (const Record& record : records)
        strings << record.*field;
    return strings;
}

} // namespace tarnix::test
