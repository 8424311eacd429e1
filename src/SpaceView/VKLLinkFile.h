#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <optional>

// A web link dropped into a folder, kept as a ".webloc" file: an XML property list whose one
// key "URL" holds the link. Written whole or not at all, and never over an existing item.
class VKLLinkFile {
public:
    VKLLinkFile() = delete;

    // The file name for a link's title: a plain name in one folder ("/" and NUL become "-",
    // line breaks and other control characters spaces; an empty title, "." and ".." become
    // "Link"), cut between characters so that it still fits the file-name limit with a counter
    // and ".webloc" added.
    static QString fileName(const QString& title);
    // What names a link the browser sent no title for: its host and the last segment of its
    // path ("example.com - page.html"), the host alone, or the path of an address without one.
    static QString titleOf(const QUrl& url);
    static QByteArray propertyList(const QUrl& url);
    // Writes the link into the folder under a free name, from its title or else from the URL;
    // its path, or none when it failed.
    static std::optional<QString> write(const QString& folder, const QUrl& url,
                                        const QString& title);
};
