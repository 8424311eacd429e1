/*
 * Turns the application index into bytes and back, and writes them to disk. Encoding passes the
 * records through a TableWriter, which swaps strings, lists and maps for numbers, then puts the
 * header and the finished tables ahead of the records. Decoding reads the tables first, and the
 * records then look their numbers up in them. The layout is spelled out only by the order of the
 * calls on each side, so a field added, dropped or moved in an encode function needs the same
 * change in its decode function, and a new format version.
 */
#include "VKLAppIndexDataCache.h"

#include "Platform/Files/AtomicFileWriter.h"
#include "Platform/Files/DeferredSync.h"
#include "Platform/Files/FileError.h"
#include "Platform/Files/FilePath.h"
#include "Platform/Files/FileSystem.h"

#include <QDataStream>
#include <QDateTime>
#include <QHash>
#include <QIODevice>
#include <algorithm>

namespace {

// Opens every file: an older cache (JSON) or any other file never reads as one.
const QByteArray kMagic("TNXAPPIX", 8);
// The number of a string, list or map that is not there.
constexpr quint32 kNone = 0xFFFFFFFF;
// Fewest bytes one item of each table takes in the file: a count read from a damaged file is
// held against what is left before anything is made for it.
constexpr qint64 kStringBytes = 4;
// An empty list or map still takes four bytes, its count of zero.
constexpr qint64 kListBytes = 4;
constexpr qint64 kMapBytes = 4;
constexpr qint64 kAppBytes = 60;

void setStreamForm(QDataStream& stream)
{
    // Pins how Qt's own types are written, so that a different Qt release reads the same bytes.
    // Both directions must call this before the first value passes through the stream.
    stream.setVersion(QDataStream::Qt_6_4);
    // UTF-16 is read as it lies on this machine's order.
    stream.setByteOrder(QDataStream::LittleEndian);
}

// Each distinct string, string list and string map is stored once and named by its number in
// the records: records repeat the same MIME types in their actions, the same contexts and
// types, so a load makes each once and the records share it.
class TableWriter {
public:
    // The number is the string's position in m_strings, and the hash only finds it again: "a",
    // "b", "a" give 0, 1, 0. Entries are never removed or moved, so a number once given stays
    // right.
    quint32 string(const QString& text)
    {
        const auto found = m_stringNumbers.constFind(text);
        if (found != m_stringNumbers.constEnd())
            return *found;
        const auto number = quint32(m_strings.size());
        m_strings.append(text);
        m_stringNumbers.insert(text, number);
        return number;
    }
    quint32 optional(const std::optional<QString>& text) { return text ? string(*text) : kNone; }
    quint32 list(const QStringList& list)
    {
        // The key is the string numbers one after the other, four bytes each, so equal lists give
        // equal keys. Order counts: strings 0 and 1 make a different list from 1 and 0.
        QByteArray key;
        key.reserve(list.size() * 4);
        for (const QString& text : list)
            appendNumber(key, string(text));
        return numberOf(m_lists, m_listNumbers, key);
    }
    quint32 map(const QMap<QString, QString>& map)
    {
        // QMap goes through its keys in sorted order, so equal maps give the same key however they
        // were filled.
        QByteArray key;
        for (auto at = map.cbegin(); at != map.cend(); ++at) {
            appendNumber(key, string(at.key()));
            appendNumber(key, string(at.value()));
        }
        return numberOf(m_maps, m_mapNumbers, key);
    }
    void write(QDataStream& out) const
    {
        // Strings must come first: the reader resolves the lists and maps to strings while it
        // reads them.
        out << quint32(m_strings.size());
        for (const QString& text : m_strings)
            out << text;
        writeKeys(out, m_lists, 1);
        writeKeys(out, m_maps, 2);
    }

private:
    static void appendNumber(QByteArray& key, quint32 number)
    {
        key.append(reinterpret_cast<const char*>(&number), sizeof number);
    }
    // Lists and maps are numbered apart, so list 0 and map 0 have nothing to do with each other.
    // An empty key gets a number like any other, which keeps an empty list distinct from kNone.
    static quint32 numberOf(QList<QByteArray>& keys, QHash<QByteArray, quint32>& numbers,
                            const QByteArray& key)
    {
        const auto found = numbers.constFind(key);
        if (found != numbers.constEnd())
            return *found;
        const auto number = quint32(keys.size());
        keys.append(key);
        numbers.insert(key, number);
        return number;
    }
    // Each as its count of items, then their string numbers (`perItem` a piece).
    static void writeKeys(QDataStream& out, const QList<QByteArray>& keys, int perItem)
    {
        out << quint32(keys.size());
        for (const QByteArray& key : keys) {
            // A key of 16 bytes holds four numbers: four items of a list, or two pairs of a map.
            out << quint32(key.size() / 4 / perItem);
            // Written raw because << would put a byte length before the key, which the reader does
            // not expect.
            out.writeRawData(key.constData(), int(key.size()));
        }
    }

