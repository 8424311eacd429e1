/*
 * Parses key-file text into groups of raw values and decodes a value only when it is asked for.
 * load() chains read() and parse(); the lookups all go through rawValue(), after which string()
 * and localeStringFor() apply unescape() and stringList() applies splitList(). Decoding has to
 * wait until then because `\;` has a meaning only in lists. Groups are kept in file order in a
 * vector, with a hash from name to index beside it.
 */
#include "XdgKeyFile.h"

#include "Platform/Files/FileReader.h"

#include <QLocale>

namespace platform {

namespace {

// Decodes the escape after a backslash; absent for one the string escapes do not define.
std::optional<QChar> escaped(QChar c)
{
    // `\;` is not among these, as it belongs to lists alone; splitList() tests for it before
    // calling here. On an absent result the callers keep the backslash.
    switch (c.unicode()) {
    case 's':
        return QLatin1Char(' ');
    case 'n':
        return QLatin1Char('\n');
    case 't':
        return QLatin1Char('\t');
    case 'r':
        return QLatin1Char('\r');
    case '\\':
        return QLatin1Char('\\');
    default:
        return std::nullopt;
    }
}

} // namespace

QString messagesLocale()
{
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString value = QString::fromLocal8Bit(qgetenv(variable));
        // An unset variable and an empty one look the same here, and both pass the choice on to
        // the next.
        if (!value.isEmpty())
            return value;
    }
    return QLocale::system().name();
}

QStringList localeCandidates(const QString& locale)
{
    QString rest = locale;
    QString modifier;
    // The modifier comes off before the encoding, since cutting at the dot first would lose it.
    // `de_DE.UTF-8@euro` leaves modifier `euro`, language `de` and country `DE`, and so gives
    // `de_DE@euro`, `de_DE`, `de@euro`, `de`.
    if (const qsizetype at = rest.indexOf(QLatin1Char('@')); at >= 0) {
        modifier = rest.mid(at + 1);
        rest.truncate(at);
    }
    if (const qsizetype dot = rest.indexOf(QLatin1Char('.')); dot >= 0)
        rest.truncate(dot);
    QString language = rest;
    QString country;
    if (const qsizetype underscore = rest.indexOf(QLatin1Char('_')); underscore >= 0) {
        language = rest.left(underscore);
        country = rest.mid(underscore + 1);
    }
    // With no candidates, localeStringFor() goes straight to the plain key.
    if (language.isEmpty() || language == QLatin1String("C") || language == QLatin1String("POSIX"))
        return {};

    QStringList result;
    const QString withCountry = language + QLatin1Char('_') + country;
    if (!country.isEmpty() && !modifier.isEmpty())
        result.append(withCountry + QLatin1Char('@') + modifier);
    if (!country.isEmpty())
        result.append(withCountry);
    if (!modifier.isEmpty())
        result.append(language + QLatin1Char('@') + modifier);
    result.append(language);
    return result;
}

XdgKeyFile XdgKeyFile::parse(const QByteArray& data)
{
    // An empty function tests as false, which the other overload takes as "keep every key".
    return parse(data, KeyFilter());
}

XdgKeyFile XdgKeyFile::parse(const QByteArray& data, const KeyFilter& keep)
{
    XdgKeyFile file;
    Group* current = nullptr;
    // Views into the data: a line or key that is passed over costs no copy.
    const QByteArrayView all(data);
    for (qsizetype next = 0; next < all.size();) {
        qsizetype end = all.indexOf('\n', next);
        // The last line may lack a newline; `next` then lands one past the size and ends the loop.
        if (end < 0)
            end = all.size();
        QByteArrayView line = all.sliced(next, end - next);
        next = end + 1;
        // Trailing characters of a value are kept, so the `\r` of a CRLF line would otherwise
        // become part of it.
        if (line.endsWith('\r'))
            line.chop(1);
        const QByteArrayView trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith('#'))
            continue;
        if (trimmed.startsWith('[') && trimmed.endsWith(']')) {
            const QString name = QString::fromUtf8(trimmed.sliced(1, trimmed.size() - 2));
            auto place = file.m_groupIndex.constFind(name);
            if (place == file.m_groupIndex.constEnd()) {
                // The size before the push is the index the new group is about to get.
                place = file.m_groupIndex.insert(name, file.m_groups.size());
                file.m_groups.push_back({name, {}});
            }
            // Taken again after each possible push, which may move the groups in memory; this is
            // also why the hash holds indexes and not pointers.
            current = &file.m_groups[*place];
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        // Covers keys before the first header, lines without `=` (-1) and lines starting with it
        // (0). Only the first `=` splits, so `Exec=env A=1 prog` keeps `env A=1 prog` as its
        // value.
        if (!current || equals <= 0)
            continue;
        const QByteArrayView keyBytes = line.first(equals).trimmed();
        // The filter sees a view into the data, valid only as long as the data is.
        if (keyBytes.isEmpty() || (keep && !keep(keyBytes)))
            continue;
        QByteArrayView value = line.sliced(equals + 1);
        // Only blanks before the value go; those after it are part of it.
        while (!value.isEmpty() && (value.front() == ' ' || value.front() == '\t'))
            value = value.sliced(1);
        current->values.insert(QString::fromUtf8(keyBytes), QString::fromUtf8(value));
    }
    return file;
}

std::optional<XdgKeyFile> XdgKeyFile::load(const QString& path)
{
    const auto data = read(path);
    if (!data)
        return std::nullopt;
    return parse(*data);
}

