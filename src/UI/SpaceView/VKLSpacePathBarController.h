#pragma once

#include "Model/VKLFileEntry.h"
#include "UI/PathView/VKLPathSegmentsViewDelegate.h"
#include "UI/PathView/VKLPathTextFieldDelegate.h"

#include <QObject>
#include <optional>

class VKLSpaceSquareView;
class VKLSpaceSquarePathView;
class VKLSpacePathDropTarget;

// A pane's path bar at work: it makes the bar in the pane's title bar, answers the breadcrumb
// and the path field (a segment clicked, a path typed, an edit begun, ended or cancelled),
// switches between the two, keeps the bookmark button on the shown folder's bookmark state
// and takes the drops on the bar. It navigates through the pane. Main thread only.
class VKLSpacePathBarController : public QObject,
                                  public VKLPathSegmentsViewDelegate,
                                  public VKLPathTextFieldDelegate {
    Q_OBJECT
public:
    VKLSpacePathBarController(VKLSpaceSquareView& pane, QWidget* titleBar);

    VKLSpaceSquarePathView* pathView() const { return m_pathView; }
    VKLSpacePathDropTarget& dropTarget() const { return *m_dropTarget; }

    bool isEditing() const { return m_editing; }
    // The bar's backdrop in the pane's active look, clear in the inactive one.
    void setBackdrop(bool active);
    void showEntry(const VKLFileEntryPtr& entry);
    void folderLoaded(const VKLFileEntryPtr& folder);
    void setStartPath(const std::optional<QString>& path);

    // Turns the root's bookmark on or off; answers whether it is a bookmark now.
    bool toggleBookmark();
    bool isBookmarked() const;
    void updateFavoriteState();

    // --- VKLPathSegmentsViewDelegate, VKLPathTextFieldDelegate ----------------------------------
    // True shows the breadcrumb (and the pane's active look), false the path field for typing.
    void setPathSegmentsVisible(bool visible) override;
    void pathSegmentsNavigate(const QString& path) override;
    void pathEntered() override;
    void pathFieldDidCancel() override;
    void pathFieldDidBeginEditing() override;
    void pathFieldDidEndEditing() override;

private:
    VKLSpaceSquareView& m_pane;
    VKLSpaceSquarePathView* m_pathView = nullptr;
    VKLSpacePathDropTarget* m_dropTarget = nullptr;
    bool m_editing = false;
};
