#include "VKLAppIndexDataCache.h"

#include "Model/VKLParallelSlices.h"
#include "Platform/Files/AtomicFileWriter.h"
#include "Platform/Files/DeferredSync.h"
#include "Platform/Files/FileError.h"
#include "Platform/Files/FilePath.h"
#include "Platform/Files/FileSystem.h"
#include "VKLCompactJsonReader.h"
#include "VKLCompactJsonWriter.h"

#include <QDateTime>
#include <algorithm>
#include <array>
#include <mutex>

namespace {

void putOptional(VKLCompactJsonWriter& out, const char* key, const std::optional<QString>& value)
{
    if (value)
        out.string(key, *value);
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

// The members of one object, each read by `member(key)` (false for an unknown one, which is
// skipped); a null member counts as absent. `required` (a bit per member, in the order of
// `keys`) says which must be there.
template <size_t N, class Member>
bool readMembers(VKLCompactJsonReader& in, const std::array<const char*, N>& keys, quint32 required,
                 Member member)
{
    if (!in.beginObject())
        return false;
    quint32 seen = 0;
    std::string key;
    while (in.nextMember(key)) {
        size_t index = 0;
        while (index < N && key != keys[index])
            ++index;
        if (index == N || in.takeNull()) {
            if (in.ok() && index == N && !in.skipValue())
                return false;
            if (index < N)
                seen &= ~(quint32(1) << index);
            continue;
        }
        if (!member(index))
            return in.fail();
        seen |= quint32(1) << index;
    }
    return in.ok() && (seen & required) == required;
}

bool readOptional(VKLCompactJsonReader& in, std::optional<QString>& value)
{
    QString text;
    if (!in.readString(text))
        return false;
    value = std::move(text);
    return true;
}

std::optional<VKLAppIndexServiceItem> decodeService(VKLCompactJsonReader& in)
{
    static constexpr std::array<const char*, 9> keys{"id",  "ke",   "kes",  "lnm", "msg",
                                                     "pnm", "rctx", "sfts", "sts"};
    // id, kes, rctx, sfts and sts must be there.
    constexpr quint32 required = 1 | 4 | 64 | 128 | 256;
    VKLAppIndexServiceItem service;
    const bool read = readMembers(in, keys, required, [&](size_t index) {
        switch (index) {
        case 0:
            return in.readString(service.id);
        case 1:
            return readOptional(in, service.keyEquivalent);
        case 2:
            return in.readStringMap(service.keyEquivalents);
        case 3:
            return readOptional(in, service.localName);
        case 4:
            return readOptional(in, service.message);
        case 5:
            return readOptional(in, service.portName);
        case 6:
            return in.readStringMap(service.requiredContext);
        case 7:
            return in.readStrings(service.sendFileTypes);
        default:
            return in.readStrings(service.sendTypes);
        }
    });
    if (!read)
        return std::nullopt;
    return service;
}

bool readServices(VKLCompactJsonReader& in, std::vector<VKLAppIndexServiceItem>& services)
{
    services.clear();
    if (!in.beginArray())
        return false;
    while (in.nextElement()) {
        auto service = decodeService(in);
        if (!service)
            return in.fail();
        services.push_back(std::move(*service));
    }
    return in.ok();
}

VKLAppIndexDataPtr decodeApp(VKLCompactJsonReader& in)
{
    static constexpr std::array<const char*, 14> keys{"fnm",   "nm",     "lcnm", "id",   "v",
                                                      "vs",    "exe",    "ico",  "exts", "utis",
                                                      "servs", "ubiids", "path", "mmtm"};
    // All but lcnm, vs, exe and ico must be there.
    constexpr quint32 required = 0x3FFF & ~(4u | 32u | 64u | 128u);
    VKLAppIndexData app;
    const bool read = readMembers(in, keys, required, [&](size_t index) {
        switch (index) {
        case 0:
            return in.readString(app.filename);
        case 1:
            return in.readString(app.name);
        case 2:
            return readOptional(in, app.localName);
        case 3:
            return in.readString(app.identifier);
        case 4:
            return in.readString(app.version);
        case 5:
            return readOptional(in, app.versionShort);
        case 6:
            return readOptional(in, app.exec);
        case 7:
            return readOptional(in, app.icon);
        case 8:
            return in.readStrings(app.exts);
        case 9:
            return in.readStrings(app.utis);
        case 10:
            return readServices(in, app.services);
        case 11:
            return in.readStrings(app.ubiContainerIds);
        case 12:
            return in.readString(app.path);
        default:
            return in.readInteger(app.metaModifiedTime);
        }
    });
    if (!read)
        return nullptr;
    app.exts = withoutDuplicates(std::move(app.exts));
    app.utis = withoutDuplicates(std::move(app.utis));
    return VKLAppIndexData::make(std::move(app));
}

bool readApps(VKLCompactJsonReader& in, std::vector<VKLAppIndexDataPtr>& apps)
{
    apps.clear();
    if (!in.beginArray())
        return false;
    while (in.nextElement()) {
        auto app = decodeApp(in);
        if (!app)
            return in.fail();
        apps.push_back(std::move(app));
    }
    return in.ok();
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
    // Thousands of records are encoded in slices on several threads and joined in order.
    constexpr qsizetype recordsPerThread = 256;
    std::mutex mutex;
    std::vector<std::pair<qsizetype, QByteArray>> slices;
    VKLParallelSlices::run(qsizetype(apps.size()), recordsPerThread,
                           [&](qsizetype begin, qsizetype end) {
                               VKLCompactJsonWriter slice;
                               slice.reserve((end - begin) * 1024);
                               for (qsizetype i = begin; i < end; ++i) {
                                   if (apps[size_t(i)]->shown)
                                       encodeApp(slice, *apps[size_t(i)]);
                               }
                               const std::lock_guard lock(mutex);
                               slices.emplace_back(begin, slice.take());
                           });
    std::sort(slices.begin(), slices.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    out.beginArray("apps");
    for (const auto& [begin, slice] : slices)
        out.values(slice);
    out.endArray();
}

QByteArray VKLAppIndexDataCache::encode() const
{
    VKLCompactJsonWriter out;
    // About what a record with a few types and Services takes.
    out.reserve(qsizetype(apps.size()) * 1024);
    out.beginObject();
    out.integer("v", qint64(version));
    out.integer("utm", updateTime);
    putOptional(out, "lc", locale);
    encodeApps(out, apps);
    out.endObject();
    return out.take();
}

bool VKLAppIndexDataCache::storesSameAs(const VKLAppIndexDataCache& other) const
{
    if (version != other.version || locale != other.locale)
        return false;
    const auto nextStored = [](auto at, auto end) {
        return std::find_if(at, end, [](const VKLAppIndexDataPtr& app) { return app->shown; });
    };
    auto a = nextStored(apps.cbegin(), apps.cend());
    auto b = nextStored(other.apps.cbegin(), other.apps.cend());
    for (; a != apps.cend() && b != other.apps.cend();
         a = nextStored(a + 1, apps.cend()), b = nextStored(b + 1, other.apps.cend())) {
        if (*a != *b && !(*a)->sameContent(**b))
            return false;
    }
    return a == apps.cend() && b == other.apps.cend();
}

std::optional<VKLAppIndexDataCache> VKLAppIndexDataCache::decode(const QByteArray& data)
{
    // Read member by member: the index loads at start-up, and a document tree of thousands of
    // records would cost more than reading their desktop entries.
    VKLCompactJsonReader in(data);
    static constexpr std::array<const char*, 4> keys{"v", "utm", "lc", "apps"};
    VKLAppIndexDataCache cache;
    qint64 version = -1;
    std::optional<QString> locale;
    const bool read = readMembers(in, keys, 1 | 2 | 8, [&](size_t index) {
        switch (index) {
        case 0:
            return in.readInteger(version);
        case 1:
            return in.readInteger(cache.updateTime);
        case 2:
            return readOptional(in, cache.locale);
        default:
            return readApps(in, cache.apps);
        }
    });
    if (!read || !in.atEnd() || version < 0)
        return std::nullopt;
    cache.version = quint64(version);
    return cache;
}

bool VKLAppIndexDataCache::save(const QString& path) const
{
    try {
        platform::FileSystem& files = platform::FileSystem::shared();
        files.createDirectory(platform::parentFolder(path), true);
        const auto writer = files.createWriter(path);
        writer->write(encode());
        writer->commit(std::nullopt, platform::AtomicFileWriter::Existing::replace);
        platform::DeferredSync::shared().syncLater(path);
        return true;
    } catch (const platform::FileError&) {
        return false;
    }
}
