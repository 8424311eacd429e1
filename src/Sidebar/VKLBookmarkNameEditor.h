#pragma once

#include <QString>

// What the bookmark-name editor shows and how it saves: a bookmark's own display name, kept in
// "cached_favorite_url_alias". Saving an empty name, or the name the bookmark has anyway,
// removes the bookmark's own name; anything else is stored as typed.
class VKLBookmarkNameEditor {
public:
    explicit VKLBookmarkNameEditor(QString url);

    const QString& url() const { return m_url; }
    // The folder path of the bookmark, else its text (a tag).
    QString pathText() const;
    // The stored name, else the default one.
    QString name() const;
    // The name the bookmark has without one of its own.
    QString defaultName() const;
    void save(const QString& text) const;

private:
    QString m_url;
};
