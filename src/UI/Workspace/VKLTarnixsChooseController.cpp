/*
 * Keeps one chooser for the run and shows it on demand. The first showShared makes the instance;
 * each showWindow then reloads the names, fits the list, centres the window and takes the focus,
 * in that order, because centring needs the final size. A clicked row is passed to the table view
 * to open, while the table's close request and a lasting loss of activation both end in close().
 */
#include "VKLTarnixsChooseController.h"

#include "Platform/Runtime/SharedInstance.h"
#include "UI/Workspace/VKLSpacesChooseTableView.h"
#include "Workspace/VKLWorkspaceChooserRules.h"

#include <QApplication>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

namespace {

constexpr int chooserWidth = 280;

std::shared_ptr<VKLTarnixsChooseController>& sharedChooser()
{
    // Starts empty, so shared() returns null until showShared fills it, and again after
    // dropSharedChooser.
    static std::shared_ptr<VKLTarnixsChooseController> chooser;
    return chooser;
}

void dropSharedChooser()
{
    // May run more than once, as it is registered in two places; a second run finds an empty
    // pointer and does nothing.
    sharedChooser().reset();
}

// The chooser's window: a rounded panel (square corners without a compositor) in the
// window colour.
class ChooserWindow : public QWidget {
public:
    ChooserWindow()
        : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    {
        setObjectName(QStringLiteral("VKLTarnixsChooseController"));
        setAttribute(Qt::WA_ShowWithoutActivating, false);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::Mid));
        painter.setBrush(palette().color(QPalette::Window));
        // The half-pixel inset keeps the one-pixel border inside the widget: a width of 280 is
        // drawn from 0.5 to 279.5.
        painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
};

} // namespace

VKLTarnixsChooseController::VKLTarnixsChooseController()
{
    buildWindow();
}

VKLTarnixsChooseController::~VKLTarnixsChooseController()
{
    setWindow(nullptr);
}

VKLTarnixsChooseController* VKLTarnixsChooseController::shared()
{
    return sharedChooser().get();
}

void VKLTarnixsChooseController::showShared()
{
    auto& chooser = sharedChooser();
    if (!chooser) {
        chooser = std::make_shared<VKLTarnixsChooseController>();
        // The window must go while the application still exists; tests drop it with the
        // other shared instances.
        qAddPostRoutine(dropSharedChooser);
        platform::registerSharedReset(dropSharedChooser);
    }
    chooser->showWindow();
}

void VKLTarnixsChooseController::buildWindow()
{
    auto* window = new ChooserWindow;
    auto* box = new QVBoxLayout(window);
    const int half = VKLWorkspaceChooserRules::listMargin / 2;
    box->setContentsMargins(1, half, 1, half);
    box->setSpacing(0);
    m_tableView = new VKLSpacesChooseTableView(window);
    // One pixel on each side is left for the border: 278 + 2 gives the full 280.
    m_tableView->setFixedWidth(chooserWidth - 2);
    box->addWidget(m_tableView);
    // The window takes its size from the layout, so a new list height resizes it and the user
    // cannot.
    box->setSizeConstraint(QLayout::SetFixedSize);
    setWindow(window);
    connect(m_tableView, &VKLSpacesChooseTableView::clicked, this,
            &VKLTarnixsChooseController::onSpaceClicked);
    connect(m_tableView, &VKLSpacesChooseTableView::closeRequested, this, [this] { close(); });
}

int VKLTarnixsChooseController::listHeight() const
{
    return m_tableView->height() + VKLWorkspaceChooserRules::listMargin;
}

void VKLTarnixsChooseController::showWindow()
{
    QWidget* chooser = window();
    m_tableView->reloadData();
    // The height from the rules includes the margin, which the layout adds by itself; without the
    // subtraction it would count twice. listHeight() adds it back.
    m_tableView->setFixedHeight(
        VKLWorkspaceChooserRules::listHeight(int(m_tableView->names().size())) -
        VKLWorkspaceChooserRules::listMargin);
    chooser->adjustSize();
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = chooser->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        chooser->move(frame.topLeft());
    }
    setAlignCenter(false); // centred above, every time
    VKLWindowController::showWindow();
    chooser->raise();
    chooser->activateWindow();
    m_tableView->setFocus(Qt::ActiveWindowFocusReason);
}

void VKLTarnixsChooseController::onSpaceClicked(const QModelIndex& index)
{
    if (index.isValid())
        m_tableView->openWorkspace(index.row());
}

bool VKLTarnixsChooseController::eventFilter(QObject* watched, QEvent* event)
{
    // Closes whenever it stops being the active window: a click elsewhere, another program.
    if (watched == window() && event->type() == QEvent::WindowDeactivate && window()->isVisible())
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Asked again from the event loop, so a window that has become active again by
                // then stays open. With the chooser as context, the call is dropped if the chooser
                // is destroyed first.
                if (window() && !window()->isActiveWindow())
                    close();
            },
            Qt::QueuedConnection);
    return VKLWindowController::eventFilter(watched, event);
}
