#pragma once

#include "Core/VKLSettingsTableModel.h"
#include "VKLQuickLauncher.h"

#include <vector>

// The launcher table of the quick-launch settings: the manager's launchers in toolbar order,
// the very objects the group and the toolbar items hold. Adding, editing, removing and
// reordering by drag write the whole group to its file at once and emit
// VKLLauncherChanges::quickLaunchersChanged, on which every workspace window rebuilds its
// launcher buttons.
// A file that cannot be written is an alert; the change stays for this run.
class VKLQuickLauncherSettingsModel : public VKLSettingsTableModel {
    Q_OBJECT
public:
    // DisplayRole is the name (empty without one), DecorationRole the launcher's icon.
    enum Role {
        AppTypeRole = Qt::UserRole + 1, // the kind's title
        CommandRole,
        OpenFilesRole, // one file a line
        ArgumentsRole, // separated by single spaces
    };
    static const QString rowsMimeType;

    explicit VKLQuickLauncherSettingsModel(QObject* parent = nullptr);

    // Shows the manager's current list.
    void reload();
    const std::vector<VKLQuickLauncherPtr>& apps() const { return m_apps; }
    // The launcher of a row; none outside the table.
    VKLQuickLauncherPtr launcherAt(int row) const;

    // A new launcher goes at the end; answers its row.
    int addLauncher(VKLQuickLauncherPtr launcher);
    // After the editor changed this launcher in place.
    void launcherEdited(const VKLQuickLauncherPtr& launcher);
    // Removes the rows in one save; no rows change nothing.
    void removeLaunchers(const QList<int>& rows);

    QVariant data(const QModelIndex& index, int role) const override;
    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                         const QModelIndex& parent) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;

protected:
    int count() const override { return static_cast<int>(m_apps.size()); }

private:
    void store();

    std::vector<VKLQuickLauncherPtr> m_apps;
};
