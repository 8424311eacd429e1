#include "VKLQuickLookPanelWindow.h"

#include "Extension/PathString.h"
#include "UI/Basic/VKLKeyEventAdapter.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeDatabase>
#include <QPointer>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr int iconSize = 128;

VKLQuickLookPanelWindow::ContentFactory& contentFactory()
{
    static VKLQuickLookPanelWindow::ContentFactory factory;
    return factory;
}

QPointer<VKLQuickLookPanelWindow>& sharedPanel()
{
    static QPointer<VKLQuickLookPanelWindow> panel;
    return panel;
}

// Until the shared preview is installed: the file's type icon over its name.
QWidget* makePlaceholder(const QString& path, QWidget* parent)
{
    auto* widget = new QWidget(parent);
    auto* layout = new QVBoxLayout(widget);
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension);
    const QIcon icon = QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName()));
    auto* image = new QLabel(widget);
    image->setPixmap(icon.pixmap(iconSize, iconSize));
    image->setAlignment(Qt::AlignCenter);
    auto* name = new QLabel(lastPathComponent(path), widget);
    name->setObjectName(QStringLiteral("name"));
    name->setAlignment(Qt::AlignCenter);
    name->setWordWrap(true);
    layout->addStretch();
    layout->addWidget(image);
    layout->addWidget(name);
    layout->addStretch();
    return widget;
}

} // namespace

VKLQuickLookPanelWindow::VKLQuickLookPanelWindow(QWidget* parent)
    : QWidget(parent, Qt::Tool)
    , m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_stepBar = makeStepBar();
    m_layout->addWidget(m_stepBar);
    setFocusPolicy(Qt::StrongFocus);
    resize(480, 420);
}

QWidget* VKLQuickLookPanelWindow::makeStepBar()
{
    auto* bar = new QWidget(this);
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(6, 4, 6, 4);
    const auto button = [this, bar](const QString& name, Qt::ArrowType arrow, int by) {
        auto* arrowButton = new QToolButton(bar);
        arrowButton->setObjectName(name);
        arrowButton->setArrowType(arrow);
        arrowButton->setAutoRaise(true);
        arrowButton->setFocusPolicy(Qt::NoFocus);
        connect(arrowButton, &QToolButton::clicked, this, [this, by] { step(by); });
        return arrowButton;
    };
    m_count = new QLabel(bar);
    m_count->setObjectName(QStringLiteral("count"));
    m_count->setAlignment(Qt::AlignCenter);
    layout->addStretch();
    layout->addWidget(button(QStringLiteral("previous"), Qt::LeftArrow, -1));
    layout->addWidget(m_count);
    layout->addWidget(button(QStringLiteral("next"), Qt::RightArrow, 1));
    layout->addStretch();
    bar->hide();
    return bar;
}

VKLQuickLookPanelWindow::~VKLQuickLookPanelWindow() = default;

VKLQuickLookPanelWindow& VKLQuickLookPanelWindow::shared()
{
    QPointer<VKLQuickLookPanelWindow>& panel = sharedPanel();
    if (!panel) {
        panel = new VKLQuickLookPanelWindow();
        // Gone before the application: no event loop runs then to delete it later.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp,
                         [] { delete sharedPanel().data(); });
    }
    return *panel;
}

void VKLQuickLookPanelWindow::closeShared()
{
    if (const QPointer<VKLQuickLookPanelWindow>& panel = sharedPanel(); panel && panel->isVisible())
        panel->close();
}

void VKLQuickLookPanelWindow::setContentFactory(ContentFactory factory)
{
    contentFactory() = std::move(factory);
}

VKLQuickLookPanelWindow* VKLQuickLookPanelWindow::existing()
{
    return sharedPanel().data();
}

void VKLQuickLookPanelWindow::showFor(VKLQuickLookSource& source)
{
    follow(source);
    if (!isVisible())
        leaveSlideshow();
    show();
    raise();
    activateWindow();
}

void VKLQuickLookPanelWindow::follow(VKLQuickLookSource& source)
{
    if (m_source == &source)
        return;
    disconnect(m_sourceChanged);
    m_source = &source;
    if (VKLQuickLookNotifier* notifier = source.notifier()) {
        // Hidden, the panel has nothing to show; it reloads when it is shown again.
        m_sourceChanged = connect(notifier, &VKLQuickLookNotifier::itemsChanged, this, [this] {
            if (isVisible())
                reloadItems();
        });
    }
    if (isVisible())
        reloadItems();
}

