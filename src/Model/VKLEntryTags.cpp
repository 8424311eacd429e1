/*
 * The address in m_list tells the states apart: null, the shared empty list and the pending marker
 * are never deleted, while other addresses are heap lists with one owner, so copies clone those
 * and moves hand them over.
 */
#include "VKLEntryTags.h"

#include <utility>

namespace {

const QStringList kNoTags;

const QStringList* listFor(const QStringList& tags)
{
    return tags.isEmpty() ? &kNoTags : new QStringList(tags);
}

} // namespace

const QStringList VKLEntryTags::s_pending;

VKLEntryTags VKLEntryTags::pending()
{
    VKLEntryTags tags;
    tags.m_list = &s_pending;
    return tags;
}

VKLEntryTags::VKLEntryTags(const QStringList& tags)
    : m_list(listFor(tags))
{}

VKLEntryTags::VKLEntryTags(const std::optional<QStringList>& tags)
    : m_list(tags ? listFor(*tags) : nullptr)
{}

VKLEntryTags::VKLEntryTags(const VKLEntryTags& other)
    : m_list(other.ownsList() ? new QStringList(*other.m_list) : other.m_list)
{}

VKLEntryTags::VKLEntryTags(VKLEntryTags&& other) noexcept
    : m_list(std::exchange(other.m_list, nullptr))
{}

// Taking the argument by value makes the copy before anything changes; after the swap, its
// destructor frees the old list.
VKLEntryTags& VKLEntryTags::operator=(VKLEntryTags other) noexcept
{
    std::swap(m_list, other.m_list);
    return *this;
}

VKLEntryTags::~VKLEntryTags()
{
    if (ownsList())
        delete m_list;
}

VKLEntryTags::operator std::optional<QStringList>() const
{
    return has_value() ? std::optional(*m_list) : std::nullopt;
}

bool VKLEntryTags::ownsList() const
{
    return m_list && m_list != &kNoTags && m_list != &s_pending;
}

bool operator==(const VKLEntryTags& a, const VKLEntryTags& b)
{
    // Pending and failed reads compare equal here, as neither has a value.
    return a.has_value() == b.has_value() && (!a.has_value() || *a == *b);
}
