/*
 * Turns the memo of scanned desktop files into one byte array and back. encode() writes a magic,
 * the version and the record count, then for each record its key, file facts and entry; decode()
 * walks the same order and gives up at the first thing that does not fit. Writer and Reader mirror
 * each other field by field, so a change to one needs the same change in the other and a new
 * formatVersion.
 */
#include "VKLDesktopEntryMemoFile.h"

#include "Platform/Files/FileReader.h"
#include "VKLAppIndexDataCache.h"

#include <QDataStream>
#include <QIODevice>

using platform::DesktopAction;
using platform::DesktopEntry;

namespace {

const QByteArray kMagic("TNXAPPEN", 8);
constexpr qint64 kMaxFileSize = 256 << 20;
// Fewest bytes an item takes in the file, so a count read from a damaged file is held against
// what is left before anything is made for it.
constexpr qint64 kStringBytes = 4;
// Five 8-byte facts and the entry's eleven strings: 40 + 44 = 84. A record really takes at least
// 109 bytes (its key, the flag byte and five counts come on top), but a floor set too low only
// lets more counts through, while one set too high would refuse good files.
constexpr qint64 kReadBytes = 40 + 11 * kStringBytes;
constexpr qint64 kActionBytes = 4 * kStringBytes;

// Both directions must use the same form: the version fixes how a QString is laid out whichever Qt
// runs, the byte order how integers are.
void setStreamForm(QDataStream& stream)
{
    stream.setVersion(QDataStream::Qt_6_4);
    stream.setByteOrder(QDataStream::LittleEndian);
}

class Writer {
public:
    explicit Writer(QDataStream& out)
        : m_out(out)
    {}
    void list(const QStringList& list)
    {
        m_out << quint32(list.size());
        for (const QString& text : list)
            m_out << text;
    }
    void entry(const DesktopEntry& entry)
    {
        // The three flags share one byte: terminal and hidden without noDisplay give 1 | 4 = 5.
        m_out << entry.id << entry.filePath << entry.type << entry.name << entry.untranslatedName
              << entry.genericName << entry.comment << entry.icon << entry.exec << entry.tryExec
              << entry.workingDirectory
              << quint8((entry.terminal ? 1 : 0) | (entry.noDisplay ? 2 : 0) |
                        (entry.hidden ? 4 : 0));
        list(entry.mimeTypes);
        list(entry.categories);
        list(entry.onlyShowIn);
        list(entry.notShowIn);
        m_out << quint32(entry.actions.size());
        for (const DesktopAction& action : entry.actions)
            m_out << action.id << action.name << action.icon << action.exec;
    }
    void facts(const VKLDesktopEntryMemo::Facts& facts)
    {
        // Fixed widths, because time_t, off_t, ino_t and dev_t differ between platforms.
        m_out << qint64(facts.modified.tv_sec) << qint64(facts.modified.tv_nsec)
              << qint64(facts.size) << quint64(facts.inode) << quint64(facts.device);
    }

private:
    QDataStream& m_out;
};

class Reader {
public:
    explicit Reader(QDataStream& in)
        : m_in(in)
    {}
    bool ok() const { return m_in.status() == QDataStream::Ok; }
    bool count(quint32& count, qint64 bytesEach)
    {
        m_in >> count;
        // With 100 bytes left and 4 bytes for each item, a count of 25 passes and 26 fails.
        // Passing does not promise whole items; reading them shows that.
        return ok() && qint64(count) <= m_in.device()->bytesAvailable() / bytesEach;
    }
    bool strings(std::initializer_list<QString*> texts)
    {
        for (QString* text : texts)
            m_in >> *text;
        // The stream keeps its first error, so one test after the last string covers them all.
        return ok();
    }
    bool list(QStringList& list)
    {
        quint32 items = 0;
        if (!count(items, kStringBytes))
            return false;
        list.reserve(items);
        for (quint32 i = 0; i < items && ok(); ++i) {
            QString text;
            m_in >> text;
            list.append(std::move(text));
        }
        return ok();
    }
    bool entry(DesktopEntry& entry)
    {
        quint8 flags = 0;
        if (!strings({&entry.id, &entry.filePath, &entry.type, &entry.name, &entry.untranslatedName,
                      &entry.genericName, &entry.comment, &entry.icon, &entry.exec, &entry.tryExec,
                      &entry.workingDirectory}))
            return false;
        // Not tested here: a missing byte leaves the stream in error, and the first list() below
        // then fails.
        m_in >> flags;
        entry.terminal = flags & 1;
        entry.noDisplay = flags & 2;
        entry.hidden = flags & 4;
        quint32 actions = 0;
        if (!list(entry.mimeTypes) || !list(entry.categories) || !list(entry.onlyShowIn) ||
            !list(entry.notShowIn) || !count(actions, kActionBytes))
            return false;
        entry.actions.resize(actions);
        for (DesktopAction& action : entry.actions) {
            if (!strings({&action.id, &action.name, &action.icon, &action.exec}))
                return false;
        }
        return true;
    }
    bool facts(VKLDesktopEntryMemo::Facts& facts)
    {
        qint64 seconds = 0, nanoseconds = 0, size = 0;
        quint64 inode = 0, device = 0;
        m_in >> seconds >> nanoseconds >> size >> inode >> device;
        facts.modified.tv_sec = time_t(seconds);
        facts.modified.tv_nsec = long(nanoseconds);
        facts.size = off_t(size);
        facts.inode = ino_t(inode);
        facts.device = dev_t(device);
        return ok();
    }

private:
    QDataStream& m_in;
};

} // namespace

