#pragma once

#include "VKLFavoriteTags.h"
#include "VKLTagFile.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <mutex>
#include <optional>

// The single store of tag colours and favourite tags. The tag names themselves live on each
// file (the "user.xdg.tags" attribute); which colour belongs to a name, and which tags are
// favourites, live in two JSON files of ours in the configuration folder:
//   "tags.json"          {"values": {"FinderTagDict": {"value": {"FinderTags":
//                            [{"n": name, "l": label index}, ...]}}}}
//   "favorite_tags.json" {"FavoriteTagNames": [name, ...]}
// Without them the store knows the seven colour tags. No other program keeps the tag list
// here, so the store adds the names the user applies to it (rememberTags); otherwise it only
// re-reads the files when they change, and when a grant reaches the home folder (they may only then
// have become readable), and announces VKLFileChanges::tagListChanged after each successful read
// of the tag list. It answers the file model's tag questions (TagLookup) from the moment it is
// made.
//
// Lives on the main thread: create it there (start() at launch does). The tables may be read
// from any thread; each read sees a complete table.
class VKLFileTagManager {
public:
    static constexpr int labelCount = 8;
    // Logical size of a dot image, in device-independent pixels.
    static constexpr int iconSize = 12;

    VKLFileTagManager();
    ~VKLFileTagManager();
    VKLFileTagManager(const VKLFileTagManager&) = delete;
    VKLFileTagManager& operator=(const VKLFileTagManager&) = delete;

    static VKLFileTagManager& shared();

    // Called once at launch: reads the files, draws the dot images and starts watching.
    void start();
    // Re-reads the files that changed since the last read (the tag list also when its table
    // is empty). Cheap when nothing changed.
    void reloadTags();
    // Adds the names the list does not hold yet, without a colour, and re-reads it. False when
    // the list could not be read or written (it is then left as it was). Main thread.
    bool rememberTags(const QStringList& names);

    // Every known tag name, sorted as people expect, each prefixed with "tag:".
    QStringList tagPaths() const;
    // Sorts in place by the localized standard order; names that compare the same keep their
    // order.
    static void sortTagNamesInPlace(QStringList& names);

    // Tag name -> label index, stored as read (any integer).
    QHash<QString, qint64> tagColorIndexes() const;
    // The tag's label index when it has a colour (1 to 7), nothing otherwise.
    std::optional<int> colorIndex(const QString& tagName) const;
    std::optional<QColor> color(const QString& tagName) const;
    // The dot image of the tag: that of its label, or of label 0 when it has no colour. Null
    // before start(). Main thread.
    QImage icon(const QString& tagName) const;

    // Fill and ring colours by label index; label 0 has a transparent fill.
    static const std::array<QColor, labelCount>& colors();
    static const std::array<QColor, labelCount>& borderColors();
    // One dot image per label index, drawn by start(); empty before. Main thread.
    const QList<QImage>& icons() const { return m_icons; }
    // Label index -> name of the colour tag: "None", "Gray", "Green", "Purple", "Blue",
    // "Yellow", "Red", "Orange".
    static const QStringList& labelNames();

    VKLFavoriteTags& favoriteTags() { return *m_favoriteTags; }
    const VKLFavoriteTags& favoriteTags() const { return *m_favoriteTags; }
    const QString& tagListPath() const { return m_file.filePath(); }

private:
    static QHash<QString, qint64> defaultColorIndexes();
    void setTagColorIndexes(QHash<QString, qint64> indexes);
    static QList<QImage> drawIcons();

    VKLTagFile m_file;
    std::unique_ptr<VKLFavoriteTags> m_favoriteTags;
    quint64 m_stamp = 0;
    mutable std::mutex m_mutex;
    QHash<QString, qint64> m_tagColorIndexes;
    QList<QImage> m_icons;
};
