#include "VKLByteFormatter.h"

QString fileSizeText(quint64 bytes)
{
    if (bytes == VKLUnknownFileSize)
        return QStringLiteral("--");
    if (bytes <= 999)
        return QString::number(bytes) + QStringLiteral(" B");
    // Single precision on purpose: the steps are decided on the unrounded value, so a count
    // just below a step shows rounded up in the lower unit (999 999 bytes give "1000 KB").
    float v = float(bytes) / 1000.0f;
    if (v < 1000.0f)
        return QString::asprintf("%.0f KB", double(v));
    v /= 1000.0f;
    if (v < 1000.0f)
        return QString::asprintf("%.1f MB", double(v));
    v /= 1000.0f;
    if (v < 1000.0f)
        return QString::asprintf("%.2f GB", double(v));
    v /= 1000.0f;
    return QString::asprintf("%.2f TB", double(v));
}
