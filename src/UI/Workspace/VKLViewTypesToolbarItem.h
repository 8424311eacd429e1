#pragma once

#include "VKLToolbarItem.h"

class QButtonGroup;

// The three view types as one control of three segments (icons, list, columns); segment =
// view type − 1.
class VKLViewTypesToolbarItem : public VKLToolbarItem {
    Q_OBJECT
public:
    explicit VKLViewTypesToolbarItem(QWidget* parent = nullptr);

    // -1 while none is selected.
    int selectedSegment() const;
    void selectSegment(int segment);

Q_SIGNALS:
    void segmentChosen(int segment);

private:
    QButtonGroup* m_group;
};
