#include "VKLColors.h"

#include <algorithm>
#include <limits>

namespace {

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

} // namespace

QColor colorFromHex(const QString& hex)
{
    // Read like a hexadecimal scanner: leading white space and an optional "0x" are skipped,
    // reading stops at the first other character, and a number too large saturates.
    qsizetype i = hex.startsWith(QLatin1Char('#')) ? 1 : 0;
    while (i < hex.size() && hex.at(i).isSpace())
        ++i;
    if (hex.mid(i, 2).compare(QLatin1String("0x"), Qt::CaseInsensitive) == 0)
        i += 2;
    quint64 value = 0;
    for (; i < hex.size() && hexDigit(hex.at(i)) >= 0; ++i)
        value = std::min<quint64>(value * 16 + hexDigit(hex.at(i)),
                                  std::numeric_limits<quint32>::max());
    return QColor::fromRgb(int((value >> 16) & 0xFF), int((value >> 8) & 0xFF), int(value & 0xFF));
}

const QColor& accentBlueColor()
{
    static const QColor color = colorFromHex(QStringLiteral("00A0F0"));
    return color;
}

const QColor& lightSlateGrayColor()
{
    static const QColor color = colorFromHex(QStringLiteral("B2B9BD"));
    return color;
}
