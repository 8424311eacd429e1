#pragma once

#include <QColor>
#include <QWidget>

// A border drawn over a view, the way a layer border is drawn over a layer's content: a child
// that always covers its parent, lets the mouse through and paints only its edge.
class VKLBorderOverlay : public QWidget {
    Q_OBJECT
public:
    explicit VKLBorderOverlay(QWidget& parent);

    QColor color() const { return m_color; }
    int width() const { return m_width; }
    void setBorder(const QColor& color, int width);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color = Qt::transparent;
    int m_width = 0;
};
