/*
 * Turns an entry's state into the opacity, tag dots and information line that views show. The
 * constructor and two change signals run refresh(), which copies the cut set, the marking setting
 * and the tag colour map into members. displayAlpha() and tagColors() read those copies, so a
 * change shows only after the next refresh(), while infoText() is static and works from the entry
 * alone.
 */
#include "VKLEntryPresentation.h"

#include "Core/VKLByteFormatter.h"
#include "Core/VKLConf.h"
#include "Core/VKLDataCenter.h"
#include "Core/VKLFileChanges.h"
#include "Model/VKLEntryType.h"
#include "Model/VKLFileEntry.h"
#include "VKLFileTagManager.h"

#include <QCoreApplication>
#include <algorithm>

namespace {

QString localized(const char* text)
{
    // The context is a fixed string that translations are filed under; changing it would lose
    // them.
    return QCoreApplication::translate("VKLFileEntry", text);
}

std::optional<QString> itemCountText(const VKLFileEntry& entry)
{
    std::optional<qsizetype> count = entry.itemCount();
    // Children already prepared take precedence over the stored count.
    if (entry.preparedFolderChildren())
        count = qsizetype(entry.children().size());
    // An unknown or negative count gives no text at all, unlike 0, which reads as "empty".
    if (!count || *count < 0)
        return std::nullopt;
    if (*count == 1)
        return localized("1 item");
    if (*count > 1)
        return localized("%1 items").arg(*count);
    return localized("empty");
}

} // namespace

VKLEntryPresentation::VKLEntryPresentation()
{
    // The data centre announces an entry change for every path whose cut mark changed.
    const VKLFileChanges* changes = &VKLFileChanges::shared();
    QObject::connect(changes, &VKLFileChanges::entryChanged, &m_context, [this] { refresh(); });
    QObject::connect(changes, &VKLFileChanges::tagListChanged, &m_context, [this] { refresh(); });
    refresh();
}

void VKLEntryPresentation::refresh()
{
    m_markCutting = VKLConf::markCuttingFiles().value();
    m_cutting = VKLDataCenter::shared().cuttingFiles();
    m_tagColorIndexes = VKLFileTagManager::shared().tagColorIndexes();
}

double VKLEntryPresentation::displayAlpha(const VKLFileEntry& entry) const
{
    if (entry.isHidden || !entry.isExists || entry.sourcePath())
        return 0.5;
    if (m_markCutting && m_cutting.contains(entry.path()))
        return 0.5;
    return 1.0;
}

QList<QColor> VKLEntryPresentation::tagColors(const VKLFileEntry& entry) const
{
    QList<QColor> dots;
    if (!entry.tags || entry.tags->isEmpty())
        return dots;
    const auto& colors = VKLFileTagManager::colors();
    for (const QString& tag : *entry.tags) {
        const auto found = m_tagColorIndexes.constFind(tag);
        // Tags without a known colour, with index 0 or below, or with an index past the table get
        // no dot.
        if (found == m_tagColorIndexes.constEnd() || *found <= 0 || *found >= qint64(colors.size()))
            continue;
        const QColor& color = colors[size_t(*found)];
        if (!dots.contains(color))
            dots.append(color);
    }
    // Tags coloured A, B, A, C collect as A, B, C and come back as C, B, A.
    std::reverse(dots.begin(), dots.end());
    return dots;
}

std::optional<QString> VKLEntryPresentation::infoText(const VKLFileEntry& entry)
{
    if (entry.sourcePath())
        return std::nullopt;
    const QMimeType type = entry.mimeType();
    // Archives are tested before folders, so one that can also be browsed shows its size and not
    // an item count.
    if (VKLEntryType::isArchive(type))
        return fileSizeText(entry.size);
    if (entry.isBrowsableFolder())
        return itemCountText(entry);
    if (VKLEntryType::isImage(type))
        return entry.infoDimensions();
    if (VKLEntryType::isAudiovisual(type))
        return entry.infoDuration();
    return std::nullopt;
}
