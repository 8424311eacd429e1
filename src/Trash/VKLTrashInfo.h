#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>

// What one ".trashinfo" record says of its item: where it was and when it was trashed. A
// record is read leniently, so a damaged one still shows: each part it cannot give is left
// out and marked.
struct VKLTrashInfo {
    // The absolute path the item had, its bytes decoded losslessly; none when the record names
    // no usable path.
    std::optional<QString> originalPath;
    // The deletion time, local time as the record stores it; none when missing or unreadable.
    std::optional<QDateTime> deletionDate;
    bool badPath = false;
    // Whether the record has a Path at all: a bad one without it is cut short or garbage, a bad
    // one with it names no usable place (empty, relative where none may be, or through "..").
    bool pathGiven = false;
    bool badDate = false;

    // `topDirectory` is the volume a trash on that volume belongs to, whose records hold
    // relative paths; empty for the home trash, whose records hold absolute ones.
    static VKLTrashInfo parse(const QByteArray& contents, const QString& topDirectory);
};
