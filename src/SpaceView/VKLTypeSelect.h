#pragma once

#include "Platform/Runtime/Collation.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

// Type-to-select over one level of rows. Keys typed within the keyboard interval of the one
// before form one search text; the interval is measured between the keys' own time stamps, so
// keys that waited while the window was busy still join the text. The row is found by a binary
// search over the names' collation keys (taken once and kept until the rows change): the first
// name, in the order names are sorted in, that does not come before the text.
class VKLTypeSelect {
public:
    // Adds typed text at `timestampMs`; answers the whole search text so far.
    QString type(const QString& text, quint64 timestampMs, int intervalMs);

    // The row for the search text among `count` rows named by `nameAt`; none without rows.
    std::optional<int> rowFor(const QString& search, int count,
                              const std::function<QString(int row)>& nameAt);

    // The rows changed: their names are read again at the next search.
    void rowsChanged() { m_keys.reset(); }

private:
    QString m_text;
    std::optional<quint64> m_lastKey;
    // The names' keys by row, and the rows in the keys' order.
    std::optional<platform::CollationKeys> m_keys;
    std::vector<int> m_order;
};
