/*
 * Lines up three buttons in one group and reports a click on one as its segment number. The group
 * holds the selection, and its ids are positions in the types array, so the array's order fixes
 * what each number means. Clicks leave through segmentChosen, while selectSegment sets the
 * selection from outside.
 */
#include "VKLViewTypesToolbarItem.h"

#include "VKLSegmentButton.h"
#include "Vocabulary/VKLActionType.h"
#include "Workspace/VKLToolbarIdentifiers.h"

#include <QButtonGroup>
#include <QHBoxLayout>

VKLViewTypesToolbarItem::VKLViewTypesToolbarItem(QWidget* parent)
    : VKLToolbarItem(VKLToolbarIdentifiers::viewTypes(), new QWidget, parent)
    , m_group(new QButtonGroup(this))
{
    auto* layout = new QHBoxLayout(control());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const VKLActionType types[] = {VKLActionType::asIconsView, VKLActionType::asListView,
                                   VKLActionType::asColumnsView};
    for (int segment = 0; segment < 3; ++segment) {
        auto* button = new VKLSegmentButton(control());
        if (const auto image = VKLAction::image(types[segment]))
            button->setIcon(*image);
        else
            button->setText(VKLAction::title(types[segment]).value_or(QString()));
        m_group->addButton(button, segment);
        layout->addWidget(button);
    }
    setLabel(VKLToolbarIdentifiers::label(identifier()));
    setToolTip(VKLToolbarIdentifiers::toolTip(identifier()));
    // idClicked fires for clicks and not for setChecked, so selectSegment causes no segmentChosen.
    connect(m_group, &QButtonGroup::idClicked, this, &VKLViewTypesToolbarItem::segmentChosen);
}

int VKLViewTypesToolbarItem::selectedSegment() const
{
    return m_group->checkedId();
}

void VKLViewTypesToolbarItem::selectSegment(int segment)
{
    // A number without a button, such as 3, leaves the selection as it was.
    if (QAbstractButton* button = m_group->button(segment))
        button->setChecked(true);
}
