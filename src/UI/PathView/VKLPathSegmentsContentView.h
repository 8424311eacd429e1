#pragma once

#include "UI/Basic/VKLView.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <optional>
#include <vector>

class VKLPathExpandButton;
class VKLPathSegmentButton;
class VKLPathSegmentsContentViewDelegate;

// The row of the breadcrumb's buttons: expand button 0, segment 0, expand button 1, segment 1,
// ..., and the trailing expand button or the "Choose directory" label. The breadcrumb adds and
// removes the buttons; this view lays them out in one row and hides leading segments behind
// the first expand button when the row does not fit. It also holds the pane's start folder.
class VKLPathSegmentsContentView : public VKLView {
    Q_OBJECT
public:
    explicit VKLPathSegmentsContentView(QWidget* parent = nullptr);

    VKLPathSegmentsContentViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(VKLPathSegmentsContentViewDelegate* delegate) { m_delegate = delegate; }

    // The pane's start folder, offered in the roots list; none without one.
    const std::optional<QString>& startPath() const { return m_startPath; }
    void setStartPath(std::optional<QString> path) { m_startPath = std::move(path); }

    // Filled by the breadcrumb: the button of index i has the tag i. `chooseLabel` is the
    // "Choose directory" label of an empty breadcrumb.
    QList<VKLPathExpandButton*> expandButtons;
    QList<VKLPathSegmentButton*> segmentButtons;
    QPointer<QWidget> chooseLabel;

    // A row widget's tag (its index), -1 for anything else.
    static int tagOf(const QWidget* widget);
    static void setTag(QWidget& widget, int tag);
    // A control of the row: the pointer moving over it is reported as over the row.
    void watchHover(QWidget& control);

    // How many leading segments are hidden; set by layoutSegments() only.
    int collapsedCount() const { return m_collapsedCount; }
    // Works the collapsed count out from the breadcrumb's width and lays the row out; the
    // breadcrumb then gives the view the row's width.
    void layoutSegments();
    int rowWidth() const { return m_rowWidth; }

protected:
    Tracking trackingOptions() const override { return Tracking::EnteredExitedAndMoved; }
    void mouseExited(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setCollapsedCount(int count);
    // Tells the delegate which control (a tag of 0 or more) the pointer is over.
    void reportHover(QWidget* hit);
    // The widths of the shown segments, shrunk towards their minimums when the row is too wide;
    // `arrows`: whether the expand arrows are shown (else only part of the free area is kept).
    std::vector<int> segmentWidths(int collapsed, bool arrows) const;
    // Whether the shown folder's name is drawn whole with `collapsed` segments hidden.
    bool lastNameFits(int collapsed) const;
    // Whether every name shown is drawn whole with `collapsed` segments hidden.
    bool rowFitsWhole(int collapsed) const;

    VKLPathSegmentsContentViewDelegate* m_delegate = nullptr;
    std::optional<QString> m_startPath;
    int m_collapsedCount = 0;
    int m_rowWidth = 0;
};
