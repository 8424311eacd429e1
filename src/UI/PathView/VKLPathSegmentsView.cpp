/*
 * Shows a path as a row of buttons and runs the pop-up lists that open from it. reloadSegments
 * turns m_entry into m_segments, creates the buttons and lays them out; a button's tag is its
 * index, so tags, m_segments and the content view's button lists must be rebuilt together. A click
 * or a hover ends in expand, which calls showPop at once for tag 0 and otherwise after an
 * asynchronous listing. m_popRequest tells a current listing from a stale one, while
 * m_expandingIndex and m_pendingIndex hold the open and the awaited tag. hidePop resets all of
 * that and runs before each rebuild or navigation.
 */
#include "VKLPathSegmentsView.h"

#include "Core/VKLConf.h"
#include "Core/VKLDataCenter.h"
#include "Extension/PathString.h"
#include "Model/VKLEntryPointManager.h"
#include "PathView/VKLPathPopupGeometry.h"
#include "PathView/VKLPathRootsList.h"
#include "PathView/VKLPathSegmentPopModel.h"
#include "PathView/VKLPathSegmentsBuilder.h"
#include "PathView/VKLSubfolderListing.h"
#include "Platform/Files/FileSystem.h"
#include "Services/VKLFileTagManager.h"
#include "Services/VKLFileThumbLoader.h"
#include "UI/Basic/Toast.h"
#include "UI/Basic/VKLEscapeWatch.h"
#include "VKLPathExpandButton.h"
#include "VKLPathSegmentButton.h"
#include "VKLPathSegmentPopTableView.h"
#include "VKLPathSegmentPopup.h"
#include "VKLPathSegmentsContentView.h"

#include <QCoreApplication>
#include <QCursor>
#include <QLabel>
#include <QMouseEvent>
#include <QPalette>
#include <QScreen>
#include <QTimer>

namespace {

// Serves as the minimum width of the whole view; the free area itself may shrink further, as
// layoutRow reserves only 4 pixels for it.
constexpr int gapMinimum = 20;
constexpr int hidePopDelayMsecs = 300;

// The pinned cloud folders that exist here, as the sidebar lists them: the default pin names a
// folder that only a cloud client makes.
QStringList existingFolders(const QStringList& urls)
{
    // The order is kept and the URLs are passed on unchanged; the path is derived only to test for
    // existence. A URL that yields no folder path is dropped like a missing folder.
    QStringList existing;
    for (const QString& url : urls) {
        const auto path = VKLPathSegment::folderPathOfUrl(url);
        if (path && platform::FileSystem::shared().itemExists(*path))
            existing << url;
    }
    return existing;
}

} // namespace

VKLPathSegmentsView::VKLPathSegmentsView(QWidget* parent)
    : VKLView(parent)
    , m_contentView(new VKLPathSegmentsContentView(this))
    , m_gapView(new QWidget(this))
    , m_escape(new VKLEscapeWatch(*this, [this] { hidePop(); }))
{
    m_contentView->setDelegate(this);
    m_gapView->setCursor(Qt::IBeamCursor);
    m_gapView->setToolTip(tr("Click to edit path"));
    setMinimumWidth(gapMinimum);
}

VKLPathSegmentsView::~VKLPathSegmentsView()
{
    // The pop-up is a child of the window, not of this view, so it would outlive the breadcrumb.
    // If the window has destroyed it first, the QPointer is null and nothing is deleted twice.
    if (m_popup)
        delete m_popup.data();
}

const std::optional<QString>& VKLPathSegmentsView::startPath() const
{
    return m_contentView->startPath();
}

void VKLPathSegmentsView::setStartPath(std::optional<QString> path)
{
    m_contentView->setStartPath(std::move(path));
}

// --- Building ---------------------------------------------------------------------------------

