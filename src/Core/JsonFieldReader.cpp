/*
 * Turns the members of one JSON object into typed optionals, with one lasting error shared by all
 * reads. The getters go through member(), which settles the missing, null and already-failed
 * cases, then check the JSON type and report a mismatch through wrongType(). An absent optional
 * member and a failed read both come back empty, so a caller needs ok() to tell them apart, and
 * can ask once after a whole run of reads.
 */
#include "JsonFieldReader.h"

#include <cmath>

std::optional<qint64> jsonInteger(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    // 3.0 gives 3 and 1.5 is refused. A double holds 53 bits, so larger whole numbers may arrive
    // rounded: 9007199254740993 becomes 9007199254740992.
    const double d = value.toDouble();
    // 2^63 is the first double past the range; anything from there on would overflow.
    if (!std::isfinite(d) || std::trunc(d) != d || d < -9223372036854775808.0 ||
        d >= 9223372036854775808.0)
        return std::nullopt;
    return static_cast<qint64>(d);
}

JsonFieldReader::JsonFieldReader(const QJsonObject& object, QString context)
    : m_object(object)
    , m_context(std::move(context))
{}

void JsonFieldReader::fail(const QString& message)
{
    // A non-empty m_error is the only mark of failure, so an empty message would leave ok() true.
    if (m_error.isEmpty())
        m_error = message;
}

std::optional<QJsonValue> JsonFieldReader::member(const QString& key, bool required)
{
    if (!ok())
        return std::nullopt;
    const QJsonValue value = m_object.value(key);
    // A key that is not there reads as undefined. Null is treated alike, so a required member set
    // to null is reported as missing.
    if (value.isUndefined() || value.isNull()) {
        if (required)
            fail(QStringLiteral("The data couldn’t be read because “%1” is missing in %2.")
                     .arg(key, m_context));
        return std::nullopt;
    }
    return value;
}

void JsonFieldReader::wrongType(const QString& key, const char* expected)
{
    // One arg() call with three values fills the places in a single pass, so a "%2" inside a key
    // is left as it stands.
    fail(QStringLiteral("The data couldn’t be read because “%1” in %2 is not %3.")
             .arg(key, m_context, QLatin1String(expected)));
}

std::optional<qint64> JsonFieldReader::integer(const QString& key, bool required)
{
    auto value = member(key, required);
    if (!value)
        return std::nullopt;
    auto result = jsonInteger(*value);
    if (!result)
        wrongType(key, "an integer");
    return result;
}

std::optional<double> JsonFieldReader::number(const QString& key, bool required)
{
    auto value = member(key, required);
    if (!value)
        return std::nullopt;
    if (!value->isDouble()) {
        wrongType(key, "a number");
        return std::nullopt;
    }
    return value->toDouble();
}

std::optional<bool> JsonFieldReader::boolean(const QString& key, bool required)
{
    auto value = member(key, required);
    if (!value)
        return std::nullopt;
    if (!value->isBool()) {
        wrongType(key, "true or false");
        return std::nullopt;
    }
    return value->toBool();
}

std::optional<QString> JsonFieldReader::string(const QString& key, bool required)
{
    auto value = member(key, required);
    if (!value)
        return std::nullopt;
    if (!value->isString()) {
        wrongType(key, "a string");
        return std::nullopt;
    }
    return value->toString();
}

std::optional<QStringList> JsonFieldReader::strings(const QString& key, bool required)
{
    auto value = array(key, required);
    if (!value)
        return std::nullopt;
    QStringList list;
    for (const QJsonValue& item : *value) {
        // One wrong element discards what was collected: ["a", 1] gives nothing, not ["a"]. An
        // empty list is a valid result.
        if (!item.isString()) {
            wrongType(key, "a list of strings");
            return std::nullopt;
        }
        list.append(item.toString());
    }
    return list;
}

std::optional<QList<double>> JsonFieldReader::numbers(const QString& key, bool required)
{
    auto value = array(key, required);
    if (!value)
        return std::nullopt;
    QList<double> list;
    for (const QJsonValue& item : *value) {
        if (!item.isDouble()) {
            wrongType(key, "a list of numbers");
            return std::nullopt;
        }
        list.append(item.toDouble());
    }
    return list;
}

std::optional<QJsonObject> JsonFieldReader::object(const QString& key, bool required)
{
    auto value = member(key, required);
    if (!value)
        return std::nullopt;
    if (!value->isObject()) {
        wrongType(key, "an object");
        return std::nullopt;
    }
    return value->toObject();
}

std::optional<QJsonArray> JsonFieldReader::array(const QString& key, bool required)
{
    auto value = member(key, required);
    if (!value)
        return std::nullopt;
    if (!value->isArray()) {
        wrongType(key, "a list");
        return std::nullopt;
    }
    return value->toArray();
}
