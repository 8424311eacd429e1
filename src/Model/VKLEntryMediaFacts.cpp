/*
 * Answers the pixel size or length of a media file from its headers and turns both into text. The
 * MIME type picks the route: films and sounds go through the container reader, images through Qt's
 * image reader on a descriptor opened here. The functions share no state, and a file that can't be
 * read or lacks the fact gives nullopt.
 */
#include "VKLEntryMediaFacts.h"

#include "Platform/Files/FileName.h"
#include "VKLEntryType.h"
#include "VKLMediaContainer.h"

#include <QFile>
#include <QImageReader>
#include <cmath>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString twoDigits(quint64 value)
{
    return QString::number(value).rightJustified(2, u'0');
}

} // namespace

std::optional<QSizeF> VKLEntryMediaFacts::readDimensions(const QString& path, const QMimeType& type)
{
    if (VKLEntryType::isMovie(type)) {
        const auto container = VKLMediaContainer::read(path);
        if (!container || !container->videoSize)
            return std::nullopt;
        return QSizeF(*container->videoSize);
    }
    if (!VKLEntryType::isImage(type))
        return std::nullopt;
    // Opened here, not by QImageReader: its own opening would lose a name that is not UTF-8.
    const QByteArray native = platform::encodeFileName(path);
    // A C string ends at its first null byte, so open() would otherwise get a shorter path that
    // names another file.
    if (native.contains('\0'))
        return std::nullopt;
    // O_NONBLOCK keeps the call from waiting on a FIFO that has no writer; the fstat check below
    // then turns away whatever is not a regular file.
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat facts {};
    if (::fstat(fd, &facts) != 0 || !S_ISREG(facts.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    QFile file;
    // Once this succeeds the QFile owns the descriptor and closes it on the later returns; on
    // failure it has to be closed here.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return std::nullopt;
    }
    QImageReader reader(&file);
    const QSize size = reader.size();
    if (!size.isValid())
        return std::nullopt;
    return QSizeF(size);
}

std::optional<double> VKLEntryMediaFacts::readDuration(const QString& path, const QMimeType& type)
{
    if (!VKLEntryType::isAudiovisual(type))
        return std::nullopt;
    const auto container = VKLMediaContainer::read(path);
    return container ? container->duration : std::nullopt;
}

QString VKLEntryMediaFacts::durationText(double seconds)
{
    // Beyond 2^53 a double has no whole-second steps left; such lengths are not real anyway.
    constexpr double kLargest = 9007199254740992.0;
    const double rounded = std::trunc(seconds + 0.5);
    // NaN is caught and large values are clamped before the cast, since converting a double that
    // quint64 can't hold is undefined. A length of 59.5 becomes 60 and shows as "01:00"; 3661
    // shows as "01:01:01".
    const quint64 t =
        std::isnan(rounded) || rounded <= 0 ? 0 : quint64(std::min(rounded, kLargest));
    const quint64 hours = t / 3600;
    const quint64 minutes = (t - hours * 3600) / 60;
    QString text = twoDigits(minutes) + u':' + twoDigits(t % 60);
    if (t >= 3600)
        text.prepend(twoDigits(hours) + u':');
    return text;
}

QString VKLEntryMediaFacts::dimensionsText(const QSizeF& size)
{
    return QString::number(qint64(std::trunc(size.width()))) + QChar(0x00D7) +
           QString::number(qint64(std::trunc(size.height())));
}
