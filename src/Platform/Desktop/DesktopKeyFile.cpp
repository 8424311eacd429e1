#include "DesktopKeyFile.h"

#include <QList>
#include <glib.h>

namespace platform {

namespace {

// Takes a string GLib allocated.
QString adopt(gchar* text)
{
    if (!text)
        return {};
    QString result = QString::fromUtf8(text);
    g_free(text);
    return result;
}

bool isKeyByte(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
}

bool isLocaleByte(char c)
{
    return isKeyByte(c) || c == '_' || c == '@' || c == '.';
}

struct KeyOfLine {
    QByteArrayView key;
    QByteArrayView locale; // empty for an untranslated key
};

// The key (and locale) of a line "Key=value" or "Key[locale]=value" whose key GLib accepts as
// it stands, else none: a line of any other shape is left for GLib to judge.
std::optional<KeyOfLine> keyOfLine(QByteArrayView line)
{
    qsizetype at = 0;
    while (at < line.size() && isKeyByte(line[at]))
        ++at;
    if (at == 0 || at >= line.size())
        return std::nullopt;
    KeyOfLine found{line.first(at), {}};
    if (line[at] == '[') {
        const qsizetype begin = ++at;
        while (at < line.size() && isLocaleByte(line[at]))
            ++at;
        if (at == begin || at >= line.size() || line[at] != ']')
            return std::nullopt;
        found.locale = line.sliced(begin, at - begin);
        ++at;
    }
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t'))
        ++at;
    if (at >= line.size() || line[at] != '=')
        return std::nullopt;
    return found;
}

QList<QByteArray> localeVariants(const QByteArray& locale)
{
    gchar** variants = g_get_locale_variants(locale.isEmpty() ? "C" : locale.constData());
    QList<QByteArray> list;
    for (gchar** variant = variants; *variant; ++variant)
        list.append(QByteArray(*variant));
    g_strfreev(variants);
    return list;
}

// Whether GLib needs the line: all but the translations no lookup for the locale asks for and,
// when `keys` names any, the keys not among them. "Encoding" is always kept: it decides whether
// the file is taken.
bool isWanted(const KeyOfLine& line, const QList<QByteArray>& variants,
              const QList<QByteArrayView>& keys)
{
    if (!line.locale.isEmpty() && !variants.contains(line.locale))
        return false;
    return keys.isEmpty() || keys.contains(line.key) || line.key == "Encoding";
}

// The data without the lines isWanted() turns away. Only lines GLib would take are dropped,
// and only after the first group, so what GLib refuses stays refused.
QByteArray withoutUnwantedLines(const QByteArray& data, const QList<QByteArray>& variants,
                                const QList<QByteArrayView>& keys)
{
    QByteArray kept;
    kept.reserve(data.size());
    bool inGroup = false;
    const QByteArrayView all(data);
    for (qsizetype next = 0; next < all.size();) {
        qsizetype end = all.indexOf('\n', next);
        end = end < 0 ? all.size() : end + 1;
        const QByteArrayView line = all.sliced(next, end - next);
        next = end;
        if (line.startsWith('['))
            inGroup = true;
        if (inGroup) {
            const auto key = keyOfLine(line);
            if (key && !isWanted(*key, variants, keys))
                continue;
        }
        kept.append(line);
    }
    return kept;
}

} // namespace

void DesktopKeyFile::Free::operator()(_GKeyFile* file) const
{
    g_key_file_free(file);
}

DesktopKeyFile::DesktopKeyFile(_GKeyFile* file, QList<QByteArray> variants)
    : m_file(file)
    , m_variants(std::move(variants))
{}

std::optional<DesktopKeyFile> DesktopKeyFile::parse(const QByteArray& data,
                                                    const QByteArray& locale,
                                                    const QList<QByteArrayView>& keys)
{
    DesktopKeyFile file(g_key_file_new(), localeVariants(locale));
    // The reader's locale need not be the process's, whose translations alone GLib would keep
    // by itself: the others are dropped here and GLib keeps what is left.
    const QByteArray text = withoutUnwantedLines(data, file.m_variants, keys);
    if (!g_key_file_load_from_data(file.m_file.get(), text.constData(), gsize(text.size()),
                                   G_KEY_FILE_KEEP_TRANSLATIONS, nullptr))
        return std::nullopt;
    return file;
}

bool DesktopKeyFile::hasGroup(const char* group) const
{
    return g_key_file_has_group(m_file.get(), group);
}

QStringList DesktopKeyFile::keys(const char* group) const
{
    if (!hasGroup(group))
        return {};
    gsize count = 0;
    gchar** names = g_key_file_get_keys(m_file.get(), group, &count, nullptr);
    QStringList result;
    result.reserve(qsizetype(count));
    for (gsize i = 0; i < count; ++i)
        result.append(QString::fromUtf8(names[i]));
    g_strfreev(names);
    return result;
}

bool DesktopKeyFile::startsWithGroup(const char* group) const
{
    gchar* first = g_key_file_get_start_group(m_file.get());
    const bool starts = first && qstrcmp(first, group) == 0;
    g_free(first);
    return starts;
}

bool DesktopKeyFile::has(const char* group, const char* key) const
{
    return g_key_file_has_group(m_file.get(), group) &&
           g_key_file_has_key(m_file.get(), group, key, nullptr);
}

QString DesktopKeyFile::string(const char* group, const char* key) const
{
    if (!has(group, key))
        return {};
    // An unknown escape is reported but the value still comes back with its backslash, which
    // is what an Exec line's quoting needs.
    return adopt(g_key_file_get_string(m_file.get(), group, key, nullptr));
}

QString DesktopKeyFile::localeString(const char* group, const char* key) const
{
    // As g_key_file_get_locale_string looks it up (the first variant whose value reads as
    // text, else the plain key), with the variants worked out once per file.
    QByteArray candidate;
    for (const QByteArray& variant : m_variants) {
        candidate = key;
        candidate += '[';
        candidate += variant;
        candidate += ']';
        if (!has(group, candidate.constData()))
            continue;
        if (gchar* value =
                g_key_file_get_string(m_file.get(), group, candidate.constData(), nullptr))
            return adopt(value);
    }
    return string(group, key);
}

QStringList DesktopKeyFile::stringList(const char* group, const char* key) const
{
    if (!has(group, key))
        return {};
    gsize count = 0;
    gchar** items = g_key_file_get_string_list(m_file.get(), group, key, &count, nullptr);
    QStringList result;
    result.reserve(qsizetype(count));
    for (gsize i = 0; i < count; ++i) {
        if (const QString item = QString::fromUtf8(items[i]).trimmed(); !item.isEmpty())
            result.append(item);
    }
    g_strfreev(items);
    return result;
}

bool DesktopKeyFile::boolean(const char* group, const char* key, bool fallback) const
{
    if (!has(group, key))
        return fallback;
    GError* error = nullptr;
    const bool value = g_key_file_get_boolean(m_file.get(), group, key, &error);
    if (error) {
        g_error_free(error);
        return fallback;
    }
    return value;
}

} // namespace platform
