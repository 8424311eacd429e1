#pragma once

#include "VKLToolbarItem.h"

class QLabel;
class QToolButton;

// The workspace's name as a flat button with a downward arrow; at most 240 wide, the name cut
// in the middle when longer.
class VKLWorkspaceNameToolbarItem : public VKLToolbarItem {
    Q_OBJECT
public:
    static constexpr int maximumWidth = 240;

    explicit VKLWorkspaceNameToolbarItem(QWidget* parent = nullptr);

    QToolButton* button() const { return m_button; }
    QString shownName() const;
    // Shows the name and sizes the item for it.
    void update(const QString& name);

protected:
    void changeEvent(QEvent* event) override;

private:
    QToolButton* m_button;
    QLabel* m_title;
    // Drawn in the look's colours, again after the look changed.
    QLabel* m_arrow;
    QString m_name;
};