void VKLQuickLookPanelWindow::releaseSource(VKLQuickLookSource& source)
{
    if (m_source != &source)
        return;
    disconnect(m_sourceChanged);
    m_source = nullptr;
    reloadItems();
}

QWidget* VKLQuickLookPanelWindow::makeContent(const QString& path)
{
    if (path.isEmpty())
        return new QWidget(this);
    if (const ContentFactory& factory = contentFactory()) {
        if (QWidget* widget = factory(path, this))
            return widget;
    }
    return makePlaceholder(path, this);
}

void VKLQuickLookPanelWindow::reloadItems()
{
    m_index = 0;
    showItem();
}

void VKLQuickLookPanelWindow::step(int by)
{
    const int count = m_source ? m_source->previewItemCount() : 0;
    if (count < 2)
        return;
    m_index = ((m_index + by) % count + count) % count;
    showItem();
}

void VKLQuickLookPanelWindow::showItem()
{
    const int count = m_source ? m_source->previewItemCount() : 0;
    m_index = std::clamp(m_index, 0, std::max(0, count - 1));
    const std::optional<QString> path =
        count > 0 ? m_source->previewItemPath(m_index) : std::nullopt;
    m_shownPath = path.value_or(QString());
    delete m_content;
    m_content = makeContent(m_shownPath);
    // Nothing in the content takes the keyboard, by a click or when the panel comes to the
    // front: every key goes to the panel, which steps or hands it to the source's view.
    m_content->setFocusPolicy(Qt::NoFocus);
    for (QWidget* child : m_content->findChildren<QWidget*>())
        child->setFocusPolicy(Qt::NoFocus);
    m_layout->addWidget(m_content, 1);
    const QString name = m_shownPath.isEmpty() ? QString() : lastPathComponent(m_shownPath);
    const QString position = tr("%1 of %2").arg(m_index + 1).arg(count);
    setWindowTitle(count > 1 ? tr("%1 (%2)").arg(name, position) : name);
    m_count->setText(position);
    m_stepBar->setVisible(count > 1);
}

bool VKLQuickLookPanelWindow::showFullScreenFor(VKLQuickLookSource& source)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return false;
    follow(source);
    if (!m_panelFrame) {
        m_panelFrame = geometry();
        m_panelPlaced = testAttribute(Qt::WA_Moved);
    }
    // Window managers may refuse full screen to a tool window, or keep the size a window was
    // first mapped with: the slideshow is an ordinary window that asks for full screen before
    // it is mapped.
    useWindowType(Qt::Window);
    if (isVisible() && !isFullScreen())
        hide();
    // The frame first: a new frame set on a window already made drops its full-screen state.
    setGeometry(screen->geometry());
    setWindowState(Qt::WindowFullScreen);
    show();
    raise();
    activateWindow();
    return true;
}

void VKLQuickLookPanelWindow::leaveSlideshow()
{
    if (!m_panelFrame)
        return;
    // The full screen's state and frame stay with the window while it is hidden: put back
    // before it is mapped again, or the panel opens as large as the screen.
    setWindowState(Qt::WindowNoState);
    useWindowType(Qt::Tool);
    setGeometry(*m_panelFrame);
    if (!m_panelPlaced)
        setAttribute(Qt::WA_Moved, false);
    m_panelFrame.reset();
}

void VKLQuickLookPanelWindow::useWindowType(Qt::WindowType type)
{
    if (windowType() != type)
        setWindowFlags((windowFlags() & ~Qt::WindowType_Mask) | type);
}

// With several items the arrow keys step through them instead of moving the view's selection:
// -1 or 1 for such a key, 0 for any other.
int VKLQuickLookPanelWindow::stepOfKey(const QKeyEvent& event) const
{
    if (!m_source || m_source->previewItemCount() < 2 ||
        (event.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return 0;
    switch (event.key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        return -1;
    case Qt::Key_Right:
    case Qt::Key_Down:
        return 1;
    default:
        return 0;
    }
}

void VKLQuickLookPanelWindow::keyPressEvent(QKeyEvent* event)
{
    event->accept();
    // Escape closes the panel alone: the view's selection stays.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    if (const int by = stepOfKey(*event)) {
        step(by);
        return;
    }
    if (m_source)
        m_source->previewKeyEvent(VKLKeyEventAdapter::keyEvent(*event), true);
}

void VKLQuickLookPanelWindow::keyReleaseEvent(QKeyEvent* event)
{
    if (m_source && !stepOfKey(*event))
        m_source->previewKeyEvent(VKLKeyEventAdapter::keyEvent(*event), false);
    event->accept();
}
