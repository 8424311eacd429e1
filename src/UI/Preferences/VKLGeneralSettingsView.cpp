/*
 * Builds the form of general preferences and keeps it in step with the stored settings.
 * makeControls() has to run before layOut(), which places the controls it created. Most controls
 * come from m_binder, which gets the setting together with its caption or choices and, for some, a
 * change signal. The folder for new panes is handled here instead: its button opens a chooser,
 * directoryChosen() stores the answer and showDirectory() puts it on the button.
 */
#include "VKLGeneralSettingsView.h"

#include "Model/VKLSpaceViewColumnId.h"
#include "UI/Basic/VKLAppearanceApplier.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QPushButton>
#include <QUrl>

namespace {

VKLSettingsBinder::Items sizes(std::initializer_list<int> points)
{
    VKLSettingsBinder::Items items;
    // Each number serves as both caption and value: 11 gives the caption "11 pt" and the value 11.
    for (int size : points)
        items.append({QObject::tr("%1 pt").arg(size), size});
    return items;
}

VKLSettingsBinder::Items layouts()
{
    VKLSettingsBinder::Items items;
    // Values count from 0 and captions from 1, so value 0 reads "Layout 1" and value 11 reads
    // "Layout 12".
    for (int id = 0; id < 12; ++id)
        items.append({QObject::tr("Layout %1").arg(id + 1), id});
    return items;
}

QList<QPair<QString, QString>> sortColumns()
{
    QList<QPair<QString, QString>> items;
    // The raw value is both the text to translate and the value kept with it, so the value does
    // not depend on the language. The temporary byte array lives until the end of the full
    // expression, long enough for tr() to read its pointer.
    for (VKLSpaceViewColumnId column : kAllSpaceViewColumnIds)
        items.append({QObject::tr(rawValue(column).toUtf8().constData()), rawValue(column)});
    return items;
}

} // namespace

VKLGeneralSettingsView::VKLGeneralSettingsView(QWidget* parent)
    : VKLSettingsView(parent)
    , m_binder(*this)
{
    makeControls();
    layOut();
    connect(&VKLSettingsChanges::shared(), &VKLSettingsChanges::spaceBottomStatusbarVisibleChanged,
            this, &VKLGeneralSettingsView::refreshGeneralBottomStatusbar);
}

void VKLGeneralSettingsView::makeControls()
{
    using S = VKLSettingsChanges;
    // No change signal is passed for this setting; the callback has the appearance applied
    // instead.
    appearanceButton =
        m_binder.choice({{tr("Follow the desktop"), 0}, {tr("Light"), 1}, {tr("Dark"), 2}},
                        VKLConf::appearance(), {}, [] { VKLAppearanceApplier::apply(); });
    textsizeButton = m_binder.floatChoice(sizes({11, 12, 13, 14, 15, 16}),
                                          VKLConf::filenameFontsize(), &S::filenameFontsizeChanged);
    iconPreviewSizeButton =
        m_binder.floatChoice(sizes({16, 32, 48, 64, 128}), VKLConf::showIconThumbMinSize(),
                             &S::showIconThumbMinSizeChanged);
    alwaysPreviewImageVideoFilesButton =
        m_binder.check(tr("Always preview images and videos"), VKLConf::showIconThumbMediaAlways(),
                       &S::showIconThumbMediaAlwaysChanged);
    currentViewBorderButton =
        m_binder.check(tr("Outline the active pane"), VKLConf::currentViewBorderVisible(),
                       &S::currentViewBorderVisibleChanged);
    itemBriefInfoButton = m_binder.check(tr("Show item information"), VKLConf::showItemBriefInfo(),
                                         &S::showItemBriefInfoChanged);
    calculateAllSizeButton = m_binder.check(tr("Calculate all sizes"), VKLConf::calculateAllSizes(),
                                            &S::calculateAllSizesChanged);
    bottomStatusbarButton =
        m_binder.check(tr("Show the status bar"), VKLConf::spaceBottomStatusbarVisible(),
                       &S::spaceBottomStatusbarVisibleChanged);
    columnsViewExtraButton = m_binder.choice(
        {{tr("Nothing"), 0}, {tr("Item information"), 1}, {tr("Calculated size"), 2}},
        VKLConf::columnExtraInfoType(), &S::columnExtraInfoTypeChanged);
    layoutButton = m_binder.choice(layouts(), VKLConf::defaultLayout());
    // These values start at 1, unlike those of the layouts above, which start at 0.
    viewButton = m_binder.choice({{tr("Icons"), 1}, {tr("List"), 2}, {tr("Columns"), 3}},
                                 VKLConf::defaultView(), &S::defaultViewChanged);
    sortButton = m_binder.stringChoice(sortColumns(), VKLConf::defaultSortColumn());
    sortDirectionButton =
        m_binder.directionChoice(tr("Ascending"), tr("Descending"), VKLConf::defaultSortAscend());
    sortFoldersOnTop = m_binder.check(tr("Folders on top"), VKLConf::defaultSortFoldersOntop());
    // The button has no text yet; showDirectory() supplies it, first at reload().
    directoryButton = new QPushButton(this);
    connect(directoryButton, &QPushButton::clicked, this,
            &VKLGeneralSettingsView::onDirectoryPickClicked);
}

