#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

struct _GKeyFile;

namespace platform {

// A key file (a desktop entry, a mimeapps.list) as GLib reads it, so a file is accepted, and its
// values decoded, exactly as gio and the desktops built on GLib do: a file GLib refuses (a line
// that is no group, key or comment, a key before the first group, an invalid key name, an encoding
// other than UTF-8) is refused whole.
class DesktopKeyFile {
public:
    // Absent when GLib refuses the data. Translations are kept for `locale` alone (as GLib
    // itself keeps only those of the process's locale), so an entry with forty of them costs
    // one; its lookups are the ones localeString() makes for that locale. When `keys` names
    // any, GLib is handed those keys alone (and "Encoding", which decides whether the file is
    // taken): the lines nobody asks for are never stored. Only lines GLib would take are left
    // out, so what it refuses stays refused.
    static std::optional<DesktopKeyFile> parse(const QByteArray& data, const QByteArray& locale,
                                               const QList<QByteArrayView>& keys = {});

    bool hasGroup(const char* group) const;
    // The keys of the group as written ("Name[de]" included), in the file's order.
    QStringList keys(const char* group) const;
    // Whether `group` is the file's first group.
    bool startsWithGroup(const char* group) const;
    // The value with the escapes \s \n \t \r \\ undone; other backslashes stay (the quoting of
    // an Exec line needs them). Empty when the key is missing or its value is no UTF-8.
    QString string(const char* group, const char* key) const;
    // The value for the best matching variant of the key for the parse's locale (for
    // "de_DE.UTF-8": de_DE.UTF-8, de_DE, de.UTF-8, de), else the plain key.
    QString localeString(const char* group, const char* key) const;
    // A ";"-separated list ("\;" stands for a ";" inside an item); items are trimmed and empty
    // ones dropped.
    QStringList stringList(const char* group, const char* key) const;
    // "true" or "1" is true, "false" or "0" false; anything else, or a missing key, is
    // `fallback`.
    bool boolean(const char* group, const char* key, bool fallback = false) const;

private:
    // GLib words and formats an error for every key it does not find, even for a caller that
    // asks for none: a key that may be missing is looked for first.
    bool has(const char* group, const char* key) const;

    struct Free {
        void operator()(_GKeyFile* file) const;
    };
    DesktopKeyFile(_GKeyFile* file, QList<QByteArray> variants);

    std::unique_ptr<_GKeyFile, Free> m_file;
    QList<QByteArray> m_variants; // the locale's, best first
};

} // namespace platform