QByteArray VKLDesktopEntryMemoFile::encode(const VKLDesktopEntryMemo::Reads& reads)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    setStreamForm(out);
    // Raw, without the length that << would put before a QByteArray, so decode() can compare the
    // leading bytes directly.
    out.writeRawData(kMagic.constData(), int(kMagic.size()));
    out << formatVersion << quint32(reads.size());
    Writer writer(out);
    for (auto at = reads.cbegin(); at != reads.cend(); ++at) {
        out << at.key();
        writer.facts(at->facts);
        writer.entry(at->entry);
    }
    return bytes;
}

std::optional<VKLDesktopEntryMemo::Reads> VKLDesktopEntryMemoFile::decode(const QByteArray& data)
{
    if (!data.startsWith(kMagic))
        return std::nullopt;
    const QByteArray body = data.sliced(kMagic.size());
    QDataStream stream(body);
    setStreamForm(stream);
    quint32 version = 0;
    stream >> version;
    Reader in(stream);
    quint32 count = 0;
    if (!in.ok() || version != formatVersion || !in.count(count, kReadBytes))
        return std::nullopt;
    VKLDesktopEntryMemo::Reads reads;
    reads.reserve(count);
    for (quint32 i = 0; i < count; ++i) {
        QString key;
        VKLDesktopEntryMemo::Read read;
        // One bad record discards those already read: the caller gets all or nothing.
        if (!in.strings({&key}) || !in.facts(read.facts) || !in.entry(read.entry))
            return std::nullopt;
        reads.insert(key, std::move(read));
    }
    // Bytes left after the last record mean that count and content disagree, so the whole file is
    // refused.
    if (!in.ok() || !stream.atEnd())
        return std::nullopt;
    return reads;
}

std::optional<VKLDesktopEntryMemo::Reads> VKLDesktopEntryMemoFile::load(const QString& path)
{
    const auto data = platform::readSmallFile(path, kMaxFileSize);
    return data ? decode(*data) : std::nullopt;
}

bool VKLDesktopEntryMemoFile::save(const QString& path, const VKLDesktopEntryMemo::Reads& reads)
{
    return VKLAppIndexDataCache::saveBytes(path, encode(reads));
}
