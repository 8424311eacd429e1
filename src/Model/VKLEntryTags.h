#pragma once

#include <QStringList>
#include <optional>

// An entry's tags as read, none until they are: an optional list in the room of one pointer.
// Every entry carries one and almost all have no tags, so "read, none" shares one empty list
// and only a tagged entry holds a list of its own.
class VKLEntryTags {
public:
    VKLEntryTags() = default;
    VKLEntryTags(std::nullopt_t) {}
    VKLEntryTags(const QStringList& tags);
    VKLEntryTags(const std::optional<QStringList>& tags);
    VKLEntryTags(const VKLEntryTags& other);
    VKLEntryTags(VKLEntryTags&& other) noexcept;
    VKLEntryTags& operator=(VKLEntryTags other) noexcept;
    ~VKLEntryTags();

    // Whether the tags were read.
    bool has_value() const { return m_list != nullptr; }
    explicit operator bool() const { return has_value(); }
    const QStringList& operator*() const { return *m_list; }
    const QStringList* operator->() const { return m_list; }
    QStringList value_or(const QStringList& none) const { return m_list ? *m_list : none; }
    operator std::optional<QStringList>() const;

    friend bool operator==(const VKLEntryTags& a, const VKLEntryTags& b);
    friend bool operator==(const VKLEntryTags& a, const QStringList& b)
    {
        return a.m_list && *a.m_list == b;
    }

private:
    bool ownsList() const;

    const QStringList* m_list = nullptr;
};
