/*
 * Runs preview and entry reads on a serial queue and hands the results to the main thread. load(),
 * loadEntry() and cancel() share one counter that each of them raises, and a result is delivered
 * only while the counter still equals the number its request was given. make() tries an image
 * first, then text, and otherwise returns the icon kind.
 */
#include "VKLFilePreviewLoader.h"

#include "Extension/PathString.h"
#include "Model/VKLBusyCheckSources.h"
#include "Model/VKLFileAttributeReader.h"
#include "Platform/Desktop/ThumbnailSource.h"
#include "Platform/Runtime/MainThread.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMimeDatabase>

VKLFilePreviewLoader::VKLFilePreviewLoader(QObject* parent)
    : QObject(parent)
    , m_generation(std::make_shared<std::atomic<quint64>>(0))
    , m_queue(QStringLiteral("tarnix.preview"))
{}

VKLFilePreviewLoader::~VKLFilePreviewLoader()
{
    // Raising the counter first makes queued jobs skip their work, so joining the queue waits for
    // the job already running at most.
    cancel();
}

template <typename Result>
void VKLFilePreviewLoader::run(std::function<Result()> work, std::function<void(Result)> done)
{
    // If a request holds 1 and another raises the counter to 2, the first finds 2 when its turn
    // comes and stops.
    const quint64 generation = ++*m_generation;
    std::shared_ptr<std::atomic<quint64>> current = m_generation;
    m_queue.async([this, current, generation, work = std::move(work),
                   done = std::move(done)]() mutable {
        if (current->load() != generation)
            return;
        auto result = std::make_shared<Result>(work());
        platform::runOnMainThread(this, [current, generation, done = std::move(done), result]() {
            // Checked a second time, because a newer request or cancel() may have come while the
            // work ran or the answer waited.
            if (current->load() == generation)
                done(std::move(*result));
        });
    });
}

void VKLFilePreviewLoader::load(const QString& path, const QSize& maxSize,
                                std::function<void(VKLFilePreview)> done)
{
    run<VKLFilePreview>([path, maxSize] { return make(path, maxSize); }, std::move(done));
}

void VKLFilePreviewLoader::loadEntry(const QString& path, std::function<void(VKLFileEntryPtr)> done)
{
    // The settings are read here, on the main thread.
    const VKLSortOptions sort = VKLSortOptions::fromSettings();
    run<VKLFileEntryPtr>(
        [path, sort] {
            const auto running = VKLBusyCheckSources::shared().runningItems();
            return VKLFileEntry::makeRead(
                path, lastPathComponent(path), true, sort,
                VKLFileAttributeReader::read(path, std::nullopt, running));
        },
        std::move(done));
}

void VKLFilePreviewLoader::cancel()
{
    // No request holds the new number, so neither waiting jobs nor finished answers pass their
    // checks; work already running is not interrupted.
    ++*m_generation;
}

VKLFilePreview VKLFilePreviewLoader::make(const QString& path, const QSize& maxSize)
{
    const QFileInfo info(path);
    // Folders, pipes and missing paths stop here, before anything tries to read them.
    if (!info.isFile())
        return {};
    VKLFilePreview preview;
    preview.image = platform::ThumbnailSource::imageThumbnail(path, maxSize);
    if (!preview.image.isNull()) {
        preview.kind = VKLFilePreview::Kind::image;
        QImageReader reader(path);
        reader.setAutoTransform(true);
        preview.originalSize = reader.size();
        // size() is the size as stored, before orientation is applied. The tested bit is set for
        // every quarter turn, mirrored or not, so 4000 by 3000 becomes 3000 by 4000.
        if (reader.transformation() & QImageIOHandler::TransformationRotate90)
            preview.originalSize.transpose();
        return preview;
    }
    return textPreview(path).value_or(VKLFilePreview{});
}

std::optional<VKLFilePreview> VKLFilePreviewLoader::textPreview(const QString& path)
{
    static const QString plainText = QStringLiteral("text/plain");
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path);
    if (!type.inherits(plainText))
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.read(textLimit);
    // Named like text but holding NUL bytes (a disk image, a preallocated file): laying that
    // out as one endless line only stalls the window, and shows nothing a reader wants.
    if (bytes.contains('\0'))
        return std::nullopt;
    VKLFilePreview preview;
    preview.kind = VKLFilePreview::Kind::text;
    preview.truncated = file.size() > bytes.size();
    // Only a cut made by the limit is trimmed; a file that itself ends in a broken character keeps
    // its bytes.
    if (preview.truncated)
        bytes.chop(incompleteTail(bytes));
    preview.text = QString::fromUtf8(bytes);
    return preview;
}

// The bytes of a UTF-8 character cut off at the end, so that a text cut at the limit does not
// end in a replacement mark.
qsizetype VKLFilePreviewLoader::incompleteTail(const QByteArray& bytes)
{
    // Three steps back are enough: a UTF-8 character has at most four bytes, so a cut one leaves
    // three or fewer.
    for (qsizetype back = 1; back <= 3 && back <= bytes.size(); ++back) {
        const auto byte = uchar(bytes[bytes.size() - back]);
        if ((byte & 0xC0) == 0x80)
            continue; // a continuation byte: look further back for the lead
        // Ending in E2 82, the lead at back 2 announces 3 bytes, so 2 are dropped. Ending in C3
        // A9, length equals back and nothing is.
        const qsizetype length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        return length > back ? back : 0;
    }
    return 0;
}
