#include "VKLTypeSelect.h"

#include "Platform/Runtime/Collation.h"

#include <algorithm>

QString VKLTypeSelect::type(const QString& text, quint64 timestampMs, int intervalMs)
{
    if (!m_lastKey || timestampMs < *m_lastKey || timestampMs - *m_lastKey > quint64(intervalMs))
        m_text.clear();
    m_lastKey = timestampMs;
    m_text += text;
    return m_text;
}

std::optional<int> VKLTypeSelect::rowFor(const QString& search, int count,
                                         const std::function<QString(int row)>& nameAt)
{
    if (!m_sorted || int(m_sorted->size()) != count) {
        m_sorted.emplace();
        m_sorted->reserve(size_t(count));
        for (int row = 0; row < count; ++row)
            m_sorted->emplace_back(platform::localizedStandardSortKey(nameAt(row)), row);
        std::stable_sort(m_sorted->begin(), m_sorted->end(),
                         [](const auto& a, const auto& b) { return a.first.compare(b.first) < 0; });
    }
    if (m_sorted->empty())
        return std::nullopt;
    const QCollatorSortKey key = platform::localizedStandardSortKey(search);
    const auto found = std::lower_bound(m_sorted->begin(), m_sorted->end(), key,
                                        [](const auto& item, const QCollatorSortKey& wanted) {
                                            return item.first.compare(wanted) < 0;
                                        });
    // Past every name: the last one, as the nearest.
    return found == m_sorted->end() ? m_sorted->back().second : found->second;
}
