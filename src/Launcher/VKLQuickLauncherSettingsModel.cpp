/*
 * Backs the quick-launch settings table with a working list of launchers and writes each change
 * through. reload() copies the manager's list; adding, editing, removing and moving end in
 * store(), which puts the list back, saves it and signals the change. The list holds shared
 * pointers, so the launchers are the manager's own objects, while the order and number of rows
 * belong to the model until they are stored.
 */
#include "VKLQuickLauncherSettingsModel.h"

#include "Launcher/VKLLauncherChanges.h"
#include "Platform/Desktop/AlertPresenter.h"
#include "VKLQuickLauncherManager.h"

#include <algorithm>

const QString VKLQuickLauncherSettingsModel::rowsMimeType =
    QStringLiteral("application/x-tarnix-quick-launcher-rows");

VKLQuickLauncherSettingsModel::VKLQuickLauncherSettingsModel(QObject* parent)
    : VKLSettingsTableModel(rowsMimeType, Qt::NoItemFlags, parent)
{}

void VKLQuickLauncherSettingsModel::reload()
{
    beginResetModel();
    m_apps = VKLQuickLauncherManager::shared().appGroup().apps;
    endResetModel();
}

VKLQuickLauncherPtr VKLQuickLauncherSettingsModel::launcherAt(int row) const
{
    // A row of -1, as an invalid index has, gives null.
    return row >= 0 && row < count() ? m_apps[row] : nullptr;
}

void VKLQuickLauncherSettingsModel::store()
{
    VKLQuickLauncherManager& manager = VKLQuickLauncherManager::shared();
    // The whole list is replaced, so reload() must have run before the first store(); otherwise
    // the manager's launchers would give way to an empty list.
    manager.appGroup().apps = m_apps;
    QString error;
    if (!manager.save(&error)) {
        platform::AlertMessage alert;
        alert.style = platform::AlertStyle::Warning;
        alert.text = tr("The quick launchers could not be saved.");
        alert.informativeText = error;
        alert.buttonTitle = tr("OK");
        platform::AlertPresenter::shared().showMessage(alert);
    }
    // Sent after a failed save as well, because the group in memory has changed all the same and
    // its followers have to match it.
    Q_EMIT VKLLauncherChanges::shared().quickLaunchersChanged();
}

int VKLQuickLauncherSettingsModel::addLauncher(VKLQuickLauncherPtr launcher)
{
    const int row = count();
    beginInsertRows({}, row, row);
    m_apps.push_back(std::move(launcher));
    endInsertRows();
    store();
    return row;
}

void VKLQuickLauncherSettingsModel::launcherEdited(const VKLQuickLauncherPtr& launcher)
{
    store();
    // Compares pointers, not contents, so of two launchers with equal fields the edited one is
    // found.
    const auto found = std::find(m_apps.begin(), m_apps.end(), launcher);
    if (found == m_apps.end())
        return;
    const QModelIndex changed = index(static_cast<int>(found - m_apps.begin()));
    Q_EMIT dataChanged(changed, changed);
}

void VKLQuickLauncherSettingsModel::removeLaunchers(const QList<int>& rows)
{
    if (rows.isEmpty())
        return;
    // Building a new list keeps the given row numbers valid throughout, whatever their order and
    // even with duplicates: removing 0 and 2 from A, B, C leaves B.
    std::vector<VKLQuickLauncherPtr> kept;
    for (int row = 0; row < count(); ++row) {
        if (!rows.contains(row))
            kept.push_back(m_apps[row]);
    }
    beginResetModel();
    m_apps = std::move(kept);
    endResetModel();
    store();
}

QVariant VKLQuickLauncherSettingsModel::data(const QModelIndex& index, int role) const
{
    if (!isRow(index))
        return {};
    const VKLQuickLauncher& launcher = *m_apps[index.row()];
    switch (role) {
    case Qt::DisplayRole:
        return launcher.name.value_or(QString());
    case Qt::DecorationRole:
        return launcher.iconImage();
    case AppTypeRole:
        return VKLAppTypes::title(launcher.type);
    case CommandRole:
        return launcher.cmd;
    case OpenFilesRole:
        return launcher.files.value_or(QStringList()).join(QLatin1Char('\n'));
    case ArgumentsRole:
        // Joining loses the borders between arguments: "a b" and "c" read like three, so this text
        // cannot be split back into the list.
        return launcher.args.value_or(QStringList()).join(QLatin1Char(' '));
    default:
        return {};
    }
}

bool VKLQuickLauncherSettingsModel::canDropMimeData(const QMimeData* data, Qt::DropAction action,
                                                    int row, int column,
                                                    const QModelIndex& parent) const
{
    return action == Qt::MoveAction && isGap(row, parent) && draggedRows(data).has_value();
}

bool VKLQuickLauncherSettingsModel::dropMimeData(const QMimeData* data, Qt::DropAction action,
                                                 int row, int column, const QModelIndex& parent)
{
    // A pass also means that draggedRows() has a value, which the dereference below relies on.
    if (!canDropMimeData(data, action, row, column, parent))
        return false;
    m_apps = VKLTableRowDrag::moved(m_apps, *draggedRows(data), row);
    store();
    // The list was changed without the model's own row signals, so a reset has to follow. reload()
    // takes the list from the manager, which is why store() comes first; the other way round the
    // move would be undone.
    afterViewHandling([this] { reload(); });
    return true;
}
