#pragma once

#include "UI/Basic/VKLView.h"

#include <QPointer>

class VKLEditTagMenuItem;

// The row that holds the colour buttons. While the pointer is over it, the item below shows
// the tips line instead of its title.
class VKLEditTagColorsView : public VKLView {
    Q_OBJECT
public:
    static constexpr int rowWidth = 208;
    static constexpr int rowHeight = 30;

    VKLEditTagColorsView(VKLEditTagMenuItem* tipsItem, QWidget* parent = nullptr);

    // `event` is null for the notices the view sends itself.
    void mouseEntered(QEnterEvent* event) override;
    void mouseExited(QEvent* event) override;

    QSize sizeHint() const override;

protected:
    Tracking trackingOptions() const override { return Tracking::EnteredAndExited; }

private:
    QPointer<VKLEditTagMenuItem> m_tipsItem;
};
