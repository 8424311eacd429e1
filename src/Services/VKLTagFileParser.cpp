/*
 * Turns the JSON bytes of the tag list and of the favourite tags into tables, and builds new
 * tag-list bytes with tags added. The parsers go through rootObject(), and the tag list is then
 * found by walking a dotted key path. withAddedTags() runs the tag-list parser first as its check,
 * so a list the parser rejects is never rebuilt. No state is kept between calls, and reading and
 * writing the files is left to the caller.
 */
#include "VKLTagFileParser.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <cmath>

namespace {

std::optional<QJsonObject> rootObject(const QByteArray& bytes)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

// Each step of the path is a lookup in an object; a missing key or a value that is not an
// object on the way ends the walk.
std::optional<QJsonValue> valueAtKeyPath(const QJsonObject& root, const QString& keyPath)
{
    const QStringList keys = keyPath.split(QLatin1Char('.'));
    // The root is wrapped as a value so that the first key passes the same object check as the
    // later ones. The final value may have any type, so the caller checks it.
    QJsonValue value(root);
    for (const QString& key : keys) {
        if (!value.isObject())
            return std::nullopt;
        const QJsonObject object = value.toObject();
        const auto it = object.constFind(key);
        if (it == object.constEnd())
            return std::nullopt;
        value = it.value();
    }
    return value;
}

// JSON has one kind of number; an integer is one with a whole value.
std::optional<qint64> integerValue(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    // Qt gives a LongLong for a number it holds as an integer. Taking it from there keeps digits a
    // double would lose: 9007199254740993 would come back as 9007199254740992.
    const QVariant variant = value.toVariant();
    if (variant.typeId() == QMetaType::LongLong)
        return variant.toLongLong();
    const double number = value.toDouble();
    // Whole numbers of double precision that fit a 64-bit integer.
    if (!std::isfinite(number) || std::trunc(number) != number || std::fabs(number) >= 0x1p63)
        return std::nullopt;
    // The checks above keep this cast in range; 2.5 has already been turned away because trunc
    // gives 2.
    return qint64(number);
}

} // namespace

std::optional<QHash<QString, qint64>>
VKLTagFileParser::parseTagColorIndexes(const QByteArray& bytes)
{
    const auto root = rootObject(bytes);
    if (!root)
        return std::nullopt;
    const auto tags =
        valueAtKeyPath(*root, QStringLiteral("values.FinderTagDict.value.FinderTags"));
    if (!tags || !tags->isArray())
        return std::nullopt;
    const QJsonArray items = tags->toArray();
    // The shape of the whole array is checked before anything is collected, so one item that is
    // not an object rejects the list rather than shortening it.
    for (const QJsonValue& item : items) {
        if (!item.isObject())
            return std::nullopt;
    }
    QHash<QString, qint64> indexes;
    for (const QJsonValue& item : items) {
        const QJsonObject tag = item.toObject();
        const QJsonValue name = tag.value(QStringLiteral("n"));
        if (!name.isString())
            continue;
        // A missing "l" also ends up as 0. With an item "A" of label 6 followed by an "A" without
        // a label, the table holds 0 for "A".
        indexes.insert(name.toString(), integerValue(tag.value(QStringLiteral("l"))).value_or(0));
    }
    return indexes;
}

std::optional<QStringList> VKLTagFileParser::parseFavoriteTagNames(const QByteArray& bytes)
{
    const auto root = rootObject(bytes);
    if (!root)
        return std::nullopt;
    const QJsonValue names = root->value(QStringLiteral("FavoriteTagNames"));
    if (!names.isArray())
        return std::nullopt;
    QStringList result;
    // One entry that is not a string rejects the whole list, while an empty array is a valid,
    // empty answer.
    for (const QJsonValue& name : names.toArray()) {
        if (!name.isString())
            return std::nullopt;
        if (!name.toString().isEmpty())
            result.append(name.toString());
    }
    return result;
}

// The names must be new to the list: they are appended without a lookup, and since a later item
// wins when parsed, a repeated name would read back with label 0.
std::optional<QByteArray> VKLTagFileParser::withAddedTags(const QByteArray& bytes,
                                                          const QHash<QString, qint64>& known,
                                                          const QStringList& names)
{
    const auto tagItem = [](const QString& name, qint64 label) {
        return QJsonObject{{QStringLiteral("n"), name}, {QStringLiteral("l"), label}};
    };
    QJsonObject root;
    QJsonArray items;
    if (bytes.isEmpty()) {
        QStringList knownNames = known.keys();
        // A QHash has no fixed order; sorting gives the same known tags the same file each time.
        knownNames.sort();
        for (const QString& name : std::as_const(knownNames))
            items.append(tagItem(name, known.value(name)));
    } else {
        // Passing this check means that the root object and the array exist, which the two
        // dereferences below rely on.
        if (!parseTagColorIndexes(bytes))
            return std::nullopt;
        root = *rootObject(bytes);
        items = valueAtKeyPath(root, QStringLiteral("values.FinderTagDict.value.FinderTags"))
                    ->toArray();
    }
    for (const QString& name : names)
        items.append(tagItem(name, 0));
    // Rebuilt from the inside out: each level keeps its other members.
    QJsonObject values = root.value(QStringLiteral("values")).toObject();
    // These objects are copies, so each changed level has to be put back into its parent,
    // innermost first. For a new file the missing levels come out as empty objects and the path is
    // created on the way.
    QJsonObject dict = values.value(QStringLiteral("FinderTagDict")).toObject();
    QJsonObject value = dict.value(QStringLiteral("value")).toObject();
    value.insert(QStringLiteral("FinderTags"), items);
    dict.insert(QStringLiteral("value"), value);
    values.insert(QStringLiteral("FinderTagDict"), dict);
    root.insert(QStringLiteral("values"), values);
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}
