/*
 * Keeps a list of favourite tag names in step with a file. The watch set up by the constructor
 * calls reload(), which replaces the list through setTags(); the mutex covers just the swap and
 * the copy made by tags(), not the file reading.
 */
#include "VKLFavoriteTags.h"

#include "VKLFileTagManager.h"
#include "VKLTagFileParser.h"

VKLFavoriteTags::VKLFavoriteTags(QString filePath)
    : m_file(std::move(filePath))
{
    m_file.watch([this] { reload(); });
}

void VKLFavoriteTags::reload()
{
    const quint64 stamp = m_file.changeStamp();
    if (stamp == m_stamp && !tags().isEmpty())
        return;
    // The stamp was taken before reading, so a write that falls in between makes the next reload()
    // read again.
    m_stamp = stamp;
    const VKLTagFile::Contents contents = m_file.read();
    if (contents.status == VKLTagFile::ReadStatus::missing) {
        setTags(defaultTags());
        return;
    }
    if (contents.status != VKLTagFile::ReadStatus::ok)
        return;
    if (auto names = VKLTagFileParser::parseFavoriteTagNames(contents.bytes))
        setTags(std::move(*names));
}

QStringList VKLFavoriteTags::tags() const
{
    std::lock_guard lock(m_mutex);
    return m_tags;
}

void VKLFavoriteTags::setTags(QStringList tags)
{
    std::lock_guard lock(m_mutex);
    m_tags = std::move(tags);
}

QStringList VKLFavoriteTags::defaultTags()
{
    const QStringList labels = VKLFileTagManager::labelNames();
    QStringList names;
    // The label list must hold at least eight names, since at() is asked for index 7.
    for (int label : {6, 7, 5, 2, 4, 3, 1})
        names.append(labels.at(label));
    return names;
}
