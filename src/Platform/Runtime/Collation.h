#pragma once

#include <QString>
#include <QStringView>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The order of names a person expects in a file browser: case ignored, runs of digits
// compared by value ("file2" before "file10"), the user's locale deciding the rest. Each
// thread keeps its own collator, so this is safe and cheap from any thread.
int localizedStandardCompare(QStringView a, QStringView b);

// Plain case-insensitive order (file extensions, paths on case-insensitive volumes).
int caseInsensitiveCompare(const QString& a, const QString& b);

// Sort keys in the order of localizedStandardCompare, for sorting many names: computed once
// per name, compared often as plain bytes. All keys live in one block of memory, so a big
// folder's keys cost no allocation each and leave no scattered holes in the heap once freed.
class CollationKeys {
public:
    void reserve(qsizetype keys);
    void append(QStringView text);
    qsizetype size() const { return qsizetype(m_ends.size()); }
    std::string_view operator[](qsizetype index) const;

private:
    std::vector<char> m_bytes;
    std::vector<quint32> m_ends;
};

// <0, 0 or >0 as the texts of two keys compare.
int compareCollationKeys(std::string_view a, std::string_view b);

// The key of one text, for a search among keys.
std::string localizedStandardSortKey(QStringView text);

} // namespace platform
