#pragma once

#include <QWidget>

class QLabel;

// The thin bar under a list or grid with the status text: 24 high when shown, 0 when hidden.
class VKLSpaceStatusBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int height = 24;

    explicit VKLSpaceStatusBar(QWidget* parent = nullptr);

    void setShown(bool shown);
    // Sets the text on the next turn of the event loop, with the value current then.
    void refreshLater(std::function<QString()> text);
    QString text() const;

private:
    QLabel* m_label = nullptr;
};