void VKLPathSegmentsView::reloadSegments()
{
    // Has to come first: it switches off the old buttons while they are still listed, and makes a
    // listing that is still being read stale, since its tag refers to the old segments.
    hidePop();
    // Later, not now: a segment's own click may be what rebuilds the row.
    const auto children = m_contentView->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* child : children) {
        // Deletion waits for the event loop, so the old widgets are hidden at once; otherwise they
        // would show together with the new ones until then.
        child->hide();
        child->deleteLater();
    }
    // The lists must not keep pointers to widgets that are about to go, as hovering, layout and
    // the pop-up's placement all look buttons up here.
    m_contentView->segmentButtons.clear();
    m_contentView->expandButtons.clear();
    m_contentView->chooseLabel = nullptr;

    auto& entryPoints = VKLEntryPointManager::shared();
    const VKLPathSegmentsBuilder builder(
        [&entryPoints](const QString& path) { return entryPoints.entryPointForPath(path); });
    m_segments = builder.build(m_entry ? std::optional(VKLPathShown::of(*m_entry)) : std::nullopt);

    const int count = int(m_segments.size());
    for (int k = 0; k < count; ++k) {
        // Expand button k stands in front of segment k and shares its tag. Three segments give
        // expand buttons 0 to 2, and a trailing one gets tag 3.
        addExpandButton(k);
        addSegmentButton(k);
    }
    if (hasTrailingExpander())
        addExpandButton(count);
    if (!m_entry) {
        addExpandButton(count);
        auto* label = new QLabel(tr("Choose directory"), m_contentView);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, palette.color(QPalette::PlaceholderText));
        label->setPalette(palette);
        label->setFont(VKLConf::pathFont());
        // Tag 0 makes hovering over the label count as hovering over expand button 0, which opens
        // the roots list.
        VKLPathSegmentsContentView::setTag(*label, 0);
        m_contentView->watchHover(*label);
        m_contentView->chooseLabel = label;
    }
    layoutRow();
}

bool VKLPathSegmentsView::hasTrailingExpander() const
{
    // A gathered place, such as a tag, gets no trailing button even when it has children.
    return m_entry && !isGatheredPlacePath(m_entry->path()) && !m_entry->folderChildren().empty();
}

void VKLPathSegmentsView::childrenArrived(const VKLFileEntryPtr& folder)
{
    // Compares the entry object, not its path: children of an entry that has since been replaced
    // are ignored.
    if (!folder || folder != m_entry)
        return;
    // There is one expand button for each segment, so a surplus one is the trailing one: 3
    // segments with 4 expand buttons have it, with 3 they don't. Rebuilding only on a difference
    // keeps an open pop-up from being closed by each arrival of children.
    const bool shown = m_contentView->expandButtons.size() > qsizetype(m_segments.size());
    if (shown != hasTrailingExpander())
        reloadSegments();
}

VKLPathExpandButton* VKLPathSegmentsView::addExpandButton(int tag)
{
    auto* button = new VKLPathExpandButton(m_contentView);
    VKLPathSegmentsContentView::setTag(*button, tag);
    m_contentView->watchHover(*button);
    connect(button, &QPushButton::clicked, this, [this, button] { onExpandButtonClicked(button); });
    m_contentView->expandButtons.append(button);
    return button;
}

void VKLPathSegmentsView::addSegmentButton(int index)
{
    auto* button = new VKLPathSegmentButton(m_segments[size_t(index)].name, m_contentView);
    VKLPathSegmentsContentView::setTag(*button, index);
    m_contentView->watchHover(*button);
    // Capturing the index is enough because the buttons are replaced whenever m_segments is
    // rebuilt.
    connect(button, &QPushButton::clicked, this, [this, index] { navigateToSegment(index); });
    m_contentView->segmentButtons.append(button);
    if (index == 0)
        setRootIcon(*button, m_segments.front());
}

