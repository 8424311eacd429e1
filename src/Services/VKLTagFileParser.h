#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

// Reads the contents of the tag store's two JSON files. The files keep the key paths of the
// property lists they stand for, so that their type rules carry over: an integer is a JSON
// number with a whole value (JSON has no other kind of integer). Every function answers
// nothing when the contents are not what the file should hold; the caller decides what that
// means for its table.
class VKLTagFileParser {
public:
    // The tag list: the array at "values.FinderTagDict.value.FinderTags", one object per tag
    // with "n" (name) and "l" (label index). Nothing when the bytes are not a JSON object, a
    // step of the key path is missing or not an object, or the value there is not an array of
    // objects. Items without a string "n" are skipped, an "l" that is not an integer counts as
    // 0, and a later item with the same name replaces the earlier one.
    static std::optional<QHash<QString, qint64>> parseTagColorIndexes(const QByteArray& bytes);

    // The favourite tags: the array of strings under "FavoriteTagNames", in order, with the
    // empty ones left out. Nothing when the bytes are not a JSON object or the value is
    // missing or not an array of strings.
    static std::optional<QStringList> parseFavoriteTagNames(const QByteArray& bytes);

    // The tag list's file with `names` added as tags without a colour (label 0), everything
    // else kept as it was. `bytes` empty: the file does not exist yet, and the new one lists
    // `known` (the tags known without a file) first. Nothing when the bytes are not a tag
    // list: a file that cannot be read is never written over.
    static std::optional<QByteArray> withAddedTags(const QByteArray& bytes,
                                                   const QHash<QString, qint64>& known,
                                                   const QStringList& names);
};