void VKLGeneralSettingsView::layOut()
{
    auto* form = new QFormLayout(this);
    form->addRow(tr("Appearance:"), appearanceButton);
    form->addRow(tr("Text size:"), textsizeButton);
    form->addRow(tr("Preview icons from:"), iconPreviewSizeButton);
    // An empty caption creates no label but still puts the control into the field column, so the
    // check boxes line up with the combo boxes.
    form->addRow(QString(), alwaysPreviewImageVideoFilesButton);
    form->addRow(QString(), currentViewBorderButton);
    form->addRow(QString(), itemBriefInfoButton);
    form->addRow(QString(), calculateAllSizeButton);
    form->addRow(QString(), bottomStatusbarButton);
    form->addRow(tr("Column view second line:"), columnsViewExtraButton);
    form->addRow(tr("New workspace layout:"), layoutButton);
    form->addRow(tr("New pane view:"), viewButton);
    form->addRow(tr("Sort by:"), sortButton);
    form->addRow(tr("Sort order:"), sortDirectionButton);
    form->addRow(QString(), sortFoldersOnTop);
    form->addRow(tr("New panes open:"), directoryButton);
}

void VKLGeneralSettingsView::reload()
{
    m_binder.reload();
    // The folder button is not made by the binder, so it needs its own refresh.
    showDirectory();
}

void VKLGeneralSettingsView::refreshGeneralBottomStatusbar()
{
    // The value is read from the settings, not taken from the signal. If the box already shows it,
    // setChecked() does nothing, so a change that began at this box ends here.
    bottomStatusbarButton->setChecked(VKLConf::spaceBottomStatusbarVisible().value());
}

void VKLGeneralSettingsView::showDirectory()
{
    const QString directory = VKLConf::defaultDirectory().value();
    directoryButton->setText(directory);
    // The tool tip repeats the path, which can be read there when the button is too narrow for it.
    directoryButton->setToolTip(directory);
}

void VKLGeneralSettingsView::onDirectoryPickClicked()
{
    auto* dialog = new QFileDialog(window(), tr("Choose"), VKLConf::defaultDirectory().value());
    // open() returns at once and no pointer to the dialog is kept, so the dialog has to delete
    // itself when it closes.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    dialog->setLabelText(QFileDialog::Accept, tr("Choose"));
    // The slot is found by its text at run time: renaming directoryChosen() or changing its
    // parameter would still compile, but the chosen folder would no longer arrive. Cancelling does
    // not call it.
    dialog->open(this, SLOT(directoryChosen(QString)));
}

void VKLGeneralSettingsView::directoryChosen(const QString& path)
{
    // An empty path leaves the stored folder and the button as they are.
    if (path.isEmpty())
        return;
    // Store first, since showDirectory() reads the path back from the settings.
    VKLConf::defaultDirectory().set(path);
    showDirectory();
}
