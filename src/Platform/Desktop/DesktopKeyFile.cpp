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

// The locale of a line "Key[locale]=value" whose key GLib accepts as it stands, else empty: a
// line of any other shape is left for GLib to judge.
QByteArrayView translationLocale(QByteArrayView line)
{
    qsizetype at = 0;
    while (at < line.size() && isKeyByte(line[at]))
        ++at;
    if (at == 0 || at >= line.size() || line[at] != '[')
        return {};
    const qsizetype begin = ++at;
    while (at < line.size() && isLocaleByte(line[at]))
        ++at;
    if (at == begin || at >= line.size() || line[at] != ']')
        return {};
    const qsizetype end = at++;
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t'))
        ++at;
    if (at >= line.size() || line[at] != '=')
        return {};
    return line.sliced(begin, end - begin);
}

// The data without the translations no lookup for `locale` asks for. Only lines GLib would
// take are dropped, and only after the first group, so what GLib refuses stays refused.
QByteArray withoutOtherTranslations(const QByteArray& data, const QByteArray& locale)
{
    gchar** variants = g_get_locale_variants(locale.isEmpty() ? "C" : locale.constData());
    QList<QByteArray> wanted;
    for (gchar** variant = variants; *variant; ++variant)
        wanted.append(QByteArray(*variant));
    g_strfreev(variants);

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
            const QByteArrayView translation = translationLocale(line);
            if (!translation.isEmpty() && !wanted.contains(translation))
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

DesktopKeyFile::DesktopKeyFile(_GKeyFile* file)
    : m_file(file)
{}

std::optional<DesktopKeyFile> DesktopKeyFile::parse(const QByteArray& data,
                                                    const QByteArray& locale)
{
    DesktopKeyFile file(g_key_file_new());
    // The reader's locale need not be the process's, whose translations alone GLib would keep
    // by itself: the others are dropped here and GLib keeps what is left.
    const QByteArray text = withoutOtherTranslations(data, locale);
    if (!g_key_file_load_from_data(file.m_file.get(), text.constData(), gsize(text.size()),
                                   G_KEY_FILE_KEEP_TRANSLATIONS, nullptr))
        return std::nullopt;
    return file;
}

bool DesktopKeyFile::hasGroup(const char* group) const
{
    return g_key_file_has_group(m_file.get(), group);
}

bool DesktopKeyFile::startsWithGroup(const char* group) const
{
    gchar* first = g_key_file_get_start_group(m_file.get());
    const bool starts = first && qstrcmp(first, group) == 0;
    g_free(first);
    return starts;
}

QString DesktopKeyFile::string(const char* group, const char* key) const
{
    // An unknown escape is reported but the value still comes back with its backslash, which
    // is what an Exec line's quoting needs.
    return adopt(g_key_file_get_string(m_file.get(), group, key, nullptr));
}

QString DesktopKeyFile::localeString(const char* group, const char* key,
                                     const QByteArray& locale) const
{
    return adopt(g_key_file_get_locale_string(
        m_file.get(), group, key, locale.isEmpty() ? "C" : locale.constData(), nullptr));
}

QStringList DesktopKeyFile::stringList(const char* group, const char* key) const
{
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
    GError* error = nullptr;
    const bool value = g_key_file_get_boolean(m_file.get(), group, key, &error);
    if (error) {
        g_error_free(error);
        return fallback;
    }
    return value;
}

} // namespace platform
