#pragma once

#include "Model/VKLFileEntry.h"

#include <vector>

// The folders a pane has shown, oldest first, and where in them the pane stands. Entries are
// the shown objects themselves, so going back shows the very entry (with its loaded children)
// that was shown before. Main thread only.
class VKLSpaceHistory {
public:
    static constexpr qsizetype capacity = 50;

    const std::vector<VKLFileEntryPtr>& entries() const { return m_entries; }
    qsizetype index() const { return m_index; }
    // Clamped into the history: below 0 gives 0, past the end the last place, 0 when empty.
    void setIndex(qsizetype index);
    // Replaces the whole history (restoring a pane); the index is clamped again.
    void reset(std::vector<VKLFileEntryPtr> entries, qsizetype index);

    // Records a newly shown folder. Standing on the same folder (same path, or a link whose
    // target is it) changes nothing; otherwise the forward part is dropped, the root appended
    // unless the last entry has exactly its path, the oldest dropped beyond the capacity, and
    // the index moved to the end.
    void push(const VKLFileEntryPtr& root);

    bool canGoBack() const { return m_index > 0; }
    bool canGoForward() const { return m_index + 1 < qsizetype(m_entries.size()); }
    // Steps one place and answers the entry now stood on; none at the end.
    VKLFileEntryPtr back();
    VKLFileEntryPtr forward();

    QStringList paths() const;

private:
    static bool sameFolder(const VKLFileEntry& entry, const QString& path);

    std::vector<VKLFileEntryPtr> m_entries;
    qsizetype m_index = 0;
};
