#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

// The text of a content view's bottom bar: how many items it shows and how many are selected,
// with their sizes while all sizes are calculated, and the free space of the folder's volume.
struct VKLSpaceStatusText {
    qsizetype selected = 0;
    qsizetype shown = 0;
    // Sizes count only while "settings_calculate_all_sizes" is on.
    bool withSizes = false;
    quint64 selectedSize = 0; // of the selection's top-level items
    quint64 shownSize = 0;    // of the folder's children
    std::optional<qint64> available;

    QString text() const;
};
