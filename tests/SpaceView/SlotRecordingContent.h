/*
 * Turns the virtual calls a content view makes on itself, and the messages it sends its pane, into
 * plain data that a test can compare. The view's overrides append one text line each to a shared
 * list, so the order of calls across different slots stays visible. Reloading and selecting also
 * run the base behaviour, while the other overrides just record. A test reads the whole list,
 * filters it by prefix, or sets beforehand the answer that a reveal gives.
 */
#pragma once

// A content view without a widget that records what the shared logic asks of its view type,
// and a pane that records what the view tells it.

#include "SpaceView/VKLSpaceContent.h"
#include "SpaceView/VKLSpaceViewDelegate.h"

#include <QStringList>
#include <vector>

namespace tarnix::test {

class SlotRecordingPane : public VKLSpaceViewDelegate {
public:
    void showPrepareError(VKLSpaceStatus status) override { statuses.push_back(status); }
    void updateTouchBarItems() override { ++touchBarUpdates; }
    bool perform(VKLActionType, const std::vector<VKLFileEntryPtr>*) override { return false; }

    std::vector<VKLSpaceStatus> statuses;
    int touchBarUpdates = 0;
};

// Each slot call as one line: "insert a,b", "remove /p:1,2", "refresh a", "folder /p",
// "status", "reload", "rename a", "select".
class SlotRecordingContent : public VKLSpaceContent {
public:
    void reloadEntries() override
    {
        // The base runs first, so any slot it calls on the way is listed ahead of "reload".
        VKLSpaceContent::reloadEntries();
        calls << QStringLiteral("reload");
    }
    void selectEntries(bool scroll) override
    {
        VKLSpaceContent::selectEntries(scroll);
        calls << QStringLiteral("select");
    }
    void refreshEntries(const std::vector<VKLFileEntryPtr>& entries) override
    {
        calls << QStringLiteral("refresh ") + names(entries);
    }
    void insertNewEntries(const std::vector<VKLFileEntryPtr>& entries) override
    {
        calls << QStringLiteral("insert ") + names(entries);
        inserted += qsizetype(entries.size());
    }
    void removeEntries(const std::vector<int>& rows, const VKLFileEntryPtr& parent) override
    {
        // Needs at least one row, as at(0) throws on an empty list; rows after the first are not
        // recorded.
        calls << QStringLiteral("removeRow %1:%2").arg(parent->name).arg(rows.at(0));
    }
    void applyRemovals(const VKLFileEntryRemovals& removals) override
    {
        QStringList parts;
        for (auto it = removals.entries.cbegin(); it != removals.entries.cend(); ++it) {
            QStringList rows;
            for (qsizetype row : it->indexes)
                rows << QString::number(row);
            parts << it->parent->name + ':' + rows.join(',');
        }
        // Sorted by text so that the expected line does not depend on the order in which the
        // removals are stored.
        parts.sort();
        calls << QStringLiteral("remove ") + parts.join(' ');
    }
    void refreshFolderInfo(const QString& path) override
    {
        calls << QStringLiteral("folder ") + path;
    }
    void refreshStatusBar() override { calls << QStringLiteral("status"); }
    void beginRename(const VKLFileEntryPtr& entry) override
    {
        calls << QStringLiteral("rename ") + entry->name;
    }
    void settingsCalculateAllSizesChanged() override { calls << QStringLiteral("setting sizes"); }
    bool reveal(const VKLFileEntryPtr& entry) override
    {
        calls << QStringLiteral("reveal ") + entry->name;
        return revealAnswer;
    }

    // The calls that start with `prefix`.
    QStringList callsOf(const QString& prefix) const
    {
        // The prefix is plain text: "remove" also finds the "removeRow" lines, while "remove "
        // with its space does not.
        QStringList found;
        for (const QString& call : calls) {
            if (call.startsWith(prefix))
                found << call;
        }
        return found;
    }

    // Bare names without folders; an empty list gives an empty string, so a refresh of nothing
    // reads "refresh ".
    static QString names(const std::vector<VKLFileEntryPtr>& entries)
    {
        QStringList list;
        for (const VKLFileEntryPtr& entry : entries)
            list << entry->name;
        return list.join(',');
    }

    QStringList calls;
    qsizetype inserted = 0;
    bool revealAnswer = true;
};

} // namespace tarnix::test
