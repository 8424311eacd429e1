#pragma once

#include <QStringList>
#include <optional>

// An entry's tags as read, none until they are: an optional list in the room of one pointer.
// Every entry carries one and almost all have no tags, so "read, none" shares one empty list
// and only a tagged entry holds a list of its own. A listed entry's tags are read after its
// row is shown: until then they are pending, which answers as not read, and whoever needs
// them (a sort by tags, a row in view) reads them.
class VKLEntryTags {
public:
    VKLEntryTags() = default;
    static VKLEntryTags pending();
    VKLEntryTags(std::nullopt_t) {}
    VKLEntryTags(const QStringList& tags);
    VKLEntryTags(const std::optional<QStringList>& tags);
    VKLEntryTags(const VKLEntryTags& other);
    VKLEntryTags(VKLEntryTags&& other) noexcept;
    VKLEntryTags& operator=(VKLEntryTags other) noexcept;
    ~VKLEntryTags();

    // Whether the tags were read.
    bool has_value() const { return m_list != nullptr && m_list != &s_pending; }
    // Whether they are still to be read (a failed read is no longer pending).
    bool isPending() const { return m_list == &s_pending; }
    explicit operator bool() const { return has_value(); }
    const QStringList& operator*() const { return *m_list; }
    const QStringList* operator->() const { return m_list; }
    QStringList value_or(const QStringList& none) const { return has_value() ? *m_list : none; }
    operator std::optional<QStringList>() const;

    friend bool operator==(const VKLEntryTags& a, const VKLEntryTags& b);
    friend bool operator==(const VKLEntryTags& a, const QStringList& b)
    {
        return a.has_value() && *a.m_list == b;
    }

private:
    static const QStringList s_pending;
    bool ownsList() const;

    const QStringList* m_list = nullptr;
};
