#include "VKLFileProgressController.h"

#include "Platform/Desktop/AlertPresenter.h"
#include "Platform/Runtime/MainThread.h"
#include "UI/Basic/VKLQuitAction.h"
#include "VKLMiddleElidedLabel.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QStyle>
#include <QToolButton>

namespace {

constexpr int stripWidth = 400;
constexpr int stripHeight = 70;

QIcon stopIcon(const QWidget* widget)
{
    return QIcon::fromTheme(QStringLiteral("process-stop"),
                            widget->style()->standardIcon(QStyle::SP_BrowserStop));
}

} // namespace

VKLFileProgressController::VKLFileProgressController(QWidget* parent)
    : VKLViewController(parent)
{
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowMinimizeButtonHint);
    setFixedSize(stripWidth, stripHeight);
    setWindowTitle(QString());

    m_icon = new QLabel(this);
    m_icon->setGeometry(10, stripHeight - 8 - 36, 36, 36);
    m_icon->setAlignment(Qt::AlignCenter);
    m_icon->setScaledContents(false);

    m_title = new VKLMiddleElidedLabel(this);
    const int titleLeft = m_icon->geometry().right() + 1 + 10;
    const int titleHeight = m_title->fontMetrics().height();
    m_title->setGeometry(titleLeft, 22, 324, titleHeight);
    const int titleBottom = m_title->geometry().bottom() + 1;

    m_cancel = new QToolButton(this);
    m_cancel->setAutoRaise(true);
    m_cancel->setIcon(stopIcon(this));
    m_cancel->setIconSize(QSize(16, 16));
    m_cancel->setGeometry(stripWidth - 5 - 25, titleBottom + 2, 25, 25);
    connect(m_cancel, &QToolButton::clicked, this, [this] { onCancelClicked(); });

    m_progress = new QProgressBar(this);
    m_progress->setTextVisible(false);
    const int barHeight = std::min(m_progress->sizeHint().height(), 12);
    const int barRight = m_cancel->geometry().left() - 5;
    m_progress->setGeometry(titleLeft, titleBottom + 4, barRight - titleLeft, barHeight);

    // The strip blocks its workspace window, menu bar and keys included.
    VKLQuitAction::addTo(*this);
}

VKLFileProgressController::~VKLFileProgressController() = default;

void VKLFileProgressController::onCancelClicked() {}

void VKLFileProgressController::dismiss(const QString& error)
{
    platform::runOnMainThread([controller = QPointer<VKLFileProgressController>(this), error] {
        if (controller)
            controller->closeWindow();
        // On a later turn, with the window gone first.
        platform::runOnMainThread([error] {
            platform::AlertMessage alert;
            alert.style = platform::AlertStyle::Informational;
            alert.text = error;
            alert.buttonTitle = QCoreApplication::translate("VKLFileProgress", "OK");
            platform::AlertPresenter::shared().showMessage(alert);
        });
    });
}

void VKLFileProgressController::closeWindow()
{
    // Asked from inside a close request: that request closes the window; a second close now
    // would be refused by the window that is already closing.
    if (m_inCloseRequest) {
        m_closeAccepted = true;
        return;
    }
    m_closingItself = true;
    close();
    m_closingItself = false;
}

void VKLFileProgressController::closeEvent(QCloseEvent* event)
{
    if (m_closingItself) {
        VKLViewController::closeEvent(event);
        return;
    }
    // The window manager may offer a close button whatever the hints say, and quitting closes
    // every window: either stops the work.
    m_inCloseRequest = true;
    m_closeAccepted = false;
    onCancelClicked();
    m_inCloseRequest = false;
    if (m_closeAccepted) {
        VKLViewController::closeEvent(event);
        return;
    }
    event->ignore();
}