std::optional<QByteArray> XdgKeyFile::read(const QString& path, struct stat* facts)
{
    // Real desktop entries and mimeapps.list files are kilobytes.
    constexpr qint64 maxKeyFileSize = 4 << 20;
    // The limit of 4 << 20 is 4,194,304 bytes.
    return readSmallFile(path, maxKeyFileSize, nullptr, facts);
}

const XdgKeyFile::Group* XdgKeyFile::group(const QString& name) const
{
    // The pointer returned refers into m_groups, so it must not outlive this object or a change to
    // its groups.
    const auto place = m_groupIndex.constFind(name);
    return place == m_groupIndex.constEnd() ? nullptr : &m_groups[*place];
}

QStringList XdgKeyFile::groups() const
{
    QStringList names;
    for (const Group& g : m_groups)
        names.append(g.name);
    return names;
}

bool XdgKeyFile::hasGroup(const QString& name) const
{
    return group(name) != nullptr;
}

bool XdgKeyFile::hasKey(const QString& groupName, const QString& key) const
{
    // A key with an empty value counts as present, which string() cannot tell from a missing one.
    return rawValue(groupName, key).has_value();
}

QStringList XdgKeyFile::keys(const QString& groupName) const
{
    const Group* g = group(groupName);
    return g ? QStringList(g->values.keys()) : QStringList();
}

std::optional<QString> XdgKeyFile::rawValue(const QString& groupName, const QString& key) const
{
    const Group* g = group(groupName);
    if (!g)
        return std::nullopt;
    const auto it = g->values.constFind(key);
    if (it == g->values.constEnd())
        return std::nullopt;
    return *it;
}

QString XdgKeyFile::string(const QString& groupName, const QString& key) const
{
    return unescape(rawValue(groupName, key).value_or(QString()));
}

QString XdgKeyFile::localeString(const QString& groupName, const QString& key,
                                 const QString& locale) const
{
    return localeStringFor(groupName, key, localeCandidates(locale));
}

QString XdgKeyFile::localeStringFor(const QString& groupName, const QString& key,
                                    const QStringList& candidates) const
{
    // The first variant present wins, even with an empty value. For `Name` and the candidates
    // `de_DE`, `de`, the keys tried are `Name[de_DE]`, `Name[de]` and then `Name`.
    for (const QString& candidate : candidates) {
        if (auto value = rawValue(groupName, key + QLatin1Char('[') + candidate + QLatin1Char(']')))
            return unescape(*value);
    }
    return string(groupName, key);
}

QStringList XdgKeyFile::stringList(const QString& groupName, const QString& key) const
{
    // The raw text must be split before it is unescaped. `a\\;b` holds two items, `a\` and `b`;
    // unescaped first it would read `a\;b` and come out as the one item `a;b`.
    return splitList(rawValue(groupName, key).value_or(QString()));
}

bool XdgKeyFile::boolean(const QString& groupName, const QString& key, bool fallback) const
{
    const auto value = rawValue(groupName, key);
    if (!value)
        return fallback;
    // The comparison is case-sensitive, so `True` gives the fallback, while `false` gives false
    // even when the fallback is true.
    const QString v = value->trimmed();
    if (v == QLatin1String("true") || v == QLatin1String("1"))
        return true;
    if (v == QLatin1String("false") || v == QLatin1String("0"))
        return false;
    return fallback;
}

QString XdgKeyFile::unescape(const QString& raw)
{
    // Nearly every value has no escape: it is handed on as it is, sharing its text.
    if (!raw.contains(QLatin1Char('\\')))
        return raw;
    QString result;
    result.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        // A backslash at the very end or before an undefined escape is copied like any other
        // character, so `\"` keeps both.
        if (raw[i] == QLatin1Char('\\') && i + 1 < raw.size()) {
            if (const auto c = escaped(raw[i + 1])) {
                result.append(*c);
                // Skips the decoded character, so that the second backslash of `\\n` does not
                // start an escape: the result is a backslash and an `n`, not a newline.
                ++i;
                continue;
            }
        }
        result.append(raw[i]);
    }
    return result;
}

QStringList XdgKeyFile::splitList(const QString& raw)
{
    QStringList items;
    // Most lists hold no escapes: their items are slices of the text.
    if (!raw.contains(QLatin1Char('\\'))) {
        items.reserve(raw.count(QLatin1Char(';')) + 1);
        for (const QStringView piece : QStringView(raw).split(QLatin1Char(';'))) {
            if (const QStringView item = piece.trimmed(); !item.isEmpty())
                items.append(item.toString());
        }
        return items;
    }
    QString item;
    // Trimming follows decoding, so blanks written as `\s` at an item's ends go too, and an item
    // of nothing but `\s` is dropped.
    auto finish = [&] {
        if (!item.trimmed().isEmpty())
            items.append(item.trimmed());
        item.clear();
    };
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QChar c = raw[i];
        if (c == QLatin1Char('\\') && i + 1 < raw.size()) {
            const QChar next = raw[i + 1];
            // Appended directly, this `;` does not reach the separator test below.
            if (next == QLatin1Char(';')) {
                item.append(next);
                ++i;
                continue;
            }
            if (const auto decoded = escaped(next)) {
                item.append(*decoded);
                ++i;
                continue;
            }
        }
        if (c == QLatin1Char(';'))
            finish();
        else
            item.append(c);
    }
    // The last item needs no `;` after it. When the text does end in one, the item is empty here
    // and nothing is added: `a;b;` gives two items.
    finish();
    return items;
}

} // namespace platform
