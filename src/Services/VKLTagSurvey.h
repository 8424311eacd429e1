#pragma once

#include <QList>
#include <QSet>
#include <QStringList>
#include <QUrl>
#include <optional>

class VKLTagIO;

// What the tags of a selection have in common. A file without tags carries none, so it leaves
// nothing common; only a file whose tags cannot be read is left out of the comparison.
struct VKLTagSurvey {
    // The names every readable file carries; absent when no file could be read.
    std::optional<QSet<QString>> common;
    // Every name a readable file carries, in the order first seen.
    QStringList all;

    static VKLTagSurvey of(const QList<QUrl>& urls, VKLTagIO& io);
};