void VKLPathSegmentsView::setRootIcon(VKLPathSegmentButton& button, const VKLPathSegment& root)
{
    // Tags are gathered places too, so they are excluded here and get their colour icon below; the
    // remaining gathered places get the trash icon.
    if (isGatheredPlacePath(root.path) && !isTagPath(root.path)) {
        button.setRootIcon(QIcon::fromTheme(QStringLiteral("user-trash")));
        return;
    }
    if (isTagPath(root.path)) {
        const auto& tags = VKLFileTagManager::shared();
        // A tag name without a known colour falls back to icon 0; an index outside the icon list
        // leaves the button without an icon.
        const int index = tags.colorIndex(root.name).value_or(0);
        if (index >= 0 && index < tags.icons().size())
            button.setRootIcon(QIcon(QPixmap::fromImage(tags.icons()[index])));
        return;
    }
    // The icon may arrive after a rebuild has deleted this button or after the breadcrumb itself
    // is gone, so the callback holds both weakly and checks each before use.
    QPointer<VKLPathSegmentButton> target(&button);
    QPointer<VKLPathSegmentsView> self(this);
    VKLFileThumbLoader::shared().iconForFile(
        root.path, std::nullopt, QSizeF(16, 16), [target, self](const QImage& icon) {
            if (!target || icon.isNull())
                return;
            target->setRootIcon(QIcon(QPixmap::fromImage(icon)));
            // The row was laid out before the icon came; without room for it the name elides.
            if (self)
                self->layoutRow();
        });
}

// --- Layout and clicks ------------------------------------------------------------------------

void VKLPathSegmentsView::resizeEvent(QResizeEvent* event)
{
    VKLView::resizeEvent(event);
    layoutRow();
}

void VKLPathSegmentsView::layoutRow()
{
    // The content view first gets the full width so that layoutSegments can arrange the buttons in
    // all the room there is; only then is it cut down to the width the row asks for.
    m_contentView->setGeometry(0, 0, width(), height());
    m_contentView->layoutSegments();
    // The row keeps its own free area, narrower where the shown folder's name needs the room.
    const int rowWidth = std::min(m_contentView->rowWidth(), std::max(width() - 4, 0));
    m_contentView->setGeometry(0, 0, rowWidth, height());
    m_gapView->setGeometry(rowWidth, 0, std::max(width() - rowWidth, 0), height());
}

// The gap is a plain QWidget, which ignores mouse presses, so Qt passes them on to this view with
// the position in its coordinates. Accepting the event keeps it from travelling on to the parent.
void VKLPathSegmentsView::mousePressEvent(QMouseEvent* event)
{
    // Clicks on the buttons stay with them; a left click on the free area asks for the path
    // field.
    if (event->button() == Qt::LeftButton && childAt(event->position().toPoint()) == m_gapView &&
        delegate())
        delegate()->setPathSegmentsVisible(false);
    event->accept();
}

void VKLPathSegmentsView::onExpandButtonClicked(VKLPathExpandButton* button)
{
    // The button of the open pop-up acts as a toggle: showPop activates it, so a second click
    // closes the list.
    if (button->activated())
        hidePop();
    else
        expand(*button);
}

// --- Hover --------------------------------------------------------------------------------------

void VKLPathSegmentsView::segmentHovered(int tag, bool isExpander)
{
    // With mode 1 and nothing open, only expand button 0 or the label opens a list by hovering;
    // with mode 2 every button does. Once a pop-up is open, hovering moves it to another button in
    // any mode.
    const qlonglong mode = VKLConf::addressSegmentAutoExpand().value();
    const bool wanted = mode == 2 || m_expandingIndex >= 0 || (mode == 1 && tag == 0 && isExpander);
    // Skipping the open and the awaited tag keeps repeated hovering over one button from starting
    // its listing again.
    if (!wanted || tag < 0 || tag == m_expandingIndex || tag == m_pendingIndex)
        return;
    auto& buttons = m_contentView->expandButtons;
    if (tag >= buttons.size())
        return;
    VKLPathExpandButton* button = buttons[tag];
    // A hidden expand button can't anchor a pop-up, so the first button stands in and the roots
    // list opens instead.
    if (button->isHidden())
        button = buttons[0];
    // Checked again because the button may have changed to the first one: hovering over tag 2 with
    // its button hidden does nothing while list 0 is open.
    if (VKLPathSegmentsContentView::tagOf(button) == m_expandingIndex)
        return;
    expand(*button);
}

void VKLPathSegmentsView::segmentsMouseExited()
{
    // A row is told it was left also when it is shown, moved or resized away from the pointer,
    // as every pane's is at the start: without a pop-up there is nothing to hide, and a timer
    // would only wake the program.
    if (!m_popup || !m_popup->isVisible())
        return;
    // The delay gives the pointer time to cross from the row to the pop-up. Several timers may run
    // at once; each looks at the pointer only when it fires, so one that finds it back inside does
    // nothing.
    QTimer::singleShot(hidePopDelayMsecs, this, [this] { hidePopIfMouseOutside(); });
}

