#include "VKLAppIndexDataCache.h"

#include "Core/JsonFieldReader.h"
#include "VKLCompactJsonWriter.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

void putOptional(VKLCompactJsonWriter& out, const char* key, const std::optional<QString>& value)
{
    if (value)
        out.string(key, *value);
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

void encodeService(VKLCompactJsonWriter& out, const VKLAppIndexServiceItem& service)
{
    out.beginObject();
    out.string("id", service.id);
    putOptional(out, "ke", service.keyEquivalent);
    out.stringMap("kes", service.keyEquivalents);
    putOptional(out, "lnm", service.localName);
    putOptional(out, "msg", service.message);
    putOptional(out, "pnm", service.portName);
    out.stringMap("rctx", service.requiredContext);
    out.strings("sfts", service.sendFileTypes);
    out.strings("sts", service.sendTypes);
    out.endObject();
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

void encodeApp(VKLCompactJsonWriter& out, const VKLAppIndexData& app)
{
    out.beginObject();
    out.string("fnm", app.filename);
    out.string("nm", app.name);
    putOptional(out, "lcnm", app.localName);
    out.string("id", app.identifier);
    out.string("v", app.version);
    putOptional(out, "vs", app.versionShort);
    putOptional(out, "exe", app.exec);
    putOptional(out, "ico", app.icon);
    out.strings("exts", app.exts);
    out.strings("utis", app.utis);
    out.beginArray("servs");
    for (const VKLAppIndexServiceItem& service : app.services)
        encodeService(out, service);
    out.endArray();
    out.strings("ubiids", app.ubiContainerIds);
    out.string("path", app.path);
    out.integer("mmtm", app.metaModifiedTime);
    out.endObject();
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

void VKLAppIndexDataCache::encodeApps(VKLCompactJsonWriter& out,
                                      const std::vector<VKLAppIndexDataPtr>& apps)
{
    out.beginArray("apps");
    for (const VKLAppIndexDataPtr& app : apps) {
        if (app->shown)
            encodeApp(out, *app);
    }
    out.endArray();
}

QByteArray VKLAppIndexDataCache::encode(bool withUpdateTime) const
{
    VKLCompactJsonWriter out;
    // About what a record with a few types and Services takes.
    out.reserve(qsizetype(apps.size()) * 1024);
    out.beginObject();
    out.integer("v", qint64(version));
    if (withUpdateTime)
        out.integer("utm", updateTime);
    putOptional(out, "lc", locale);
    encodeApps(out, apps);
    out.endObject();
    return out.take();
}

QByteArray VKLAppIndexDataCache::encode() const
{
    return encode(true);
}

QByteArray VKLAppIndexDataCache::content() const
{
    return encode(false);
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
