#pragma once

#include "Model/VKLFileEntry.h"
#include "PathView/VKLPathSegment.h"
#include "UI/Basic/VKLView.h"
#include "UI/Basic/WeakDelegate.h"
#include "VKLPathSegmentPopup.h"
#include "VKLPathSegmentsContentViewDelegate.h"
#include "VKLPathSegmentsViewDelegate.h"

#include <QPointer>
#include <memory>
#include <optional>
#include <vector>

class VKLPathExpandButton;
class VKLPathSegmentButton;

class VKLPathSegmentsContentView;
struct VKLSubfolderListing;
class VKLEscapeWatch;

// The breadcrumb of a path bar: the shown folder as a row of segment buttons from its root
// down, an expand button in front of each and one after the last when the folder has
// subfolders. Expand button 0 opens the roots list, expand button i the subfolders of segment
// i - 1, in a pop-up under the bar (one at most). A click on a segment shows that folder; a
// click right of the row asks the pane for the path field. Drops go to the drop delegate.
class VKLPathSegmentsView : public VKLView, private VKLPathSegmentsContentViewDelegate {
    Q_OBJECT
public:
    explicit VKLPathSegmentsView(QWidget* parent = nullptr);
    ~VKLPathSegmentsView() override;

    VKLPathSegmentsViewDelegate* delegate() const { return m_delegate.get(); }
    void setDelegate(VKLPathSegmentsViewDelegate* delegate) { m_delegate = delegate; }

    // The shown folder; the path bar sets it and then calls reloadSegments().
    const VKLFileEntryPtr& entry() const { return m_entry; }
    void setEntry(VKLFileEntryPtr entry) { m_entry = std::move(entry); }
    // Rebuilds the segments and every button from the entry; closes an open pop-up.
    void reloadSegments();
    // The folder's children came in: the row is rebuilt when it shows that folder and the
    // expand button after the last segment comes or goes with them.
    void childrenArrived(const VKLFileEntryPtr& folder);
    const std::vector<VKLPathSegment>& segments() const { return m_segments; }

    VKLPathSegmentsContentView* contentView() const { return m_contentView; }
    // The pane's start folder, held by the content view.
    const std::optional<QString>& startPath() const;
    void setStartPath(std::optional<QString> path);

    // The tag of the expand button whose pop-up is open; -1 while none is.
    int expandingIndex() const { return m_expandingIndex; }
    // The rows of the open pop-up (or of the last one shown).
    // The rows of the open pop-up; none while no pop-up is open.
    const std::vector<VKLPathSegment>& expandingSegments() const;
    // The pop-up window while one is open.
    VKLPathSegmentPopup* popup() const { return m_popup; }

    // Opens the list of the expand button: the roots list at once for button 0, the subfolders
    // of the segment left of it once listed (on a worker) for the others.
    void expand(VKLPathExpandButton& button);
    void showPop(std::vector<VKLPathSegment> segments, int index);
    void hidePop();
    // Takes the pane to the segment of that index; nothing for the shown folder.
    void navigateToSegment(int index);
    // Takes the pane to the row of the open pop-up; nothing for a separator or a bad row.
    void navigateToPopRow(int row);

    // The breadcrumb's side of the row and the pop-up list.
    void segmentHovered(int tag, bool isExpander) override;
    void segmentsMouseExited() override;
    // Closes the pop-up unless the pointer is over it or over the row.
    void hidePopIfMouseOutside();

    // Where the pop-up stands on screen: the expand button `index` (0 when hidden) anchors it.
    QRect popupFrame(int index) const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The shown folder has subfolders: an expand button follows the last segment.
    bool hasTrailingExpander() const;
    void showFolderPop(int tag);
    void folderListed(int tag, VKLSubfolderListing listing);
    std::vector<VKLPathSegment> rootsList() const;
    VKLPathExpandButton* addExpandButton(int tag);
    void addSegmentButton(int index);
    void setRootIcon(VKLPathSegmentButton& button, const VKLPathSegment& root);
    void onExpandButtonClicked(VKLPathExpandButton* button);
    void navigateTo(const QString& path);
    void layoutRow();

    WeakDelegate<VKLPathSegmentsViewDelegate> m_delegate;
    VKLFileEntryPtr m_entry;
    std::vector<VKLPathSegment> m_segments;
    VKLPathSegmentsContentView* m_contentView = nullptr;
    QWidget* m_gapView = nullptr;
    QPointer<VKLPathSegmentPopup> m_popup;
    // Escape closes the pop-up, open or still waiting for its rows, as it takes no keys.
    VKLEscapeWatch* m_escape = nullptr;
    int m_expandingIndex = -1;
    // The expand button whose list is being read, -1 when none is.
    int m_pendingIndex = -1;
    // Bumped by every rebuild, opening and closing: a listing that finds it changed is stale.
    quint64 m_popRequest = 0;
};
