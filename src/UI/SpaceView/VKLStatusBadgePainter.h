#pragma once

#include "Model/VKLFileEntry.h"

#include <QRectF>
#include <QVariantMap>

class QPainter;
class QPalette;

// The small badge at the trailing end of a row's name, or in the corner of an icon: the progress
// of a copy that is writing the entry, else the entry's cloud state. Rows and items paint it
// with this class, so every view shows the same badge; nothing here is a widget.
class VKLStatusBadgePainter {
public:
    static constexpr double size = 16;
    // The space kept after a shown badge.
    static constexpr double trailing = 4;

    struct Badge {
        enum class Kind {
            none,
            upload,      // waiting to go up, or going up
            download,    // a placeholder not yet fetched; clicking it fetches
            downloading, // indeterminate
            copying,     // a copy writes the entry: total and current
        };
        Kind kind = Kind::none;
        quint64 total = 1;
        quint64 current = 0;

        bool isShown() const { return kind != Kind::none; }
        double fraction() const;
        // A progress report given as a map ("path", "total", "current") for `path`: its total
        // (1 for 0) and current count when it names that path and carries both counts; false
        // and unchanged otherwise.
        bool applyProgress(const QString& path, const QVariantMap& info);
    };

    // A running copy onto the entry's path comes first (the first unfinished item of the
    // running tasks whose target is exactly the path; its total is the sum of the sizes to copy,
    // at least 1); else the cloud state of a cloud item; else none. Main thread.
    static Badge badgeFor(const VKLFileEntry& entry);
    static Badge badgeForState(VKLFileUbiquitousState state);

    // Paints the badge centred in `rect` (its size is `size`): a ring filling as the copy goes,
    // a turning arc for an indeterminate wait, a cloud arrow for the cloud states. On a row
    // `selected` in the highlight colour it is drawn in the highlighted text's colour.
    static void paint(QPainter& painter, const QRectF& rect, const Badge& badge,
                      const QPalette& palette, bool selected = false);
    // The colours a badge takes: on a selection, the highlight's text colour for both its ink
    // and its accent, which the highlight would otherwise swallow.
    static QPalette paletteFor(const QPalette& palette, bool selected);
    // Where the badge of a row lies: at the trailing end of `cell`, vertically centred.
    static QRectF rectIn(const QRectF& cell);
};
