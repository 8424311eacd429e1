/*
 * Joins typed keys into a search text and finds its row over cached sort keys. m_keys stays in row
 * order while m_order lists row numbers by key, so an entry found in m_order is already the row.
 */
#include "VKLTypeSelect.h"

#include "Platform/Runtime/Collation.h"

#include <algorithm>
#include <numeric>

QString VKLTypeSelect::type(const QString& text, quint64 timestampMs, int intervalMs)
{
    // With an interval of 400, keys at 1000 and 1400 join, and one at 1801 starts a new text.
    if (!m_lastKey || timestampMs < *m_lastKey || timestampMs - *m_lastKey > quint64(intervalMs))
        m_text.clear();
    m_lastKey = timestampMs;
    m_text += text;
    return m_text;
}

std::optional<int> VKLTypeSelect::rowFor(const QString& search, int count,
                                         const std::function<QString(int row)>& nameAt)
{
    // Only a changed count is noticed here; a rename or a new order needs rowsChanged().
    if (!m_keys || m_keys->size() != count) {
        m_keys.emplace();
        m_keys->reserve(count);
        for (int row = 0; row < count; ++row)
            m_keys->append(nameAt(row));
        m_order.resize(size_t(count));
        std::iota(m_order.begin(), m_order.end(), 0);
        std::stable_sort(m_order.begin(), m_order.end(), [this](int a, int b) {
            return platform::compareCollationKeys((*m_keys)[a], (*m_keys)[b]) < 0;
        });
    }
    if (m_order.empty())
        return std::nullopt;
    const std::string key = platform::localizedStandardSortKey(search);
    // Rows "pear", "apple", "fig" give the order 1, 2, 0: "b" finds row 2, and "z" falls back to
    // row 0.
    const auto found = std::lower_bound(
        m_order.begin(), m_order.end(), key, [this](int row, const std::string& wanted) {
            return platform::compareCollationKeys((*m_keys)[row], wanted) < 0;
        });
    // Past every name: the last one, as the nearest.
    return found == m_order.end() ? m_order.back() : *found;
}
