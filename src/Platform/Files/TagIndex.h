#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <mutex>
#include <optional>

namespace platform {

// The paths known to carry tags, kept in the data folder ("tagged_paths", one percent-encoded
// path a line, so every name survives), so that a tag query can answer with them before its
// walk of the folders has finished. The program records every tag change it makes; walks
// bring in what other programs tagged. Thread-safe.
class TagIndex {
public:
    static TagIndex& shared();

    QStringList paths() const;
    bool contains(const QString& path) const;
    // Records whether the item at the path carries tags now.
    void update(const QString& path, bool tagged);
    // After a walk: the paths found tagged are added, the indexed ones found without tags (or
    // gone) removed.
    void updateAll(const QSet<QString>& tagged, const QSet<QString>& untagged);

    static QString filePath();

private:
    void loadLocked() const;
    void saveLocked() const;

    mutable std::mutex m_mutex;
    mutable std::optional<QSet<QString>> m_paths;
};

} // namespace platform
