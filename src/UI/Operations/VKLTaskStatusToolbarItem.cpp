/*
 * Switches a toolbar button between an icon and a progress bar laid over it. The four task signals
 * ask the coalescing object for a refresh, and the refresh works out the look from the manager's
 * current task list rather than from what a signal carried, so signals merged into one refresh
 * lose nothing.
 */
#include "VKLTaskStatusToolbarItem.h"

#include "Core/VKLResources.h"
#include "Operations/VKLCoalescedRefresh.h"
#include "Operations/VKLFileOperationManager.h"
#include "Operations/VKLFileOperationSignals.h"
#include "Operations/VKLTaskListTexts.h"
#include "Platform/Desktop/SharedIcon.h"

#include <QCoreApplication>
#include <QIcon>
#include <QProgressBar>
#include <QToolButton>

// The images live in tarnix_core, a static library: its resources are linked in only when
// someone asks for them by name.
static void initResources()
{
    loadTarnixResources();
}

namespace {

constexpr QSize itemSize(40, 25);

} // namespace

VKLTaskStatusToolbarItem::VKLTaskStatusToolbarItem(QWidget* parent)
    : QWidget(parent)
    , m_refresh(new VKLCoalescedRefresh([this] { refreshTaskStatus(); }, this))
{
    // Has to come before the refresh at the end, which may load the icon from these resources.
    initResources();
    setFixedSize(itemSize);
    m_button = new QToolButton(this);
    m_button->setAutoRaise(true);
    m_button->setGeometry(rect());
    m_button->setIconSize(QSize(20, 20));
    m_button->setToolTip(QCoreApplication::translate("VKLTaskList", "Tasks"));
    connect(m_button, &QToolButton::clicked, this, &VKLTaskStatusToolbarItem::clicked);

    // Over the button, letting its clicks through.
    m_indicator = new QProgressBar(this);
    m_indicator->setTextVisible(false);
    m_indicator->setRange(0, VKLTaskListTexts::barRange);
    // Centred in the 40 by 25 item: 28 by 6 pixels, placed at 6, 9.
    m_indicator->setGeometry(6, (itemSize.height() - 6) / 2, itemSize.width() - 12, 6);
    m_indicator->setAttribute(Qt::WA_TransparentForMouseEvents);

    const VKLFileOperationSignals* operations = &VKLFileOperationSignals::shared();
    const auto refresh = [this] { m_refresh->request(); };
    connect(operations, &VKLFileOperationSignals::taskStarted, this, refresh);
    connect(operations, &VKLFileOperationSignals::itemProgress, this, refresh);
    connect(operations, &VKLFileOperationSignals::itemFinished, this, refresh);
    connect(operations, &VKLFileOperationSignals::taskFinished, this, refresh);
    // Called directly, so the look is right before any signal arrives, also when tasks are already
    // running.
    refreshTaskStatus();
}

VKLTaskStatusToolbarItem::~VKLTaskStatusToolbarItem() = default;

void VKLTaskStatusToolbarItem::refreshTaskStatus()
{
    const auto progress = m_summary.compute(VKLFileOperationManager::shared().tasks());
    if (progress.running()) {
        // The bar is 6 pixels high, so a 20 pixel icon would show above and below it.
        m_button->setIcon(QIcon());
        m_indicator->setValue(VKLTaskListTexts::barValue(progress.current, progress.total));
        m_indicator->show();
    } else {
        m_indicator->hide();
        const QString file = QStringLiteral(":/icon_task_status.svg");
        m_button->setIcon(platform::sharedIcon(file, [&] { return QIcon(file); }));
    }
}
