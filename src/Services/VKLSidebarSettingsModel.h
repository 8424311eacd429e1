#pragma once

#include "Core/VKLSettingsTableModel.h"
#include "Core/VKLSidebarListChanges.h"

#include <QStringList>

// One table of the Sidebar settings: the bookmarks, the pinned home folders or the pinned
// tags. Home and tag rows carry a check box (Qt::CheckStateRole) that pins or unpins; pinned
// rows come first and only they can be dragged, within their block. The bookmark table also
// takes folders and "tag:" entries dropped from elsewhere. Every change writes the setting and
// emits its VKLSidebarListChanges signal; the model rebuilds itself on that signal (or, for
// tags, a change of the tag list), as every sidebar does.
class VKLSidebarSettingsModel : public VKLSettingsTableModel {
    Q_OBJECT
public:
    enum class Kind { bookmarks, home, tags };
    enum Role { EntryRole = Qt::UserRole + 1, SubTextRole };
    static const QString rowsMimeType;

    explicit VKLSidebarSettingsModel(Kind kind, QObject* parent = nullptr);

    void reload();
    Kind kind() const { return m_kind; }
    const QStringList& entries() const { return m_entries; }
    // The stored pinned list of the home and tag tables (empty for bookmarks).
    QStringList pinned() const;

    // Bookmarks: folders chosen in the open panel are added at the end (and granted lasting
    // access); the rows are removed together with their display names.
    void addBookmarks(const QStringList& folders);
    void removeBookmarks(const QList<int>& rows);
    // Pins an unpinned row, unpins a pinned one.
    void togglePin(int row);

    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::DropActions supportedDropActions() const override;
    QStringList mimeTypes() const override;
    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                         const QModelIndex& parent) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;

protected:
    int count() const override { return static_cast<int>(m_entries.size()); }

private:
    // The gap a drop lands in: the one proposed, the end for a drop on the empty space.
    int gapOf(int row, const QModelIndex& parent) const;
    VKLSidebarListChanges::Signal changeSignal() const;
    void write(const QStringList& list) const;
    static QStringList droppedEntries(const QMimeData* data);
    QString displayName(const QString& entry) const;

    Kind m_kind;
    QStringList m_entries;
};
