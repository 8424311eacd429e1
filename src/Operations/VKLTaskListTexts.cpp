/*
 * Turns an item's action and byte counts into the texts, bar values and height that the task list
 * shows. The functions keep no state: callers pass in the counts, and itemTotal() alone reads them
 * from an item. The English formats double as translation keys, so changing one here also means
 * changing it in the translations.
 */
#include "VKLTaskListTexts.h"

#include "Core/VKLByteFormatter.h"
#include "Extension/PathString.h"
#include "VKLFileOperationItem.h"

#include <QCoreApplication>
#include <algorithm>

namespace VKLTaskListTexts {

namespace {

QString localized(const char* text)
{
    return QCoreApplication::translate("VKLTaskList", text);
}

const char* rowFormat(VKLFileOperation action)
{
    switch (action) {
    case VKLFileOperation::rename:
        return "Renaming “%1”...";
    case VKLFileOperation::duplicate:
        return "Duplicating “%1”...";
    case VKLFileOperation::copy:
        return "Copying “%1”...";
    case VKLFileOperation::move:
        return "Moving “%1”...";
    case VKLFileOperation::trash:
        return "Trashing “%1”...";
    case VKLFileOperation::remove:
        return "Removing “%1”...";
    case VKLFileOperation::create_folder:
    case VKLFileOperation::create_file:
        break;
    }
    // Reached by the two create kinds and by any value outside the enumeration; rowText() turns
    // the null into an empty text.
    return nullptr;
}

} // namespace

QString rowText(VKLFileOperation action, const QString& from)
{
    const char* format = rowFormat(action);
    if (!format)
        return {};
    // Translated before the name goes in, as the lookup needs the text with its %1 still in place.
    return localized(format).arg(lastPathComponent(from));
}

QString byteLine(quint64 current, quint64 total)
{
    return current == 0 ? localized("Preparing...") : progressLine(current, total);
}

QString progressLine(quint64 current, quint64 total)
{
    return fileSizeText(current) + QLatin1Char('/') + fileSizeText(total);
}

quint64 progressMaximum(quint64 total)
{
    return total == 0 ? 1 : total;
}

int barValue(quint64 value, quint64 maximum)
{
    if (maximum == 0)
        return 0;
    // Multiplied in 128 bits, since 64 would overflow from about 1.8e15 bytes on. A value of 1 of
    // 3 gives 3333, and 5 of 4 is capped to 10000.
    const auto share = (unsigned __int128)std::min(value, maximum) * barRange / maximum;
    return int(share);
}

quint64 itemTotal(const VKLFileOperationItem& item)
{
    quint64 total = 0;
    for (const VKLFileCopyItem& entry : *item.copyItems())
        total += entry.size;
    return total;
}

int listHeight(int rows)
{
    // No rows give 1 * 62 + 32 = 94, three give 218, and twenty are capped at five, 342.
    return std::clamp(rows, 1, maximumVisibleRows) * rowHeight + extraHeight;
}

} // namespace VKLTaskListTexts
