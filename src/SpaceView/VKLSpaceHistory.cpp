/*
 * Keeps the back and forward list of a pane as a vector of entries and an index into it. push()
 * cuts off what lies ahead before appending, while back() and forward() only move the index.
 */
#include "VKLSpaceHistory.h"

#include "Extension/PathString.h"

#include <algorithm>

void VKLSpaceHistory::setIndex(qsizetype index)
{
    // With no entries last is -1, which the outer max turns into 0; std::clamp must not be given
    // such reversed bounds.
    const qsizetype last = qsizetype(m_entries.size()) - 1;
    m_index = std::max<qsizetype>(0, std::min(index, last));
}

void VKLSpaceHistory::reset(std::vector<VKLFileEntryPtr> entries, qsizetype index)
{
    m_entries = std::move(entries);
    setIndex(index);
}

bool VKLSpaceHistory::sameFolder(const VKLFileEntry& entry, const QString& path)
{
    if (isSamePath(entry.path(), path))
        return true;
    // Recursion follows a link to a link until a path matches or no target is left.
    return entry.link() && sameFolder(*entry.link(), path);
}

void VKLSpaceHistory::push(const VKLFileEntryPtr& root)
{
    if (!root)
        return;
    const QString path = root->path();
    if (m_index < qsizetype(m_entries.size()) && sameFolder(*m_entries[m_index], path))
        return;
    // With five entries and index 2, places 3 and 4 go.
    if (!m_entries.empty())
        m_entries.erase(m_entries.begin() + std::min(m_index + 1, qsizetype(m_entries.size())),
                        m_entries.end());
    if (m_entries.empty() || m_entries.back()->path() != path)
        m_entries.push_back(root);
    if (qsizetype(m_entries.size()) > capacity)
        m_entries.erase(m_entries.begin(), m_entries.end() - capacity);
    setIndex(qsizetype(m_entries.size()) - 1);
}

VKLFileEntryPtr VKLSpaceHistory::back()
{
    if (!canGoBack())
        return nullptr;
    --m_index;
    return m_entries[m_index];
}

VKLFileEntryPtr VKLSpaceHistory::forward()
{
    if (!canGoForward())
        return nullptr;
    ++m_index;
    return m_entries[m_index];
}

QStringList VKLSpaceHistory::paths() const
{
    QStringList paths;
    for (const VKLFileEntryPtr& entry : m_entries)
        paths << entry->path();
    return paths;
}
