#pragma once

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>

namespace platform {

// Answers HiddenNames::listsItem for many items, reading each folder's ".hidden" once: a
// thousand files arriving in one folder cost one read of its list, not a thousand. Serves one
// reading pass on one thread; a later pass takes a memo of its own, so a changed list is read
// again.
class HiddenNamesMemo {
public:
    bool listsItem(const QString& path);

private:
    QHash<QByteArray, QSet<QByteArray>> m_byFolder;
};

} // namespace platform