void VKLPathSegmentsView::hidePopIfMouseOutside()
{
    if (!m_popup || !m_popup->isVisible())
        return;
    const QPoint pointer = QCursor::pos();
    if (m_popup->frameGeometry().contains(pointer))
        return;
    // Only the button row counts as inside. Over the free area to its right the pop-up closes.
    const QRect row(m_contentView->mapToGlobal(QPoint(0, 0)), m_contentView->size());
    if (row.contains(pointer))
        return;
    hidePop();
}

// --- Pop-up -------------------------------------------------------------------------------------

void VKLPathSegmentsView::expand(VKLPathExpandButton& button)
{
    const int tag = VKLPathSegmentsContentView::tagOf(&button);
    // Makes any listing still under way stale, so that a slow folder can't replace the list asked
    // for last. The open pop-up stays until showPop refills it.
    ++m_popRequest;
    m_pendingIndex = -1;
    if (tag == 0) {
        showPop(rootsList(), 0);
        return;
    }
    showFolderPop(tag);
}

void VKLPathSegmentsView::showFolderPop(int tag)
{
    // Tag i lists segment i - 1, so tag 0 has no folder here and the largest valid tag equals the
    // number of segments: with 3 segments, tag 3 lists m_segments[2], the shown folder.
    if (tag < 1 || tag > int(m_segments.size()))
        return;
    m_pendingIndex = tag;
    // Armed before the rows exist, so that Escape can also call off a listing; hidePop then
    // changes m_popRequest and the result is dropped.
    m_escape->arm();
    const quint64 request = m_popRequest;
    const VKLFileEntryPtr shown = m_entry;
    const bool hiddenVisible = m_entry && m_entry->hiddenVisible();
    VKLSubfolderListing::readAsync(
        m_segments[size_t(tag - 1)].path, hiddenVisible, this,
        [this, tag, request, shown](VKLSubfolderListing listing) {
            // Only while the breadcrumb still shows that entry and nothing newer was asked for.
            if (request != m_popRequest || shown != m_entry)
                return;
            folderListed(tag, std::move(listing));
        },
        VKLSubfolderListing::Form::rows);
}

void VKLPathSegmentsView::folderListed(int tag, VKLSubfolderListing listing)
{
    // Cleared on failure too, since segmentHovered ignores a pending tag and could otherwise not
    // ask for this folder again.
    m_pendingIndex = -1;
    if (listing.error) {
        m_escape->disarm();
        makeToast(*this, listing.error->description());
        return;
    }
    showPop(std::move(listing.rows), tag);
}

std::vector<VKLPathSegment> VKLPathSegmentsView::rootsList() const
{
    auto& entryPoints = VKLEntryPointManager::shared();
    // Refreshed before volumePoints() is read below, so the list is built from the volumes as they
    // are when it opens.
    entryPoints.refreshVolumePoints();
    VKLPathRootsInput input;
    input.segments = m_segments;
    input.collapsedCount = m_contentView->collapsedCount();
    input.startPath = startPath();
    input.favoriteUrls = VKLConf::cachedFavoriteUrls().value();
    input.homePoints = entryPoints.homePoints();
    input.pinnedICloudUrls = existingFolders(VKLConf::pinIcloudUrls().value());
    input.volumePoints = entryPoints.volumePoints();
    input.showLocations = VKLConf::sidebarShowLocations().value();
    return buildPathRootsList(input);
}

