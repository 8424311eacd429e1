#include "VKLAppIndexDataCache.h"

#include "Core/JsonFieldReader.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

void putOptional(QJsonObject& object, const char* key, const std::optional<QString>& value)
{
    if (value)
        object.insert(QLatin1String(key), *value);
}

QJsonObject stringMap(const QMap<QString, QString>& map)
{
    QJsonObject object;
    for (auto it = map.constBegin(); it != map.constEnd(); ++it)
        object.insert(it.key(), it.value());
    return object;
}

// An object whose values are all strings.
std::optional<QMap<QString, QString>> readStringMap(JsonFieldReader& reader, const char* key)
{
    const auto object = reader.object(QLatin1String(key), true);
    if (!object)
        return std::nullopt;
    QMap<QString, QString> map;
    for (auto it = object->constBegin(); it != object->constEnd(); ++it) {
        if (!it.value().isString()) {
            reader.fail(QStringLiteral("“%1” holds a value that is not text").arg(key));
            return std::nullopt;
        }
        map.insert(it.key(), it.value().toString());
    }
    return map;
}

QStringList withoutDuplicates(QStringList list)
{
    list.removeDuplicates();
    return list;
}

QJsonObject encodeService(const VKLAppIndexServiceItem& service)
{
    QJsonObject object{{QStringLiteral("id"), service.id},
                       {QStringLiteral("kes"), stringMap(service.keyEquivalents)},
                       {QStringLiteral("rctx"), stringMap(service.requiredContext)},
                       {QStringLiteral("sfts"), QJsonArray::fromStringList(service.sendFileTypes)},
                       {QStringLiteral("sts"), QJsonArray::fromStringList(service.sendTypes)}};
    putOptional(object, "ke", service.keyEquivalent);
    putOptional(object, "lnm", service.localName);
    putOptional(object, "msg", service.message);
    putOptional(object, "pnm", service.portName);
    return object;
}

std::optional<VKLAppIndexServiceItem> decodeService(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    JsonFieldReader reader(value.toObject(), QStringLiteral("a service"));
    VKLAppIndexServiceItem service;
    service.id = reader.string(QStringLiteral("id"), true).value_or(QString());
    service.keyEquivalent = reader.string(QStringLiteral("ke"));
    service.keyEquivalents = readStringMap(reader, "kes").value_or(QMap<QString, QString>());
    service.localName = reader.string(QStringLiteral("lnm"));
    service.message = reader.string(QStringLiteral("msg"));
    service.portName = reader.string(QStringLiteral("pnm"));
    service.requiredContext = readStringMap(reader, "rctx").value_or(QMap<QString, QString>());
    service.sendFileTypes = reader.strings(QStringLiteral("sfts"), true).value_or(QStringList());
    service.sendTypes = reader.strings(QStringLiteral("sts"), true).value_or(QStringList());
    if (!reader.ok())
        return std::nullopt;
    return service;
}

QJsonObject encodeApp(const VKLAppIndexData& app)
{
    QJsonArray services;
    for (const VKLAppIndexServiceItem& service : app.services)
        services.append(encodeService(service));
    QJsonObject object{{QStringLiteral("fnm"), app.filename},
                       {QStringLiteral("nm"), app.name},
                       {QStringLiteral("id"), app.identifier},
                       {QStringLiteral("v"), app.version},
                       {QStringLiteral("exts"), QJsonArray::fromStringList(app.exts)},
                       {QStringLiteral("utis"), QJsonArray::fromStringList(app.utis)},
                       {QStringLiteral("servs"), services},
                       {QStringLiteral("ubiids"), QJsonArray::fromStringList(app.ubiContainerIds)},
                       {QStringLiteral("path"), app.path},
                       {QStringLiteral("mmtm"), app.metaModifiedTime}};
    putOptional(object, "lcnm", app.localName);
    putOptional(object, "vs", app.versionShort);
    putOptional(object, "exe", app.exec);
    putOptional(object, "ico", app.icon);
    return object;
}

VKLAppIndexDataPtr decodeApp(const QJsonValue& value)
{
    if (!value.isObject())
        return nullptr;
    JsonFieldReader reader(value.toObject(), QStringLiteral("an application"));
    VKLAppIndexData app;
    app.filename = reader.string(QStringLiteral("fnm"), true).value_or(QString());
    app.name = reader.string(QStringLiteral("nm"), true).value_or(QString());
    app.localName = reader.string(QStringLiteral("lcnm"));
    app.identifier = reader.string(QStringLiteral("id"), true).value_or(QString());
    app.version = reader.string(QStringLiteral("v"), true).value_or(QString());
    app.versionShort = reader.string(QStringLiteral("vs"));
    app.exec = reader.string(QStringLiteral("exe"));
    app.icon = reader.string(QStringLiteral("ico"));
    app.exts =
        withoutDuplicates(reader.strings(QStringLiteral("exts"), true).value_or(QStringList()));
    app.utis =
        withoutDuplicates(reader.strings(QStringLiteral("utis"), true).value_or(QStringList()));
    const QJsonArray services = reader.array(QStringLiteral("servs"), true).value_or(QJsonArray());
    app.ubiContainerIds = reader.strings(QStringLiteral("ubiids"), true).value_or(QStringList());
    app.path = reader.string(QStringLiteral("path"), true).value_or(QString());
    app.metaModifiedTime = reader.integer(QStringLiteral("mmtm"), true).value_or(0);
    if (!reader.ok())
        return nullptr;
    for (const QJsonValue& service : services) {
        auto decoded = decodeService(service);
        if (!decoded)
            return nullptr;
        app.services.push_back(std::move(*decoded));
    }
    return VKLAppIndexData::make(std::move(app));
}

} // namespace

VKLAppIndexDataCache VKLAppIndexDataCache::empty()
{
    VKLAppIndexDataCache cache;
    cache.updateTime = QDateTime::currentSecsSinceEpoch();
    return cache;
}

void VKLAppIndexDataCache::addOrReplace(VKLAppIndexDataPtr record)
{
    for (VKLAppIndexDataPtr& app : apps) {
        if (app->path == record->path) {
            app = std::move(record);
            return;
        }
    }
    apps.push_back(std::move(record));
}

QJsonArray VKLAppIndexDataCache::encodeApps(const std::vector<VKLAppIndexDataPtr>& apps)
{
    QJsonArray array;
    for (const VKLAppIndexDataPtr& app : apps) {
        if (app->shown)
            array.append(encodeApp(*app));
    }
    return array;
}

QByteArray VKLAppIndexDataCache::encode() const
{
    QJsonObject object{{QStringLiteral("v"), qint64(version)},
                       {QStringLiteral("utm"), updateTime},
                       {QStringLiteral("apps"), encodeApps(apps)}};
    putOptional(object, "lc", locale);
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<VKLAppIndexDataCache> VKLAppIndexDataCache::decode(const QByteArray& data)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    JsonFieldReader reader(document.object(), QStringLiteral("the application index"));
    VKLAppIndexDataCache cache;
    const auto version = reader.integer(QStringLiteral("v"), true);
    cache.updateTime = reader.integer(QStringLiteral("utm"), true).value_or(0);
    cache.locale = reader.string(QStringLiteral("lc"));
    const QJsonArray apps = reader.array(QStringLiteral("apps"), true).value_or(QJsonArray());
    if (!reader.ok() || !version || *version < 0)
        return std::nullopt;
    cache.version = quint64(*version);
    for (const QJsonValue& value : apps) {
        auto app = decodeApp(value);
        if (!app)
            return std::nullopt;
        cache.apps.push_back(std::move(app));
    }
    return cache;
}
