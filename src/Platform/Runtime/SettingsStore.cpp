#include "SettingsStore.h"

#include "MainThread.h"
#include "Platform/Files/FileError.h"
#include "Platform/Files/FileReader.h"
#include "SharedInstance.h"
#include "StandardLocations.h"
#include "Logging.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QTimer>
#include <mutex>

namespace platform {

namespace {

constexpr int kWriteDelayMs = 300;

// Each value is written as {"type": kind, "value": ...} so that kinds JSON cannot tell apart
// (an integer and a float, a string and a date) stay apart.
std::optional<QJsonValue> encode(const QVariant& value)
{
    auto tagged = [](const char* type, const QJsonValue& v) {
        return QJsonObject{{QStringLiteral("type"), QLatin1String(type)},
                           {QStringLiteral("value"), v}};
    };
    switch (value.typeId()) {
    case QMetaType::Bool:
        return tagged("bool", value.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Long:
        // JSON numbers are doubles; integers go as text so no digit is lost.
        return tagged("integer", QString::number(value.toLongLong()));
    case QMetaType::Double:
    case QMetaType::Float:
        return tagged("double", value.toDouble());
    case QMetaType::QString:
        return tagged("string", value.toString());
    case QMetaType::QDateTime:
        return tagged("date", value.toDateTime().toUTC().toString(Qt::ISODateWithMs));
    case QMetaType::QByteArray:
        return tagged("data", QString::fromLatin1(value.toByteArray().toBase64()));
    case QMetaType::QStringList:
    case QMetaType::QVariantList: {
        QJsonArray array;
        for (const QVariant& item : value.toList()) {
            auto encoded = encode(item);
            if (!encoded)
                return std::nullopt;
            array.append(*encoded);
        }
        return tagged("list", array);
    }
    case QMetaType::QVariantMap: {
        QJsonObject object;
        const QVariantMap map = value.toMap();
        for (auto it = map.begin(); it != map.end(); ++it) {
            auto encoded = encode(it.value());
            if (!encoded)
                return std::nullopt;
            object.insert(it.key(), *encoded);
        }
        return tagged("map", object);
    }
    default:
        return std::nullopt;
    }
}

std::optional<QVariant> decode(const QJsonValue& json)
{
    const QJsonObject object = json.toObject();
    const QString type = object.value(QStringLiteral("type")).toString();
    const QJsonValue value = object.value(QStringLiteral("value"));
    if (type == QLatin1String("bool") && value.isBool())
        return QVariant(value.toBool());
    if (type == QLatin1String("integer") && value.isString()) {
        bool ok = false;
        const qlonglong number = value.toString().toLongLong(&ok);
        return ok ? std::optional<QVariant>(QVariant(number)) : std::nullopt;
    }
    if (type == QLatin1String("double") && value.isDouble())
        return QVariant(value.toDouble());
    if (type == QLatin1String("string") && value.isString())
        return QVariant(value.toString());
    if (type == QLatin1String("date") && value.isString()) {
        const QDateTime date = QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
        return date.isValid() ? std::optional<QVariant>(QVariant(date.toUTC())) : std::nullopt;
    }
    if (type == QLatin1String("data") && value.isString())
        return QVariant(QByteArray::fromBase64(value.toString().toLatin1()));
    if (type == QLatin1String("list") && value.isArray()) {
        QVariantList list;
        for (const QJsonValue& item : value.toArray()) {
            auto decoded = decode(item);
            if (!decoded)
                return std::nullopt;
            list.append(*decoded);
        }
        return QVariant(list);
    }
    if (type == QLatin1String("map") && value.isObject()) {
        QVariantMap map;
        const QJsonObject members = value.toObject();
        for (auto it = members.begin(); it != members.end(); ++it) {
            auto decoded = decode(it.value());
            if (!decoded)
                return std::nullopt;
            map.insert(it.key(), *decoded);
        }
        return QVariant(map);
    }
    return std::nullopt;
}

QVariant normalised(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
        return QVariant(value.toLongLong());
    case QMetaType::Float:
        return QVariant(value.toDouble());
    case QMetaType::QDateTime:
        return QVariant(value.toDateTime().toUTC());
    case QMetaType::QStringList: {
        QVariantList list;
        for (const QString& s : value.toStringList())
            list.append(s);
        return QVariant(list);
    }
    default:
        return value;
    }
}

} // namespace

struct SettingsState {
    QString filePath;
    mutable std::mutex mutex;
    QVariantMap values;
    // Members of the file the store cannot read (a kind it does not know, an integer written
    // as a JSON number by hand or by another version): written back as they were, until a
    // value is set under the same key.
    QJsonObject unreadable;
    bool dirty = false;
    bool writeScheduled = false;
    // Held from taking the snapshot to committing it, so that an older snapshot never lands
    // after a newer one when two threads flush at once.
    std::mutex writeMutex;