void VKLPathSegmentsView::showPop(std::vector<VKLPathSegment> segments, int index)
{
    // An open pop-up is refilled and moved when another button takes over, so rowClicked is
    // connected just once per pop-up.
    if (!m_popup) {
        m_popup = new VKLPathSegmentPopup(window());
        connect(&m_popup->tableView(), &VKLPathSegmentPopTableView::rowClicked, this,
                [this](int row) { navigateToPopRow(row); });
    }
    m_pendingIndex = -1;
    m_expandingIndex = index;
    // Matching by tag leaves at most one button active, the one whose click closes the list.
    for (VKLPathExpandButton* button : m_contentView->expandButtons)
        button->setActivated(VKLPathSegmentsContentView::tagOf(button) == index);
    // The list for tag i holds the siblings of segment i, so that segment's name marks the row
    // lying on the shown path. After the last segment there is none.
    std::optional<QString> currentName;
    if (index >= 0 && index < int(m_segments.size()))
        currentName = m_segments[size_t(index)].name;
    // The items go in before popupFrame is asked, because it sizes the pop-up from its rows and
    // content width.
    m_popup->setItems(std::move(segments), currentName);
    m_popup->tableView().setSegmentsDelegate(this);
    m_popup->setGeometry(popupFrame(index));
    m_popup->show();
    m_popup->raise();
    m_escape->arm();
}

// Needs a pop-up whose items are set, as showPop ensures. An index without a button anchors the
// pop-up to the whole row.
QRect VKLPathSegmentsView::popupFrame(int index) const
{
    const auto& buttons = m_contentView->expandButtons;
    QWidget* anchor = m_contentView;
    if (index >= 0 && index < buttons.size())
        anchor = buttons[index]->isHidden() ? buttons[0] : buttons[index];
    const QRect button(anchor->mapToGlobal(QPoint(0, 0)), anchor->size());
    const QWidget* top = window();
    // Left empty when this view is itself the top-level window, so that its own height isn't taken
    // for that of a surrounding window.
    const std::optional<int> windowHeight =
        top && top != this ? std::optional(top->frameGeometry().height()) : std::nullopt;
    const QScreen* screen = anchor->screen();
    const QRect screenArea = screen ? screen->availableGeometry() : QRect(0, 0, 1920, 1080);
    const int contentHeight = VKLPathPopupGeometry::contentHeight(m_popup->rowSeparators());
    return VKLPathPopupGeometry::frame(button, windowHeight, contentHeight, m_popup->contentWidth(),
                                       screenArea);
}

const std::vector<VKLPathSegment>& VKLPathSegmentsView::expandingSegments() const
{
    // The pop-up's model holds the rows; a big folder's list is not kept twice.
    static const std::vector<VKLPathSegment> none;
    return m_popup ? m_popup->model().items() : none;
}

void VKLPathSegmentsView::hidePop()
{
    // Counted up even when no pop-up is open, because a listing may still be on its way and must
    // not open one afterwards.
    ++m_popRequest;
    m_pendingIndex = -1;
    m_escape->disarm();
    for (VKLPathExpandButton* button : m_contentView->expandButtons)
        button->setActivated(false);
    m_expandingIndex = -1;
    if (m_popup) {
        m_popup->hide();
        // The call may come from the pop-up's own rowClicked signal, so it can't be deleted on the
        // spot. Clearing the pointer right away makes the next showPop create a new one.
        m_popup->deleteLater();
        m_popup = nullptr;
    }
}

// --- Navigation ---------------------------------------------------------------------------------

void VKLPathSegmentsView::navigateToSegment(int index)
{
    // The last segment is the shown folder, so clicking it changes nothing and leaves an open
    // pop-up alone.
    if (index < 0 || index >= int(m_segments.size()) || index == int(m_segments.size()) - 1)
        return;
    hidePop();
    navigateTo(m_segments[size_t(index)].path);
}

void VKLPathSegmentsView::navigateToPopRow(int row)
{
    if (!m_popup)
        return;
    const std::vector<VKLPathSegment>& rows = expandingSegments();
    if (row < 0 || row >= int(rows.size()) || rows[size_t(row)].path.isEmpty())
        return;
    // Copied before hidePop, since the rows belong to the pop-up's model and are given up with it.
    const QString path = rows[size_t(row)].path;
    hidePop();
    navigateTo(path);
}

void VKLPathSegmentsView::navigateTo(const QString& path)
{
    if (auto* pane = delegate())
        pane->pathSegmentsNavigate(path);
    // Runs after the pane has been told, and also when there is no delegate.
    VKLDataCenter::shared().checkUpdate();
}
