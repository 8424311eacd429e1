#pragma once

#include <QList>
#include <QString>
#include <QUrl>
#include <memory>

namespace platform {

// The system clipboard as the program uses it: files copied or cut, and a counter that tells
// a change from outside. Main thread only.
class Clipboard {
public:
    virtual ~Clipboard() = default;

    // The clipboard of the process: the system's, unless a test put another in its place.
    static Clipboard& general();
    // Tests only: `clipboard` serves as general() until the shared instances are reset.
    static void setGeneral(std::unique_ptr<Clipboard> clipboard);

    // The text held for a MIME type (UTF-8), empty when there is none.
    virtual QString string(const QString& mimeType) const = 0;
    // The local file URLs on the clipboard, in order; other URLs are left out.
    virtual QList<QUrl> fileUrls() const = 0;
    // Replaces the clipboard's content with the URLs in every format the desktop's file
    // managers read (FileClipboardFormats); `cut` marks them so that a paste moves them.
    virtual void writeFileUrls(const QList<QUrl>& urls, bool cut) = 0;
    // Whether the files on the clipboard were cut, by us or by another file manager.
    virtual bool holdsCutFiles() const;
    // Empties the clipboard, as a paste of cut files does: moved, they are no longer there to
    // paste again.
    virtual void clear() = 0;
    // Replaces the clipboard's content with plain text ("text/plain").
    virtual void writeText(const QString& text) = 0;
    // Grows with every change of the clipboard's content, ours included.
    virtual qint64 changeCount() const = 0;
};

} // namespace platform
