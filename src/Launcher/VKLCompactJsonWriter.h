#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

// Writes compact JSON straight into bytes: thousands of index records are written far faster
// than through QJsonObject, which copies every member into a tree first. The caller keeps
// the structure (objects, arrays, commas) right; member names are plain ASCII.
class VKLCompactJsonWriter {
public:
    void beginObject();
    void endObject();
    void beginArray(const char* key = nullptr);
    void endArray();

    void string(const char* key, const QString& value);
    void integer(const char* key, qint64 value);
    void strings(const char* key, const QStringList& values);
    void stringMap(const char* key, const QMap<QString, QString>& map);
    // The whole output of another writer (values it wrote outside any object or array, as one
    // slice of a long array written on several threads) as the next values of this array.
    void values(const QByteArray& written);

    void reserve(qsizetype bytes) { m_data.reserve(bytes); }
    const QByteArray& data() const { return m_data; }
    QByteArray take() { return std::move(m_data); }

private:
    // A comma unless this is the first value of its object or array, then the key.
    void separate(const char* key);
    void quoted(const QString& text);

    QByteArray m_data;
    bool m_first = true;
};
