#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

namespace platform {

// File names on Linux are bytes; most are UTF-8 but nothing enforces it. These two convert
// without loss: every byte that is not part of valid UTF-8 becomes the lone surrogate
// U+DC80..U+DCFF on the way in and the same byte on the way out, so a file with such a name
// can still be listed, shown, renamed and copied. (QFile::decodeName would turn the byte into
// U+FFFD and lose the name.) Every path that goes to or comes from a system call uses these.
QString decodeFileName(const QByteArray& bytes);
QString decodeFileName(const char* bytes);
QByteArray encodeFileName(const QString& name);
// Whether a decoded name holds bytes that are not UTF-8 (as their stand-ins).
bool holdsRawBytes(QStringView name);

// File URLs and paths converted byte for byte, so a name that is not UTF-8 keeps naming the
// same file on its way through a URL (the clipboard, drags, other programs).
QUrl fileUrlFromPath(const QString& path);
QString pathFromFileUrl(const QUrl& url);

} // namespace platform
