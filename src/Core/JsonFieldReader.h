#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <optional>

// Reads the members of one JSON object with the strict rules of our data files: a required
// member must be present with the right JSON type, an optional one may be missing or null, and
// any member of the wrong type makes the whole record unreadable. The first problem is kept as
// a readable message and every later read answers nothing.
class JsonFieldReader {
public:
    JsonFieldReader(const QJsonObject& object, QString context);

    bool ok() const { return m_error.isEmpty(); }
    const QString& error() const { return m_error; }
    void fail(const QString& message);

    // Integers must be whole JSON numbers within the 64-bit range.
    std::optional<qint64> integer(const QString& key, bool required = false);
    std::optional<double> number(const QString& key, bool required = false);
    std::optional<bool> boolean(const QString& key, bool required = false);
    std::optional<QString> string(const QString& key, bool required = false);
    std::optional<QStringList> strings(const QString& key, bool required = false);
    std::optional<QList<double>> numbers(const QString& key, bool required = false);
    std::optional<QJsonObject> object(const QString& key, bool required = false);
    std::optional<QJsonArray> array(const QString& key, bool required = false);

private:
    // The member when present and not null; fails when required and missing.
    std::optional<QJsonValue> member(const QString& key, bool required);
    void wrongType(const QString& key, const char* expected);

    QJsonObject m_object;
    QString m_context;
    QString m_error;
};

// A JSON number that is a whole number within the 64-bit range.
std::optional<qint64> jsonInteger(const QJsonValue& value);
