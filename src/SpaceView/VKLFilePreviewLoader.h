#pragma once

#include "Model/VKLFileEntry.h"
#include "Platform/Runtime/SerialQueue.h"

#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

// What a file's preview shows: the picture itself, the beginning of a text, or (kind icon) the
// type's icon, which the caller fetches.
struct VKLFilePreview {
    enum class Kind { icon, image, text };
    Kind kind = Kind::icon;
    QImage image;
    // The image's own size in pixels, before it was scaled to fit.
    QSize originalSize;
    QString text;
    // The text stops at the limit although the file goes on.
    bool truncated = false;
};

// Makes previews on a worker, so that a large picture or text never holds up the window. Each
// request replaces the one before: an answer for an earlier request is dropped, and earlier
// requests not yet started are skipped. Answers arrive on the main thread. Destroying the
// loader drops the answers not yet given.
class VKLFilePreviewLoader : public QObject {
public:
    // A text preview shows at most this many bytes of the file.
    static constexpr qint64 textLimit = 64 * 1024;

    explicit VKLFilePreviewLoader(QObject* parent = nullptr);
    ~VKLFilePreviewLoader() override;

    void load(const QString& path, const QSize& maxSize, std::function<void(VKLFilePreview)> done);
    // The entry of a path, read on the worker like a preview (and replacing any request): a
    // window that is handed only a path never waits for the disk.
    void loadEntry(const QString& path, std::function<void(VKLFileEntryPtr)> done);
    // Drops the answer of the running request.
    void cancel();

    // The preview itself, made on the calling thread: a regular file that decodes as an image
    // is scaled to fit `maxSize`; one whose type is a kind of plain text gives its first bytes;
    // anything else (folders, devices, unreadable files) the icon.
    static VKLFilePreview make(const QString& path, const QSize& maxSize);

private:
    template <typename Result>
    void run(std::function<Result()> work, std::function<void(Result)> done);
    static std::optional<VKLFilePreview> textPreview(const QString& path);
    static qsizetype incompleteTail(const QByteArray& bytes);

    std::shared_ptr<std::atomic<quint64>> m_generation;
    platform::SerialQueue m_queue; // last: joined before the rest goes
};
