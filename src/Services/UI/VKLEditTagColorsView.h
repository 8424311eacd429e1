#pragma once

#include <QPointer>
#include <QWidget>

class VKLEditTagMenuItem;

// The row that holds the colour buttons. While the pointer is over it, the item below shows
// the tips line instead of its title.
class VKLEditTagColorsView : public QWidget {
    Q_OBJECT
public:
    static constexpr int rowWidth = 208;
    static constexpr int rowHeight = 30;

    VKLEditTagColorsView(VKLEditTagMenuItem* tipsItem, QWidget* parent = nullptr);

    void mouseEntered();
    void mouseExited();

    QSize sizeHint() const override;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QPointer<VKLEditTagMenuItem> m_tipsItem;
};
