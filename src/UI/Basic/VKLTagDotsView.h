#pragma once

#include <QColor>
#include <QList>
#include <QWidget>

// A row's tag dots as a view of its own: up to three dots from the top left, drawn by the dot
// painter that the views' delegates use.
class VKLTagDotsView : public QWidget {
    Q_OBJECT
public:
    explicit VKLTagDotsView(QWidget* parent = nullptr);

    const QList<QColor>& colors() const { return m_colors; }
    // Repaints; the size hint follows the count of colours from the next layout on.
    void setColors(const QList<QColor>& colors);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<QColor> m_colors;
};
