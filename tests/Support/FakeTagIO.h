#pragma once

#include "Services/VKLTagIO.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <QUrl>
#include <utility>
#include <vector>

namespace tarnix::test {

// Files as tag lists in memory. A file absent from `tags` has no tags; one in `unreadable`
// cannot be read, one in `unwritable` cannot be written. Every write and every alert is kept.
class FakeTagIO : public VKLTagIO {
public:
    std::optional<QStringList> readTags(const QUrl& url, bool alertOnFailure) override
    {
        if (unreadable.contains(url)) {
            if (alertOnFailure)
                alerts.append(url);
            return std::nullopt;
        }
        return tags.value(url);
    }

    bool writeTags(const QUrl& url, const QStringList& names) override
    {
        if (unwritable.contains(url)) {
            alerts.append(url);
            return false;
        }
        writes.emplace_back(url, names);
        tags.insert(url, names);
        return true;
    }

    QHash<QUrl, QStringList> tags;
    QSet<QUrl> unreadable;
    QSet<QUrl> unwritable;
    std::vector<std::pair<QUrl, QStringList>> writes;
    QList<QUrl> alerts;
};

inline QUrl fileUrl(const QString& name)
{
    return QUrl::fromLocalFile("/files/" + name);
}

} // namespace tarnix::test
