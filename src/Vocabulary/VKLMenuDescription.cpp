/*
 * Builds menu descriptions in place: each adding function appends an item and returns a reference
 * through which the caller fills in the rest.
 */
#include "VKLMenuDescription.h"

// The reference points into the items vector, so finish with it before adding another item to this
// menu.
VKLMenuItemDescription& VKLMenuDescription::addCommand(const QString& title,
                                                       std::function<void()> triggered)
{
    VKLMenuItemDescription item;
    item.title = title;
    item.triggered = std::move(triggered);
    items.push_back(std::move(item));
    return items.back();
}

VKLMenuDescription& VKLMenuDescription::addSubmenu(const QString& title)
{
    VKLMenuItemDescription item;
    item.kind = VKLMenuItemDescription::Kind::submenu;
    item.title = title;
    item.submenu = std::make_shared<VKLMenuDescription>();
    items.push_back(std::move(item));
    // Stays valid when this menu grows, because the submenu is a separate heap object that the
    // item shares.
    return *items.back().submenu;
}

const VKLMenuItemDescription* VKLMenuDescription::item(const QString& title) const
{
    for (const VKLMenuItemDescription& candidate : items) {
        if (candidate.title == title)
            return &candidate;
    }
    return nullptr;
}