    QStringList m_strings;
    QHash<QString, quint32> m_stringNumbers;
    QList<QByteArray> m_lists;
    QHash<QByteArray, quint32> m_listNumbers;
    QList<QByteArray> m_maps;
    QHash<QByteArray, quint32> m_mapNumbers;
};

// Nine numbers of four bytes, 36 bytes in all. decodeApp() checks its count of services against
// that size, so a change here changes it too.
void encodeService(QDataStream& out, TableWriter& tables, const VKLAppIndexServiceItem& service)
{
    out << tables.string(service.id) << tables.optional(service.keyEquivalent)
        << tables.map(service.keyEquivalents) << tables.optional(service.localName)
        << tables.optional(service.message) << tables.optional(service.portName)
        << tables.map(service.requiredContext) << tables.list(service.sendFileTypes)
        << tables.list(service.sendTypes);
}

void encodeApp(QDataStream& out, TableWriter& tables, const VKLAppIndexData& app)
{
    out << tables.string(app.filename) << tables.string(app.name) << tables.optional(app.localName)
        << tables.string(app.identifier) << tables.string(app.version)
        << tables.optional(app.versionShort) << tables.optional(app.exec)
        << tables.optional(app.icon) << tables.list(app.exts) << tables.list(app.utis)
        << quint32(app.services.size());
    // The services stand between their count and the remaining fields, and are read back at the
    // same place.
    for (const VKLAppIndexServiceItem& service : app.services)
        encodeService(out, tables, service);
    out << tables.list(app.ubiContainerIds) << tables.string(app.path)
        << qint64(app.metaModifiedTime) << tables.list(app.categories);
}

// Reads what TableWriter wrote, then hands out its items by number. Any number out of range, a
// count larger than the bytes left could hold, or a string cut short fails the whole file.
class TableReader {
public:
    // Keeps a reference: the stream must outlive the reader. decodeApp() also reads from that
    // stream directly, so both move one shared position.
    explicit TableReader(QDataStream& in)
        : m_in(in)
    {}

    // Must succeed before any item is asked for by number, and leaves the stream at the first byte
    // after the tables.
    bool read()
    {
        quint32 count = 0;
        if (!readCount(count, kStringBytes))
            return false;
        m_strings.resize(count);
        for (QString& text : m_strings) {
            m_in >> text;
            if (m_in.status() != QDataStream::Ok)
                return false;
        }
        return readLists() && readMaps();
    }

