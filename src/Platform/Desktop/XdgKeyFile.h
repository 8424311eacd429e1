#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <vector>

namespace platform {

// The messages locale of the environment ($LC_ALL, $LC_MESSAGES, $LANG, in that order; else the
// system locale), for instance "de_DE.UTF-8@euro".
QString messagesLocale();
// The keys a localized value is looked up under, best first, for a locale of the form
// lang_COUNTRY.ENCODING@MODIFIER (the encoding plays no part): lang_COUNTRY@MODIFIER,
// lang_COUNTRY, lang@MODIFIER, lang. Empty for the C and POSIX locales.
QStringList localeCandidates(const QString& locale);

// A file in the key-file format shared by desktop entries and mimeapps.list: "[Group]"
// headers, "Key=Value" lines, "#" comments, keys localized as "Key[de_DE]". A group named twice
// is merged; a key named twice keeps its last value. Lines before the first group and lines
// that are neither are ignored, so a damaged line costs only itself.
class XdgKeyFile {
public:
    static XdgKeyFile parse(const QByteArray& data);
    // Keeps only the keys (as written, "Name[de]" included) the filter accepts: a reader that
    // needs a dozen keys of an entry with forty translations skips decoding the rest.
    using KeyFilter = std::function<bool(QByteArrayView key)>;
    static XdgKeyFile parse(const QByteArray& data, const KeyFilter& keep);
    // Absent when the file cannot be read, is no regular file or is larger than any real key
    // file (a pipe or a huge file in its place must never stall the reader).
    static std::optional<XdgKeyFile> load(const QString& path);
    // The bytes `load` parses: absent on the same conditions. `facts` (when given) gets the
    // file's status as it was read.
    static std::optional<QByteArray> read(const QString& path, struct stat* facts = nullptr);

    QStringList groups() const;
    bool hasGroup(const QString& group) const;
    bool hasKey(const QString& group, const QString& key) const;
    // The keys of the group, in no particular order.
    QStringList keys(const QString& group) const;
    // The value as written, escapes untouched.
    std::optional<QString> rawValue(const QString& group, const QString& key) const;
    // The value with the escapes \s \n \t \r \\ undone; other backslashes stay (the quoting of
    // an Exec line needs them). Empty when the key is missing.
    QString string(const QString& group, const QString& key) const;
    // The value for the best matching locale variant of the key, else the plain key.
    QString localeString(const QString& group, const QString& key, const QString& locale) const;
    // The same for the keys localeCandidates() gave, best first (a reader of many keys works
    // them out once).
    QString localeStringFor(const QString& group, const QString& key,
                            const QStringList& candidates) const;
    // A ";"-separated list ("\;" stands for a ";" inside an item); empty items are dropped.
    QStringList stringList(const QString& group, const QString& key) const;
    // "true" (or the old "1") is true; anything else, or a missing key, is `fallback`.
    bool boolean(const QString& group, const QString& key, bool fallback = false) const;

    static QString unescape(const QString& raw);
    static QStringList splitList(const QString& raw);

private:
    struct Group {
        QString name;
        QHash<QString, QString> values;
    };
    const Group* group(const QString& name) const;

    std::vector<Group> m_groups;
    QHash<QString, size_t> m_groupIndex; // a group's place in m_groups by its name
};

} // namespace platform
