#pragma once

#include "Model/VKLFileEntry.h"

#include <QDateTime>
#include <QSize>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

// The texts a file preview shows about its entry: the name as title, kind and size as subtitle,
// the rows of dates and pixel size, and the path whose content is previewed (an alias previews
// its target).
struct VKLFilePreviewFacts {
    QString title;
    QString subtitle;
    // Key and value, in the order shown.
    std::vector<std::pair<QString, QString>> rows;
    QString previewPath;

    // `pixelSize` stands in for the entry's dimensions while those are not read yet (the
    // preview decoded the image by then). `now` decides what today is.
    static VKLFilePreviewFacts of(const VKLFileEntry& entry, const std::optional<QSize>& pixelSize,
                                  const QDateTime& now);
};
