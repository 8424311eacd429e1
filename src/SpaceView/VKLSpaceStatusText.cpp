/*
 * Builds the bar's text in two shapes: with a selection it reads as selected of shown, without one
 * as a plain count. Sizes join either shape only under withSizes, and the free space comes last in
 * both.
 */
#include "VKLSpaceStatusText.h"

#include "Core/VKLByteFormatter.h"

#include <QCoreApplication>

namespace {

QString localized(const char* text)
{
    return QCoreApplication::translate("VKLSpaceView", text);
}

QString countText(qsizetype count)
{
    if (count == 0)
        return localized("empty");
    if (count == 1)
        return localized("1 item");
    return localized("%1 items").arg(count);
}

} // namespace

QString VKLSpaceStatusText::text() const
{
    QString suffix;
    // A negative value is treated like no value, since the cast to quint64 would turn -1 into an
    // enormous size.
    if (available && *available >= 0)
        suffix = localized(", ") + localized("%1 available").arg(fileSizeText(quint64(*available)));
    if (selected > 0) {
        if (!withSizes)
            return localized("%1 of %2 selected").arg(selected).arg(shown) + suffix;
        return localized("%1 (%2) of %3 (%4) selected")
                   .arg(selected)
                   .arg(fileSizeText(selectedSize))
                   .arg(shown)
                   .arg(fileSizeText(shownSize)) +
               suffix;
    }
    QString text = countText(shown);
    // An empty folder reads just "empty", without a size.
    if (withSizes && shown > 0)
        text += QLatin1Char(' ') + fileSizeText(shownSize);
    return text + suffix;
}
