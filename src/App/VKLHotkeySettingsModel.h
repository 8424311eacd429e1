#pragma once

#include "App/VKLHotkey.h"
#include "Vocabulary/VKLActionType.h"

#include <QAbstractItemModel>
#include <QStringList>
#include <optional>
#include <vector>

// The Hotkeys settings as a tree: groups like the program's menus, each expanded to its rows
// (actions, and the saved workspaces). Columns: the row's name, its current hotkey, and the
// default's glyph text where reverting would change something. Hotkeys are never copied here:
// every read asks the hotkey manager and the workspace shortcuts, and every change goes
// through them. A hotkey that another row also has is marked (ConflictRole), never refused; an
// action whose default key another action's own hotkey took says which (TakenByRole), and its
// revert is disabled until that action lets the key go.
class VKLHotkeySettingsModel : public QAbstractItemModel {
    Q_OBJECT
public:
    enum Column { NameColumn, HotkeyColumn, RevertColumn, ColumnCount };
    enum Role { ConflictRole = Qt::UserRole + 1, TakenByRole };

    struct Entry {
        std::optional<VKLActionType> action;
        std::optional<QString> workspace;
        QString ownName; // only the Sort By rows have one
        QString name() const;
        std::optional<VKLHotkey> hotkey() const;
        // A workspace's shortcut and the one that activates workspaces work while any other
        // program has the keyboard.
        bool isDesktopWide() const;
    };
    struct Group {
        QString name;
        std::vector<Entry> items;
    };

    explicit VKLHotkeySettingsModel(QObject* parent = nullptr);

    // Builds the groups anew, with one row per saved workspace.
    void reload(const QStringList& workspaces);
    const std::vector<Group>& groups() const { return m_groups; }
    const Entry* entry(const QModelIndex& index) const;

    // A recorder may take any key the desktop does not keep for itself (VKLReservedKeys), except
    // a key that types a character without Ctrl or Alt: that one is typing.
    static bool mayRecord(const VKLHotkey& hotkey);
    // Why a recorder refuses the hotkey for a row (a short text it shows), none when it takes
    // it: a desktop-wide row also refuses keys that do not suit the whole desktop.
    static std::optional<QString> refusal(const VKLHotkey& hotkey, bool desktopWide);
    // Whether at least two rows have this hotkey.
    bool isConflicting(const VKLHotkey& hotkey) const;

    // The recorder of the row ended with a hotkey, or cleared (none). Clearing an action stores
    // an empty hotkey, which hides its default until reverted.
    void recordingEnded(const QModelIndex& index, const std::optional<VKLHotkey>& hotkey);
    void revert(const QModelIndex& index);
    void restoreAll();

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    void reloadHotkeys();
    std::optional<QString> revertText(const Entry& entry) const;
    // The action whose own hotkey is the row's default key, which the row lost to it.
    static std::optional<VKLActionType> defaultTakenBy(const Entry& entry);

    std::vector<Group> m_groups;
};
