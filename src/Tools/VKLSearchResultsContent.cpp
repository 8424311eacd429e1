/*
 * Turns the selected paths into file entries, made anew at each call and in the order in which the
 * callback returns the paths.
 */
#include "VKLSearchResultsContent.h"

VKLSearchResultsContent::VKLSearchResultsContent(std::function<QStringList()> selectedPaths)
    : m_selectedPaths(std::move(selectedPaths))
{}

std::vector<VKLFileEntryPtr> VKLSearchResultsContent::selectedItems() const
{
    std::vector<VKLFileEntryPtr> entries;
    for (const QString& path : m_selectedPaths())
        entries.push_back(VKLFileEntry::make(path, nullptr, false, true, true));
    return entries;
}
