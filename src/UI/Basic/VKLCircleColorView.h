#pragma once

#include <QColor>
#include <QWidget>
#include <optional>

// A disc of one colour filling the view; nothing without a colour.
class VKLCircleColorView : public QWidget {
    Q_OBJECT
public:
    explicit VKLCircleColorView(QWidget* parent = nullptr);

    const std::optional<QColor>& color() const { return m_color; }
    void setColor(const std::optional<QColor>& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<QColor> m_color;
};
