#pragma once

#include <QList>
#include <QStringList>

// The list arithmetic of the Sidebar settings, on plain string lists. Rows of the home and
// tag tables are the pinned entries in stored order, then the candidates not pinned; so a
// pinned row's number is its position in the stored list.
class VKLSidebarSettingsLists {
public:
    VKLSidebarSettingsLists() = delete;

    // Pinned entries as stored, then the candidates they lack, in the candidates' order.
    static QStringList pinnedFirst(const QStringList& pinned, const QStringList& candidates);
    // Removes the first equal entry, or appends the entry when there is none.
    static QStringList toggled(QStringList list, const QString& entry);
    // Entries dropped from elsewhere inserted in the gap above `dropRow`, repeats dropped
    // (the first occurrence stays).
    static QStringList inserted(const QStringList& list, const QStringList& entries, int dropRow);
    // Whether pinned rows may move to the gap above `dropRow`: every dragged row and the gap
    // lie within the pinned block (the gap after its last row included).
    static bool canReorderPinned(int pinnedCount, const QList<int>& rows, int dropRow);
    // What a drop from elsewhere may add as a bookmark: "tag:" entries, and folders that
    // exist, as they were given.
    static bool isBookmarkCandidate(const QString& entry);
};
