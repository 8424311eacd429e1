/*
 * Collects the texts of a preview from an entry's attributes. Rows are added in display order, and
 * one whose value is unknown is left out instead of being shown empty.
 */
#include "VKLFilePreviewFacts.h"

#include "Core/VKLByteFormatter.h"
#include "Services/Painting/VKLDateText.h"

#include <QCoreApplication>
#include <limits>

namespace {

QString key(const char* text)
{
    return QCoreApplication::translate("VKLFilePreviewView", text);
}

} // namespace

VKLFilePreviewFacts VKLFilePreviewFacts::of(const VKLFileEntry& entry,
                                            const std::optional<QSize>& pixelSize,
                                            const QDateTime& now)
{
    VKLFilePreviewFacts facts;
    facts.title = entry.name;
    // The largest quint64 marks a size that is not known, so it must not reach the formatter as a
    // number.
    const QString size = entry.size == std::numeric_limits<quint64>::max()
                             ? QStringLiteral("--")
                             : fileSizeText(entry.size);
    facts.subtitle = entry.kindText() + QStringLiteral(" - ") + size;
    facts.previewPath = entry.link() ? entry.link()->path() : entry.path();

    const std::optional<QDateTime> created = entry.creationDate();
    if (created)
        facts.rows.emplace_back(key("Created"), VKLDateText::text(created, 0, now));
    // Without a modification date the creation date is repeated here; with neither there is no
    // row.
    if (const std::optional<QDateTime> modified =
            entry.modifiedDate() ? entry.modifiedDate() : created)
        facts.rows.emplace_back(key("Modified"), VKLDateText::text(modified, 0, now));
    // The entry's own dimensions win over the size passed in, which counts only when valid. 640 by
    // 480 is shown as "640×480".
    std::optional<QSize> pixels;
    if (const std::optional<QSizeF> dimensions = entry.dimensions())
        pixels = dimensions->toSize();
    else if (pixelSize && pixelSize->isValid())
        pixels = pixelSize;
    if (pixels)
        facts.rows.emplace_back(
            key("Dimensions"),
            QStringLiteral("%1\u00d7%2").arg(pixels->width()).arg(pixels->height()));
    return facts;
}
