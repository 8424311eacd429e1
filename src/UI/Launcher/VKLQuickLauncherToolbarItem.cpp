/*
 * Shows the quick launchers as a row of toolbar buttons and, for those with a name, as menu
 * entries. reload() copies the launcher list and rebuilds both from it, at construction and on
 * each change signal. Buttons and entries carry only an index into that copy, so list, buttons and
 * menu have to be replaced together; launchAt() turns the index back into a launcher and runs it
 * on the active pane.
 */
#include "VKLQuickLauncherToolbarItem.h"

#include "Launcher/VKLLauncherChanges.h"
#include "Launcher/VKLQuickLauncherManager.h"

#include <QMenu>
#include <QToolButton>

namespace {

constexpr int regularIconSize = 20;
constexpr int smallIconSize = 16;

} // namespace

const QString& VKLQuickLauncherToolbarItem::identifier()
{
    static const QString id = QStringLiteral("com.tessalwick.tarnix.quick_launcher");
    return id;
}

VKLQuickLauncherToolbarItem::VKLQuickLauncherToolbarItem(VKLActivePaneSource* panes,
                                                         QWidget* parent)
    : QWidget(parent)
    , m_menu(new QMenu(this))
{
    m_panes = panes;
    m_menu->setTitle(label());
    connect(&VKLLauncherChanges::shared(), &VKLLauncherChanges::quickLaunchersChanged, this,
            [this] { reload(); });
    reload();
}

QString VKLQuickLauncherToolbarItem::label() const
{
    return tr("Quick Launch");
}

std::vector<QToolButton*> VKLQuickLauncherToolbarItem::buttons() const
{
    std::vector<QToolButton*> result;
    if (!m_buttons)
        return result;
    // Only direct children count, in the order reload() created them, which is the launchers'
    // order.
    for (QToolButton* button : m_buttons->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
        result.push_back(button);
    return result;
}

void VKLQuickLauncherToolbarItem::reload()
{
    m_apps = VKLQuickLauncherManager::shared().appGroup().apps;
    // Takes the old buttons and their connections with it, so no old index can be used on the new
    // list.
    delete m_buttons;
    m_buttons = new QWidget(this);
    m_menu->clear();
    const int count = int(m_apps->size());
    const QSize size =
        count == 0 ? QSize(0, 0)
                   : QSize(count * buttonSpacing - (buttonSpacing - buttonWidth), buttonHeight);
    m_buttons->setFixedSize(size);
    setFixedSize(size);
    for (int i = 0; i < count; ++i) {
        const VKLQuickLauncher& launcher = *(*m_apps)[i];
        const QIcon icon = launcher.iconImage();
        auto* button = new QToolButton(m_buttons);
        button->setIcon(icon);
        button->setAutoRaise(false);
        button->setGeometry(i * buttonSpacing, 0, buttonWidth, buttonHeight);
        button->setProperty("tag", i);
        if (launcher.name)
            button->setToolTip(*launcher.name);
        connect(button, &QToolButton::clicked, this, [this, i] { launchAt(i); });
        if (launcher.name) {
            QAction* action = m_menu->addAction(icon, *launcher.name);
            action->setData(i);
            connect(action, &QAction::triggered, this, [this, i] { launchAt(i); });
        }
    }
    // New buttons start with the style's icon size, so the remembered mode is applied again.
    updateControlSize(m_regular);
    // A child added to a parent that is already visible stays hidden until shown explicitly.
    m_buttons->show();
    Q_EMIT reloaded();
}

void VKLQuickLauncherToolbarItem::updateControlSize(bool regular)
{
    m_regular = regular;
    const int side = regular ? regularIconSize : smallIconSize;
    for (QToolButton* button : buttons())
        button->setIconSize(QSize(side, side));
}

void VKLQuickLauncherToolbarItem::launchAt(int index)
{
    if (!m_apps || index < 0 || index >= int(m_apps->size()))
        return;
    // This copy of the shared pointer keeps the launcher alive even if m_apps is replaced while it
    // runs.
    const VKLQuickLauncherPtr launcher = (*m_apps)[index];
    const VKLActivePaneSource* panes = m_panes.get();
    const auto pane = panes ? panes->activePane() : std::nullopt;
    if (pane)
        launcher->launch(pane->root, pane->selections);
    else
        launcher->launch(std::nullopt, std::nullopt);
}
