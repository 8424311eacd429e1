#pragma once

#include <QColor>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <optional>

class VKLFileEntry;

// How the views draw an entry beyond its own facts: its opacity, its tag dots and its
// information line. The views' data-role code asks here; nothing here touches a widget or the
// file system. The cut set, the marking setting and the tag colours are taken once and again
// whenever an entry's look or the tags change, not on every row.
//
// Main thread.
class VKLEntryPresentation {
public:
    VKLEntryPresentation();
    VKLEntryPresentation(const VKLEntryPresentation&) = delete;
    VKLEntryPresentation& operator=(const VKLEntryPresentation&) = delete;

    // Takes the cut set, the marking setting and the tag colours again.
    void refresh();

    // 0.5 for hidden, missing, still-being-copied and (while marked) cut items, else 1.0.
    double displayAlpha(const VKLFileEntry& entry) const;
    // The dots for the item's tags: one per colour, the last new colour first.
    QList<QColor> tagColors(const VKLFileEntry& entry) const;
    // The brief line under an item's name: an archive's size, a folder's item count, an
    // image's pixel size, a media file's duration. None while the count or the media facts are
    // not known yet (VKLEntryFactsLoader reads them).
    static std::optional<QString> infoText(const VKLFileEntry& entry);

private:
    bool m_markCutting = true;
    QSet<QString> m_cutting;
    QHash<QString, qint64> m_tagColorIndexes;
    // Holds the connections to the changes it follows; they end with it.
    QObject m_context;
};
