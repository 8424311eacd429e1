/*
 * Looks up and stores one bookmark's alias in the configuration, keyed by the bookmark's url text;
 * nothing is cached here, so each call asks again.
 */
#include "VKLBookmarkNameEditor.h"

#include "Core/VKLConf.h"
#include "Extension/PathString.h"
#include "VKLTarnixSidebarEntry.h"

VKLBookmarkNameEditor::VKLBookmarkNameEditor(QString url)
    : m_url(std::move(url))
{}

QString VKLBookmarkNameEditor::pathText() const
{
    return sidebarFolderPath(m_url).value_or(m_url);
}

QString VKLBookmarkNameEditor::defaultName() const
{
    return displayName(m_url);
}

QString VKLBookmarkNameEditor::name() const
{
    return VKLConf::cachedFavoriteUrlAlias().value().value(m_url, defaultName());
}

void VKLBookmarkNameEditor::save(const QString& text) const
{
    // Without an alias, name() falls back on defaultName().
    if (text.isEmpty() || text == defaultName())
        VKLConf::setFavoriteAlias(m_url, std::nullopt);
    else
        VKLConf::setFavoriteAlias(m_url, text);
}
