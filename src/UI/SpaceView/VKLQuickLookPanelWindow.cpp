/*
 * Shows one preview at a time for a source it points to but does not own. showFor() only takes the
 * source and brings the window up; reloadItems() asks the source for its count and first path,
 * then replaces the content widget and the title. Keys typed here go back to the source, which
 * calls for the next reload. A source has to call releaseSource() before it is destroyed, since
 * the panel keeps a plain pointer to it.
 */
#include "VKLQuickLookPanelWindow.h"

#include "Extension/PathString.h"
#include "UI/Basic/VKLKeyEventAdapter.h"

#include <QApplication>
#include <QCloseEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeDatabase>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>

namespace {

constexpr int iconSize = 128;

// A static inside a function is made on the first call, so the factory can be set from code that
// runs during static initialisation.
VKLQuickLookPanelWindow::ContentFactory& contentFactory()
{
    static VKLQuickLookPanelWindow::ContentFactory factory;
    return factory;
}

// The QPointer turns null when the panel is deleted, by whatever path, so shared() then makes a
// new one instead of returning a dangling reference.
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
    // MatchExtension judges by the name alone, so the file's content is not read.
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
    : QWidget(parent, Qt::Window | Qt::Tool)
    , m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    setFocusPolicy(Qt::StrongFocus);
    resize(480, 420);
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
    // Asks sharedPanel() and not shared(), which would create the panel just to close it.
    if (const QPointer<VKLQuickLookPanelWindow>& panel = sharedPanel(); panel && panel->isVisible())
        panel->close();
}

void VKLQuickLookPanelWindow::setContentFactory(ContentFactory factory)
{
    contentFactory() = std::move(factory);
}

void VKLQuickLookPanelWindow::showFor(VKLQuickLookSource& source)
{
    m_source = &source;
    show();
    raise();
    activateWindow();
}

void VKLQuickLookPanelWindow::releaseSource(VKLQuickLookSource& source)
{
    // Another view may have taken the panel with showFor() since; a late release by the earlier
    // source must not clear the newer one.
    if (m_source != &source)
        return;
    m_source = nullptr;
    // With no source the path is empty, so the old content gives way to a blank widget and an
    // empty title.
    reloadItems();
}

QWidget* VKLQuickLookPanelWindow::makeContent(const QString& path)
{
    if (path.isEmpty())
        return new QWidget(this);
    if (const ContentFactory& factory = contentFactory()) {
        // A factory may return null for a file it has no widget for; the placeholder then steps
        // in.
        if (QWidget* widget = factory(path, this))
            return widget;
    }
    return makePlaceholder(path, this);
}

void VKLQuickLookPanelWindow::reloadItems()
{
    const int count = m_source ? m_source->previewItemCount() : 0;
    // A count above zero implies a source, so the pointer is not followed when it is null.
    const std::optional<QString> path = count > 0 ? m_source->previewItemPath(0) : std::nullopt;
    m_shownPath = path.value_or(QString());
    // Deleting the widget also takes it out of the layout, so the new one does not end up below
    // it. On the first call the pointer is null and the delete does nothing.
    delete m_content;
    m_content = makeContent(m_shownPath);
    m_layout->addWidget(m_content);
    const QString name = m_shownPath.isEmpty() ? QString() : lastPathComponent(m_shownPath);
    setWindowTitle(count > 1 ? tr("%1 (1 of %2)").arg(name).arg(count) : name);
}

bool VKLQuickLookPanelWindow::enterFullScreen()
{
    if (!QGuiApplication::primaryScreen())
        return false;
    showFullScreen();
    return true;
}

void VKLQuickLookPanelWindow::keyPressEvent(QKeyEvent* event)
{
    if (m_source)
        m_source->previewKeyEvent(VKLKeyEventAdapter::keyEvent(*event), true);
    event->accept();
}

void VKLQuickLookPanelWindow::keyReleaseEvent(QKeyEvent* event)
{
    if (m_source)
        m_source->previewKeyEvent(VKLKeyEventAdapter::keyEvent(*event), false);
    event->accept();
}

void VKLQuickLookPanelWindow::closeEvent(QCloseEvent* event)
{
    // Full screen is a window state that outlasts closing; without this the next show() would fill
    // the screen again.
    if (isFullScreen())
        showNormal();
    QWidget::closeEvent(event);
}
