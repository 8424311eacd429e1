#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>
#include <string>
#include <vector>

// Reads JSON straight from its bytes, member by member, into the caller's own records: loading
// thousands of index records this way is several times faster than building a QJsonDocument
// first. Any JSON is read (members in any order, whitespace, escapes, unknown members skipped);
// the first thing that is not JSON, or not of the type asked for, stops it for good (ok() turns
// false and every later call fails). The strings of lists and maps, and whole lists, that come
// again (the same types in many records) share one copy, so they cost no allocation after the
// first; the reader keeps views of the data, which must outlive it.
class VKLCompactJsonReader {
public:
    explicit VKLCompactJsonReader(const QByteArray& data);

    bool ok() const { return m_ok; }
    // Only white space is left (call once the outermost value was read).
    bool atEnd();

    // An object: beginObject(), then nextMember() until it answers false (the closing brace
    // was read); after each true, read or skip the member's value.
    bool beginObject();
    bool nextMember(std::string& key);
    // An array: beginArray(), then nextElement() until it answers false.
    bool beginArray();
    bool nextElement();

    // The next value is null (taken then), which counts as an absent member.
    bool takeNull();
    bool readString(QString& value);
    // A number without a fraction that fits 64 bits (as 3.0 or 1e3 do).
    bool readInteger(qint64& value);
    bool readStrings(QStringList& values);
    bool readStringMap(QMap<QString, QString>& map);
    bool skipValue(int depth = 0);

    // Stops the reading: a value was of the wrong type or missing.
    bool fail();

private:
    char peek();
    // Before a member or an element: false at `closing` (taken), else past the comma.
    bool itemFollows(char closing);
    bool expect(char c);
    bool readLiteral(const char* word);
    bool readNumber(double& value);
    bool readEscape(QString& into);
    // A string of a list or a map: one met before with the same bytes is shared.
    bool readSharedString(QString& value);

    const char* m_at;
    const char* m_end;
    bool m_ok = true;
    // After beginObject/beginArray: no comma before the first member or element.
    bool m_first = false;
    QHash<QByteArrayView, QString> m_strings;   // by their bytes, quotes left out
    QHash<QByteArrayView, QStringList> m_lists; // by their bytes, brackets included
    std::vector<QString> m_items;               // a list's items while it is read
};
