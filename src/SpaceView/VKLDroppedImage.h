#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <optional>

class QMimeData;

// An image dragged out of a web page: its bytes under an "image/..." type with no file behind
// them, and the web address it was shown from. Dropped into a folder it becomes an image file
// there, named from that address ("cat.jpg"), else "Image" with the type's extension.
class VKLDroppedImage {
public:
    // The image a drag carries; none when it carries local files or no image bytes. Of several
    // types the one the address names is taken (the page's own file), else PNG, else the first.
    static std::optional<VKLDroppedImage> of(const QMimeData& data, const QUrl& source);

    // A plain file name with an extension of the image's type.
    QString fileName() const;
    // Writes the image whole or not at all under a free name in the folder; its path, or none
    // when it failed.
    std::optional<QString> write(const QString& folder) const;

    QByteArray bytes;
    QString mimeType;
    QUrl source;
};
