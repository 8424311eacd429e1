#pragma once

#include <QDateTime>
#include <QLabel>
#include <functional>
#include <optional>

// A file's date in a date column: the most detailed form that fits the label's width, chosen
// again at every resize, so narrowing a column switches to shorter forms and widening it back.
class VKLDateLabel : public QLabel {
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;

    // `now` tells what today is (the system clock when empty).
    explicit VKLDateLabel(QWidget* parent = nullptr, Clock now = {});

    const std::optional<QDateTime>& date() const { return m_date; }
    void setDate(const std::optional<QDateTime>& date);

    // Chooses the text for the present width.
    void layoutText();

    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    std::optional<QDateTime> m_date;
    Clock m_now;
};
