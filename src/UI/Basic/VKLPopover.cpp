#include "VKLPopover.h"

#include "Extension/PopoverPlacement.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

namespace {

constexpr int contentMargin = 8;
constexpr int cornerRadius = 6;

Qt::WindowFlags flagsFor(VKLPopover::Presentation presentation)
{
    if (presentation == VKLPopover::Presentation::Overlay)
        return Qt::Widget;
    return Qt::Tool | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint;
}

bool isMousePress(QEvent::Type type)
{
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick ||
           type == QEvent::NonClientAreaMouseButtonPress || type == QEvent::TabletPress ||
           type == QEvent::TouchBegin;
}

} // namespace

VKLPopover::Presentation VKLPopover::platformPresentation()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"))
               ? Presentation::Overlay
               : Presentation::Window;
}

VKLPopover::VKLPopover(QWidget& anchor, Presentation presentation)
    : QWidget(anchor.window(), flagsFor(presentation))
    , m_anchor(&anchor)
    , m_presentation(presentation)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setAutoFillBackground(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(contentMargin, contentMargin, contentMargin, contentMargin);
    // The pop-over always takes its content's size, also when the content grows later.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    hide();
    // The anchor going away ends the pop-over; its window hiding or moving is watched too.
    connect(&anchor, &QObject::destroyed, this, &QWidget::close);
    anchor.window()->installEventFilter(this);
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            &VKLPopover::applicationStateChanged);
}

VKLPopover::~VKLPopover()
{
    qApp->removeEventFilter(this);
}

void VKLPopover::setContent(QWidget* content)
{
    if (m_content == content)
        return;
    delete m_content;
    m_content = content;
    if (content)
        layout()->addWidget(content);
}

void VKLPopover::open(const QRect& rectInAnchor)
{
    if (!m_anchor || m_closed)
        return;
    m_anchorRect = rectInAnchor.isEmpty() ? m_anchor->rect() : rectInAnchor;
    m_open = true;
    adjustSize();
    place();
    // Watches the whole program for the clicks and keys that close the pop-over.
    qApp->installEventFilter(this);
    show();
    raise();
    if (m_presentation == Presentation::Window)
        activateWindow();
    if (m_content)
        m_content->setFocus(Qt::PopupFocusReason);
}

QRect VKLPopover::placedFrame() const
{
    return geometry();
}

void VKLPopover::place()
{
    if (!m_open || !m_anchor)
        return;
    if (m_presentation == Presentation::Overlay) {
        QWidget* window = parentWidget();
        const QRect anchor(m_anchor->mapTo(window, m_anchorRect.topLeft()), m_anchorRect.size());
        setGeometry(popoverFrame(anchor, size(), window->rect(), anchorGap));
        return;
    }
    const QRect anchor(m_anchor->mapToGlobal(m_anchorRect.topLeft()), m_anchorRect.size());
    QScreen* screen = QGuiApplication::screenAt(anchor.center());
    if (!screen)
        screen = m_anchor->screen();
    setGeometry(popoverFrame(anchor, size(), screen->availableGeometry(), anchorGap));
}

bool VKLPopover::contains(const QObject* object) const
{
    for (; object; object = object->parent()) {
        if (object == this)
            return true;
    }
    return false;
}

bool VKLPopover::closesOn(QObject* receiver, QEvent* event) const
{
    // A menu or completer list of the content is open: the keys and clicks are its own.
    if (QApplication::activePopupWidget())
        return false;
    if (event->type() == QEvent::KeyPress)
        return static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && contains(receiver);
    if (isMousePress(event->type())) {
        if (!receiver->isWidgetType() || contains(receiver))
            return false;
        const auto* widget = static_cast<const QWidget*>(receiver);
        return !(m_anchorToggles && m_anchor &&
                 (widget == m_anchor || m_anchor->isAncestorOf(widget)));
    }
    return false;
}

bool VKLPopover::eventFilter(QObject* watched, QEvent* event)
{
    if (m_open && closesOn(watched, event)) {
        const bool escape = event->type() == QEvent::KeyPress;
        close();
        return escape; // a click elsewhere still reaches what it was meant for
    }
    if (m_open && m_anchor && watched == m_anchor->window()) {
        if (event->type() == QEvent::Hide && !event->spontaneous())
            close();
        else if (event->type() == QEvent::Move || event->type() == QEvent::Resize)
            place();
    }
    return QWidget::eventFilter(watched, event);
}

bool VKLPopover::event(QEvent* event)
{
    const bool result = QWidget::event(event);
    if (event->type() == QEvent::Resize)
        place(); // grown content stays anchored and on screen
    return result;
}

void VKLPopover::applicationStateChanged(Qt::ApplicationState state)
{
    m_applicationState = state;
    if (state == Qt::ApplicationActive || !m_open)
        return;
    // Focus passing between two of our windows can leave the program inactive for a moment;
    // only a loss that lasts until the queued check closes the pop-over.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_applicationState != Qt::ApplicationActive)
                close();
        },
        Qt::QueuedConnection);
}

void VKLPopover::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    if (m_closed)
        return;
    m_closed = true;
    m_open = false;
    qApp->removeEventFilter(this);
    Q_EMIT closed();
}

void VKLPopover::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(palette().color(QPalette::Mid));
    painter.setBrush(palette().color(QPalette::Window));
    if (m_presentation == Presentation::Overlay)
        painter.drawRoundedRect(frame, cornerRadius, cornerRadius);
    else
        painter.drawRect(frame); // a plain window has square corners without a compositor
}

VKLPopover* showPopover(QWidget& anchor, QWidget* content, const QRect& rectInAnchor)
{
    auto* popover = new VKLPopover(anchor); // owned by the anchor's window, deleted on close
    popover->setContent(content);
    popover->open(rectInAnchor);
    return popover;
}
