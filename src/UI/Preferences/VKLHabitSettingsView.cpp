/*
 * Builds the page of working habits and shows the stored values on it. The Return key is handled
 * here with two radio buttons standing for 0 and 1, while the combo boxes and check boxes come
 * from m_binder. The constructor creates every control before layOut() places them, and reload()
 * refreshes both groups. A click on a radio button stores its value and then sets both buttons
 * from the stored one.
 */
#include "VKLHabitSettingsView.h"

#include "App/VKLShellHooks.h"
#include "Core/VKLDataCenter.h"
#include "UI/Basic/VKLWrappedCheckBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QRadioButton>
#include <QVBoxLayout>

VKLHabitSettingsView::VKLHabitSettingsView(QWidget* parent)
    : VKLSettingsView(parent)
    , m_binder(*this)
{
    using S = VKLSettingsChanges;
    enterRenameButton = enterRadio(tr("Return renames the selected item"), 0);
    enterOpenButton = enterRadio(tr("Return opens the selection"), 1);
    hoverToExpandPathButton = m_binder.choice(
        {{tr("Never"), 0}, {tr("On the expand button"), 1}, {tr("On any segment"), 2}},
        VKLConf::addressSegmentAutoExpand());
    // Each caption carries its own value, so the first choice stands for 1 and the second for 0;
    // the position in the list does not give the value.
    actionTargetButton =
        m_binder.choice({{tr("The selected folder"), 1}, {tr("The folder the pane shows"), 0}},
                        VKLConf::actionTarget());
    markCuttingFilesButton =
        m_binder.check(tr("Mark cut files"), VKLConf::markCuttingFiles(), {},
                       [] { VKLDataCenter::shared().postCuttingFilesChanged(); });
    keepHiddenVisibleButton =
        m_binder.check(tr("Keep hidden files visible"), VKLConf::keepHiddenVisible());
    doubleClickBlankButton =
        m_binder.integerCheck(tr("Double click on empty space goes to the enclosing folder"),
                              VKLConf::doubleClickBlankAction());
    escDeselectButton =
        m_binder.check(tr("Escape clears the selection"), VKLConf::escapeToDeselect());
    soundEffectButton = m_binder.check(tr("Play sound effects"), VKLConf::soundEffectOn());
    statusbarWorkspaceButton =
        m_binder.check(tr("Status icon for each workspace"), VKLConf::workspaceStatusbarEntry(),
                       &S::workspaceStatusbarEntryChanged);
    statusbarAppButton = m_binder.check(tr("Status icon of the program"),
                                        VKLConf::appStatusbarEntry(), &S::appStatusbarEntryChanged);
    showWorkspaceHereButton = m_binder.check(tr("Show windows on the current desktop"),
                                             VKLConf::showWorkspaceWindowHere());
    layOut();
}

QRadioButton* VKLHabitSettingsView::enterRadio(const QString& title, int value)
{
    auto* radio = new QRadioButton(title, this);
    // Both radios show off for a stored value that neither stands for, which an exclusive
    // pair cannot show.
    radio->setAutoExclusive(false);
    // clicked comes from the user's action and not from setChecked(), so showEnterKey() can set
    // the buttons without storing anything again.
    connect(radio, &QRadioButton::clicked, this, [this, value] { onEnterKeyRadioClicked(value); });
    return radio;
}

void VKLHabitSettingsView::layOut()
{
    auto* form = new QFormLayout(this);
    form->addRow(tr("Return key:"), enterRenameButton);
    form->addRow(QString(), enterOpenButton);
    form->addRow(tr("Path bar pop-up on hover:"), hoverToExpandPathButton);
    form->addRow(tr("New items go into:"), actionTargetButton);
    // A new check box has to be added to this list as well, or it gets no row in the form.
    for (QCheckBox* box : {markCuttingFilesButton, keepHiddenVisibleButton, doubleClickBlankButton,
                           escDeselectButton, soundEffectButton, statusbarWorkspaceButton,
                           statusbarAppButton, showWorkspaceHereButton})
        form->addRow(QString(), new VKLWrappedCheckBox(*box, this));
}

void VKLHabitSettingsView::reload()
{
    showEnterKey();
    m_binder.reload();
}

void VKLHabitSettingsView::showEnterKey()
{
    const qlonglong value = VKLConf::pressEnterKey().value();
    // A stored 0 turns on the first button and 1 the second; a 2 leaves both off.
    enterRenameButton->setChecked(value == 0);
    enterOpenButton->setChecked(value == 1);
}

void VKLHabitSettingsView::onEnterKeyRadioClicked(int value)
{
    VKLConf::pressEnterKey().set(value);
    // Without auto-exclusion a click leaves the other button on, and a click on the active one
    // turns it off. Setting both from the value just stored puts that right: after a click on the
    // second, 1 is stored and the first goes off.
    showEnterKey();
    VKLShellHooks::shared().runCheckUpdateAndRequestReview();
}
