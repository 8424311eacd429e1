#pragma once

#include "UI/Basic/VKLButton.h"

#include <QIcon>

// The button of one breadcrumb segment: its name, cut in the middle when narrow (names of one
// folder's versions differ at their ends: "Report 2023", "Report 2024"), in the secondary
// text colour and in the text colour while the pointer is over it; the first segment also
// shows its root's icon. The tool tip is the name.
class VKLPathSegmentButton : public VKLButton {
    Q_OBJECT
public:
    explicit VKLPathSegmentButton(const QString& title, QWidget* parent = nullptr);

    bool isHovered() const { return m_hovered; }
    void setRootIcon(const QIcon& icon);
    // The width it needs for its whole name.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {0, 16}; }

protected:
    void mouseEntered(QEnterEvent* event) override;
    void mouseExited(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool m_hovered = false;
    QIcon m_rootIcon;
    // The name's width as last measured, and the name it was measured for: the path bar's
    // layouts ask each segment for its size many times over, and each asking shaped the name.
    mutable QString m_measuredText;
    mutable int m_textWidth = -1;
};