    // With 40 bytes left and 4 bytes each, a count of 10 passes and 11 fails. This bounds the
    // memory the callers set aside, since they size their lists from the count.
    bool readCount(quint32& count, qint64 bytesEach)
    {
        m_in >> count;
        return m_in.status() == QDataStream::Ok &&
               qint64(count) <= m_in.device()->bytesAvailable() / bytesEach;
    }
    bool string(QString& text)
    {
        const quint32 number = next();
        // A failed read arrives as kNone, which lies past the end of the table, so this one test
        // covers both cases.
        if (number >= m_strings.size())
            return false;
        text = m_strings[number];
        return true;
    }
    bool optional(std::optional<QString>& text)
    {
        const quint32 number = next();
        if (number == kNone) {
            text.reset();
            // kNone means an absent value but is also what next() returns after a failed read.
            // Only the stream's status tells them apart.
            return m_in.status() == QDataStream::Ok;
        }
        if (number >= m_strings.size())
            return false;
        text = m_strings[number];
        return true;
    }
    // `unique` picks the copy without repeats, prepared once for each list in readLists(), so
    // records that name the same list share it.
    bool list(QStringList& list, bool unique = false)
    {
        const quint32 number = next();
        if (number >= m_lists.size())
            return false;
        list = unique ? m_uniqueLists[number] : m_lists[number];
        return true;
    }
    bool map(QMap<QString, QString>& map)
    {
        const quint32 number = next();
        if (number >= m_maps.size())
            return false;
        map = m_maps[number];
        return true;
    }

private:
    quint32 next()
    {
        quint32 number = kNone;
        m_in >> number;
        return m_in.status() == QDataStream::Ok ? number : kNone;
    }
    bool readLists()
    {
        quint32 count = 0;
        if (!readCount(count, kListBytes))
            return false;
        m_lists.resize(count);
        m_uniqueLists.resize(count);
        for (quint32 i = 0; i < count; ++i) {
            quint32 items = 0;
            // Four bytes for each string number.
            if (!readCount(items, 4))
                return false;
            QStringList& list = m_lists[i];
            list.reserve(items);
            for (quint32 item = 0; item < items; ++item) {
                QString text;
                if (!string(text))
                    return false;
                list.append(std::move(text));
            }
            QStringList unique = list;
            // A list such as a, b, a is kept here as a, b. Without repeats the original is stored
            // again, so both tables share one storage.
            m_uniqueLists[i] = unique.removeDuplicates() ? unique : list;
        }
        return true;
    }
    bool readMaps()
    {
        quint32 count = 0;
        if (!readCount(count, kMapBytes))
            return false;
        m_maps.resize(count);
        for (QMap<QString, QString>& map : m_maps) {
            quint32 items = 0;
            // Eight bytes a pair: the number of the key and the number of the value.
            if (!readCount(items, 8))
                return false;
            for (quint32 item = 0; item < items; ++item) {
                QString key;
                QString value;
                if (!string(key) || !string(value))
                    return false;
                // If a key comes twice, the later value stands.
                map.insert(key, value);
            }
        }
        return true;
    }

