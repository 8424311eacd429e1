/*
 * Runs a pane's path bar as a switch between two widgets, the breadcrumb and the path field, with
 * m_editing telling which one is up. What the user does in either arrives through the delegate
 * methods and is passed to the pane as a path. The entry to show goes the other way, through
 * showEntry into the path view. The bookmark state is not stored here but looked up in VKLConf by
 * the root's URL string each time it is asked for.
 */
#include "VKLSpacePathBarController.h"

#include "Core/VKLColors.h"
#include "Core/VKLConf.h"
#include "UI/Basic/ViewExtension.h"
#include "UI/PathView/VKLPathSegmentsView.h"
#include "UI/PathView/VKLPathTextField.h"
#include "UI/PathView/VKLSpaceSquarePathFavoriteButton.h"
#include "UI/SpaceView/VKLSpacePathDropTarget.h"
#include "UI/SpaceView/VKLSpaceSquarePathView.h"
#include "UI/SpaceView/VKLSpaceSquareView.h"
#include "UI/SpaceView/VKLSpaceSquareViewDelegate.h"
#include "UI/SpaceView/VKLSpaceView.h"

VKLSpacePathBarController::VKLSpacePathBarController(VKLSpaceSquareView& pane, QWidget* titleBar)
    : QObject(&pane)
    , m_pane(pane)
    , m_dropTarget(new VKLSpacePathDropTarget(
          [&pane](const QList<QUrl>& urls) { return pane.handleDrop(urls); }, this))
{
    m_pathView = new VKLSpaceSquarePathView(titleBar);
    m_pathView->setFixedHeight(26);
    // Breadcrumb and field report to this object and share one drop target, so a drop is treated
    // alike whichever of them is showing.
    m_pathView->segmentsView()->setDelegate(this);
    m_pathView->segmentsView()->setDndDelegate(m_dropTarget);
    m_pathView->textField()->setPathDelegate(this);
    m_pathView->textField()->setDndDelegate(m_dropTarget);
    VKLSpaceSquarePathFavoriteButton* favorite = m_pathView->favoriteButton();
    // The button takes the state that toggleBookmark reads back. With `this` as context, the
    // connection ends with the controller.
    connect(favorite, &QAbstractButton::clicked, this,
            [this, favorite] { favorite->setState(toggleBookmark()); });
}

void VKLSpacePathBarController::setPathSegmentsVisible(bool visible)
{
    // Set before the widgets change, so that anything reached from the calls below already sees
    // the new mode.
    m_editing = !visible;
    // Hiding the field that holds the keyboard hands it to the next widget in the chain: with
    // the view hidden behind a message, that is the next pane's, which makes itself active.
    if (visible && m_pathView->textField()->hasFocus())
        m_pane.focusContent();
    m_pathView->segmentsView()->setVisible(visible);
    m_pathView->textField()->setVisible(!visible);
    if (visible) {
        m_pane.setActivated(true);
        VKLSpaceView* content = m_pane.contentView();
        // The folder the content view displays wins over the pane's root, which serves only when
        // there is none.
        showEntry(content->displayedFolder() ? content->displayedFolder() : m_pane.root());
    } else {
        // Focus is given only after the field was made visible above. With all its text selected,
        // the first key typed replaces the old path.
        m_pathView->textField()->setFocus(Qt::OtherFocusReason);
        m_pathView->textField()->selectAll();
    }
}

void VKLSpacePathBarController::setBackdrop(bool active)
{
    // The light look keeps its soft grey; the dark one the palette's field colour, against
    // which the palette's texts stay readable.
    const QColor backdrop = isDarkAppearance(m_pane) ? m_pane.palette().color(QPalette::Base)
                                                     : colorFromHex(QStringLiteral("F1F3F4"));
    // A transparent colour has alpha 0, for which the path view's paintEvent skips the backdrop
    // fill.
    m_pathView->setBackgroundColor(active ? backdrop : QColor(Qt::transparent));
}

// May be called during an edit: the path view's own update, not QWidget's repaint, leaves the text
// alone while the field is visible and has the focus. A null entry clears the breadcrumb's entry
// and the bookmark state.
void VKLSpacePathBarController::showEntry(const VKLFileEntryPtr& entry)
{
    m_pathView->update(entry);
}

void VKLSpacePathBarController::folderLoaded(const VKLFileEntryPtr& folder)
{
    m_pathView->segmentsView()->childrenArrived(folder);
}

void VKLSpacePathBarController::setStartPath(const std::optional<QString>& path)
{
    m_pathView->segmentsView()->setStartPath(path);
}

// --- Bookmarks -------------------------------------------------------------------------------

bool VKLSpacePathBarController::isBookmarked() const
{
    const VKLFileEntryPtr& root = m_pane.root();
    return root && VKLConf::cachedFavoriteUrls().value().contains(root->urlString());
}

bool VKLSpacePathBarController::toggleBookmark()
{
    // Without a root nothing is toggled, and the false answer sets a clicked button to off.
    if (!m_pane.root())
        return false;
    VKLConf::toggleFavoriteURL(m_pane.root()->urlString());
    updateFavoriteState();
    return isBookmarked();
}

void VKLSpacePathBarController::updateFavoriteState()
{
    if (m_pane.root())
        m_pathView->favoriteButton()->setState(isBookmarked());
}

// --- Breadcrumb and path field ---------------------------------------------------------------

void VKLSpacePathBarController::pathSegmentsNavigate(const QString& path)
{
    m_pane.go(path);
}

void VKLSpacePathBarController::pathEntered()
{
    m_pane.goToTypedPath(m_pathView->textField()->text());
}

// Drops the typed text. Once setPathSegmentsVisible has hidden the field, showEntry writes the
// displayed folder's path into it, which may differ from the root's.
void VKLSpacePathBarController::pathFieldDidCancel()
{
    if (m_pane.root())
        m_pathView->textField()->setText(m_pane.root()->path());
    setPathSegmentsVisible(true);
    m_pane.setIsActivated(true);
}

void VKLSpacePathBarController::pathFieldDidBeginEditing()
{
    if (m_pane.squareDelegate())
        m_pane.squareDelegate()->activate(&m_pane, true);
    m_pathView->setEditingBorder(true);
}

// Removes only the border; going back to the breadcrumb is a separate call to
// setPathSegmentsVisible.
void VKLSpacePathBarController::pathFieldDidEndEditing()
{
    m_pathView->setEditingBorder(false);
}
