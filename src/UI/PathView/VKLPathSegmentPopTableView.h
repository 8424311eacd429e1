#pragma once

#include <QListView>

class VKLPathSegmentsContentViewDelegate;
class VKLPathSegmentPopModel;

// The list of a breadcrumb pop-up. The row under the pointer is the selection (never a
// separator), so a click takes that row; leaving the list clears it and tells the breadcrumb.
// It never takes the keyboard focus.
class VKLPathSegmentPopTableView : public QListView {
    Q_OBJECT
public:
    explicit VKLPathSegmentPopTableView(QWidget* parent = nullptr);

    void setSegmentsDelegate(VKLPathSegmentsContentViewDelegate* delegate)
    {
        m_segmentsDelegate = delegate;
    }
    // The selected row, -1 without one.
    int selectedRow() const;
    // Selects the row at the point of the viewport, or nothing over a separator or no row.
    void selectRowAt(const QPoint& point);

Q_SIGNALS:
    // A click with the selected row (-1 without one).
    void rowClicked(int row);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    VKLPathSegmentPopModel* popModel() const;

    VKLPathSegmentsContentViewDelegate* m_segmentsDelegate = nullptr;
};
