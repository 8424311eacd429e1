#pragma once

#include <QWidget>

class QVariantAnimation;

// The activity overlay: dims the whole host and turns a busy indicator in its middle. Shown by
// makeToastActivity() (Toast.h).
class ActivityView : public QWidget {
    Q_OBJECT
public:
    explicit ActivityView(QWidget& host);

    // The indicator's frame, centred, at the style's activity size.
    QRect indicatorRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintIndicator(QPainter& painter) const;

    QVariantAnimation* m_spin;
};
