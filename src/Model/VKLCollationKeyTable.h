#pragma once

#include "Platform/Runtime/Collation.h"

#include <QString>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

// The collation keys of many texts (a folder's names), numbered as the texts. A key costs a
// few microseconds, so a big table is computed side by side; each thread's keys share one
// block of memory.
class VKLCollationKeyTable {
public:
    VKLCollationKeyTable(qsizetype count, const std::function<QString(qsizetype index)>& textAt);

    std::string_view operator[](qsizetype index) const { return m_keys[size_t(index)]; }
    // <0, 0 or >0 as the texts at a and b compare.
    int compare(qsizetype a, qsizetype b) const
    {
        return platform::compareCollationKeys(m_keys[size_t(a)], m_keys[size_t(b)]);
    }

private:
    std::vector<std::unique_ptr<platform::CollationKeys>> m_blocks;
    std::vector<std::string_view> m_keys;
};