    QDataStream& m_in;
    std::vector<QString> m_strings;
    std::vector<QStringList> m_lists;
    // The same lists, each item once (the applications' own types are kept so).
    std::vector<QStringList> m_uniqueLists;
    std::vector<QMap<QString, QString>> m_maps;
};

bool decodeService(TableReader& in, VKLAppIndexServiceItem& service)
{
    // The chain reads from left to right and stops at the first failure, so its order is the order
    // of encodeService().
    return in.string(service.id) && in.optional(service.keyEquivalent) &&
           in.map(service.keyEquivalents) && in.optional(service.localName) &&
           in.optional(service.message) && in.optional(service.portName) &&
           in.map(service.requiredContext) && in.list(service.sendFileTypes) &&
           in.list(service.sendTypes);
}

VKLAppIndexDataPtr decodeApp(QDataStream& stream, TableReader& in)
{
    VKLAppIndexData app;
    quint32 services = 0;
    // Fields are read in the order encodeApp() wrote them. The 36 is the size of one encoded
    // service: with 80 bytes left, at most two are accepted.
    if (!in.string(app.filename) || !in.string(app.name) || !in.optional(app.localName) ||
        !in.string(app.identifier) || !in.string(app.version) || !in.optional(app.versionShort) ||
        !in.optional(app.exec) || !in.optional(app.icon) || !in.list(app.exts, true) ||
        !in.list(app.utis, true) || !in.readCount(services, 36))
        return nullptr;
    app.services.resize(services);
    for (VKLAppIndexServiceItem& service : app.services) {
        if (!decodeService(in, service))
            return nullptr;
    }
    qint64 modified = 0;
    if (!in.list(app.ubiContainerIds) || !in.string(app.path))
        return nullptr;
    // The time is stored in place as eight bytes, not as a number into a table, so it bypasses the
    // TableReader.
    stream >> modified;
    if (stream.status() != QDataStream::Ok || !in.list(app.categories))
        return nullptr;
    app.metaModifiedTime = modified;
    // `shown` keeps its default of true, which fits because encode() leaves out records that are
    // not shown.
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
    // The place in the list is kept, which matters because storesSameAs() compares in order.
    // Neither the record nor the entries of the list may be null, as their paths are read.
    for (VKLAppIndexDataPtr& app : apps) {
        if (app->path == record->path) {
            // The record is moved from here, so the loop must not go on to compare its path again.
            app = std::move(record);
            return;
        }
    }
    apps.push_back(std::move(record));
}

QByteArray VKLAppIndexDataCache::encode() const
{
    // The records first, as numbers, so the tables they name are complete when written.
    TableWriter tables;
    // Held apart from the final bytes because the tables precede the records in the file but are
    // complete only after the last record.
    QByteArray records;
    {
        QDataStream out(&records, QIODevice::WriteOnly);
        setStreamForm(out);
        // Must count by the same condition as the loop below: decode() reads exactly this many
        // records and refuses bytes left over.
        const auto stored = std::count_if(apps.cbegin(), apps.cend(),
                                          [](const VKLAppIndexDataPtr& app) { return app->shown; });
        out << tables.optional(locale) << quint32(stored);
        for (const VKLAppIndexDataPtr& app : apps) {
            if (app->shown)
                encodeApp(out, tables, *app);
        }
    }
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    setStreamForm(out);
    // The magic, the version and the time take 8, 4 and 8 bytes, so the tables start at byte 20.
    out.writeRawData(kMagic.constData(), int(kMagic.size()));
    out << quint32(version) << qint64(updateTime);
    tables.write(out);
    out.writeRawData(records.constData(), int(records.size()));
    return bytes;
}

bool VKLAppIndexDataCache::storesSameAs(const VKLAppIndexDataCache& other) const
{
    // updateTime is left out, so a scan that found nothing new compares as the same.
    if (version != other.version || locale != other.locale)
        return false;
    // Steps over records that are not shown: A, hidden, B equals A, B, while B, A does not.
    const auto nextStored = [](auto at, auto end) {
        return std::find_if(at, end, [](const VKLAppIndexDataPtr& app) { return app->shown; });
    };
    auto a = nextStored(apps.cbegin(), apps.cend());
    auto b = nextStored(other.apps.cbegin(), other.apps.cend());
    for (; a != apps.cend() && b != other.apps.cend();
         a = nextStored(a + 1, apps.cend()), b = nextStored(b + 1, other.apps.cend())) {
        // A record carried over from one index to the next is often the same object, and then its
        // fields need no comparing.
        if (*a != *b && !(*a)->sameContent(**b))
            return false;
    }
    // Both must have run out together, else one index holds further shown records.
    return a == apps.cend() && b == other.apps.cend();
}

std::optional<VKLAppIndexDataCache> VKLAppIndexDataCache::decode(const QByteArray& data)
{
    // Data shorter than the magic fails here too, so the skip below stays within the data.
    if (!data.startsWith(kMagic))
        return std::nullopt;
    QDataStream stream(data);
    setStreamForm(stream);
    stream.skipRawData(int(kMagic.size()));
    quint32 version = 0;
    VKLAppIndexDataCache cache;
    stream >> version >> cache.updateTime;
    // Another version lays its records out otherwise: it reads as no cache and is written anew.
    if (stream.status() != QDataStream::Ok || version != formatVersion)
        return std::nullopt;
    cache.version = version;
    TableReader in(stream);
    quint32 count = 0;
    // The order is fixed: tables, then the locale, which is itself a number into them, then the
    // count of records.
    if (!in.read() || !in.optional(cache.locale) || !in.readCount(count, kAppBytes))
        return std::nullopt;
    cache.apps.reserve(count);
    for (quint32 i = 0; i < count; ++i) {
        VKLAppIndexDataPtr app = decodeApp(stream, in);
        // One bad record discards the whole index, so a caller never gets a partly filled one.
        if (!app)
            return std::nullopt;
        cache.apps.push_back(std::move(app));
    }
    // Bytes after the last record mean that the counts and the content disagree, so the data is
    // refused.
    if (stream.status() != QDataStream::Ok || !stream.atEnd())
        return std::nullopt;
    return cache;
}

bool VKLAppIndexDataCache::save(const QString& path) const
{
    return saveBytes(path, encode());
}

bool VKLAppIndexDataCache::saveBytes(const QString& path, const QByteArray& bytes)
{
    // A FileError from any step becomes false, and other exceptions pass through to the caller.
    try {
        platform::FileSystem& files = platform::FileSystem::shared();
        files.createDirectory(platform::parentFolder(path), true);
        const auto writer = files.createWriter(path);
        writer->write(bytes);
        writer->commit(std::nullopt, platform::AtomicFileWriter::Existing::replace);
        // Comes after the commit, when the path already names the new file. The true returned
        // below therefore does not mean that the bytes have reached the disk.
        platform::DeferredSync::shared().syncLater(path);
        return true;
    } catch (const platform::FileError&) {
        return false;
    }
}
