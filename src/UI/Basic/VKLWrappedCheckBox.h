#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;

// A check box whose title wraps onto further lines where the row is too narrow for it (a check
// box's own title never wraps, it is cut). The box stands beside a word-wrapped label with its
// title; a click on the label toggles the box, as one on the box's own title would. The box
// keeps the title as its accessible name and is taken into this row.
class VKLWrappedCheckBox : public QWidget {
    Q_OBJECT
public:
    explicit VKLWrappedCheckBox(QCheckBox& box, QWidget* parent = nullptr);

    QCheckBox* box() const { return m_box; }
    QLabel* label() const { return m_label; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QCheckBox* m_box;
    QLabel* m_label;
};
