#pragma once

#include <QColor>
#include <QList>
#include <QSet>
#include <QString>
#include <QUrl>
#include <optional>

class VKLFileTagManager;
class VKLTagIO;

// The row of colour buttons in a selection's context menu, without its widgets: one button per
// favourite tag, marked when every file carries the tag; a click removes a tag every file
// carries and adds any other to every file.
class VKLTagColorRow {
public:
    struct Button {
        QString name;
        // Every readable file carries the tag (and the tag store knows it).
        bool chosen = false;
        std::optional<QColor> color;
    };

    VKLTagColorRow(QList<QUrl> urls, VKLTagIO& io, const VKLFileTagManager& store);

    const QList<QUrl>& urls() const { return m_urls; }
    const QList<Button>& buttons() const { return m_buttons; }
    // Every tag name the store knows (the colour tags when it knows none).
    const QSet<QString>& allTags() const { return m_allTags; }
    // The known tags every readable file carries; absent when no file could be read.
    const std::optional<QSet<QString>>& commonTags() const { return m_commonTags; }

    // What a click on the button would do, for the line below the row.
    QString tipText(int index) const;

    // The click: removes the tag from every file when all carry it, else adds it to every file.
    // False when it stopped at a file that failed (after its alert) or the index is unknown.
    bool toggle(int index);
    // Each stops at the first file whose tags cannot be read or written.
    bool addTagToUrls(const QString& name);
    bool removeTagFromUrls(const QString& name);

private:
    void build(const VKLFileTagManager& store);

    QList<QUrl> m_urls;
    VKLTagIO& m_io;
    QSet<QString> m_allTags;
    std::optional<QSet<QString>> m_commonTags;
    QList<Button> m_buttons;
};
