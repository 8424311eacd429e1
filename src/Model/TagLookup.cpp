/*
 * Keeps one process-wide pointer to the tag answers: install() stores it with release order, so a
 * thread that loads it in installed() also sees the object fully built.
 */
#include "TagLookup.h"

#include <atomic>

namespace {

class NoTags : public TagLookup {
public:
    bool isKnownTag(const QString&) const override { return false; }
    std::optional<QColor> tagColor(const QString&) const override { return std::nullopt; }
};

const NoTags noTags;
std::atomic<const TagLookup*> current{nullptr};

} // namespace

const TagLookup& TagLookup::installed()
{
    const TagLookup* lookup = current.load(std::memory_order_acquire);
    return lookup ? *lookup : noTags;
}

void TagLookup::install(const TagLookup* lookup)
{
    current.store(lookup, std::memory_order_release);
}
