#pragma once

#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

namespace platform {

struct SettingsState;

// The user-defaults database: a typed key-value store kept in a JSON file. Every value keeps
// its kind (Boolean, integer, floating point, string, date, data, list, map), so a reader can
// tell a stored value of the wrong kind from a good one and fall back to its default.
// Reads and writes are safe from any thread; the file is written atomically, shortly after
// a change (several changes make one write) and on flush().
class SettingsStore {
public:
    // The application's store: "$XDG_CONFIG_HOME/Tarnix/defaults.json".
    static SettingsStore& shared();

    explicit SettingsStore(const QString& filePath);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // The stored value: bool, qlonglong, double, QString, QDateTime (UTC), QByteArray,
    // QVariantList or QVariantMap (lists and maps hold the same kinds). Absent when unset.
    std::optional<QVariant> object(const QString& key) const;
    // Stores the value; an int or QStringList is kept as qlonglong or QVariantList. A value of
    // a kind the store cannot keep is refused with a printed line.
    void setObject(const QString& key, const QVariant& value);
    void removeObject(const QString& key);
    QStringList keys() const;

    void flush();
    QString filePath() const;

private:
    void scheduleWrite();

    std::shared_ptr<SettingsState> m_state;
};

} // namespace platform
