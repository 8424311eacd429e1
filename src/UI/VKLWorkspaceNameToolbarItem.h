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

private:
    QToolButton* m_button;
    QLabel* m_title;
    QString m_name;
};