    void load();
    void write();
};

void SettingsState::load()
{
    if (!QFileInfo::exists(filePath) && !QFileInfo(filePath).isSymLink())
        return;
    // Far more than any real settings file; a link to a device is never read to its end.
    constexpr qint64 maxSettingsFileSize = 64 << 20;
    QString reason;
    const auto bytes = readSmallFile(filePath, maxSettingsFileSize, &reason);
    if (!bytes) {
        qCWarning(lcSettings).noquote()
            << quotedAction("The settings file “%1” could not be read", filePath) + QStringLiteral(": ") + reason;
        return;
    }
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(*bytes, &error);
    if (!document.isObject()) {
        qCWarning(lcSettings).noquote() << error.errorString();
        // Keep the damaged file for the user instead of overwriting it with the next save.
        const QString aside = filePath + QStringLiteral(".damaged");
        QFile::remove(aside);
        QFile::rename(filePath, aside);
        return;
    }
    const QJsonObject root = document.object();
    for (auto it = root.begin(); it != root.end(); ++it) {
        if (auto value = decode(it.value()))
            values.insert(it.key(), *value);
        else
            unreadable.insert(it.key(), it.value());
    }
}

void SettingsState::write()
{
    std::lock_guard writing(writeMutex);
    QJsonObject root;
    {
        std::lock_guard lock(mutex);
        if (!dirty)
            return;
        dirty = false;
        writeScheduled = false;
        root = unreadable;
        for (auto it = values.begin(); it != values.end(); ++it) {
            if (auto encoded = encode(it.value()))
                root.insert(it.key(), *encoded);
        }
    }
    QDir().mkpath(QFileInfo(filePath).absolutePath());
    QSaveFile file(filePath);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(QJsonDocument(root).toJson(QJsonDocument::Indented)) < 0 || !file.commit()) {
        qCWarning(lcSettings).noquote() << file.errorString();
        std::lock_guard lock(mutex);
        dirty = true;
    }
}

SettingsStore& SettingsStore::shared()
{
    static SharedInstance<SettingsStore> instance;
    return instance.get([] {
        return std::make_unique<SettingsStore>(configFolder() + QStringLiteral("/defaults.json"));
    });
}

SettingsStore::SettingsStore(const QString& filePath)
    : m_state(std::make_shared<SettingsState>())
{
    m_state->filePath = filePath;
    m_state->load();
    if (auto* app = QCoreApplication::instance()) {
        std::weak_ptr<SettingsState> weak = m_state;
        QObject::connect(app, &QCoreApplication::aboutToQuit, app, [weak] {
            if (auto state = weak.lock())
                state->write();
        });
    }
}

SettingsStore::~SettingsStore()
{
    flush();
}

std::optional<QVariant> SettingsStore::object(const QString& key) const
{
    std::lock_guard lock(m_state->mutex);
    auto it = m_state->values.constFind(key);
    if (it == m_state->values.constEnd())
        return std::nullopt;
    return *it;
}

void SettingsStore::setObject(const QString& key, const QVariant& value)
{
    const QVariant stored = normalised(value);
    if (!encode(stored)) {
        qCWarning(lcSettings).noquote()
            << "Setting" << key << "not stored: unsupported value type"
            << (value.typeName() ? value.typeName() : "invalid");
        return;
    }
    {
        std::lock_guard lock(m_state->mutex);
        m_state->values.insert(key, stored);
        m_state->unreadable.remove(key);
        m_state->dirty = true;
    }
    scheduleWrite();
}

void SettingsStore::removeObject(const QString& key)
{
    {
        std::lock_guard lock(m_state->mutex);
        const bool unreadable = m_state->unreadable.contains(key);
        m_state->unreadable.remove(key);
        if (m_state->values.remove(key) == 0 && !unreadable)
            return;
        m_state->dirty = true;
    }
    scheduleWrite();
}

QStringList SettingsStore::keys() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->values.keys();
}

void SettingsStore::flush()
{
    m_state->write();
}

QString SettingsStore::filePath() const
{
    return m_state->filePath;
}

void SettingsStore::scheduleWrite()
{
    {
        std::lock_guard lock(m_state->mutex);
        if (m_state->writeScheduled)
            return;
        m_state->writeScheduled = true;
    }
    auto* app = QCoreApplication::instance();
    if (!app) {
        m_state->write();
        return;
    }
    std::weak_ptr<SettingsState> weak = m_state;
    runOnMainThread([app, weak] {
        QTimer::singleShot(kWriteDelayMs, app, [weak] {
            if (auto state = weak.lock())
                state->write();
        });
    });
}

} // namespace platform
