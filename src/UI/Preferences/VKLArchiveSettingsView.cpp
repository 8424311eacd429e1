/*
 * Shows the archive settings in a form and writes each change to VKLConf as soon as the user makes
 * it. The constructor builds the controls without values; reload() fills them from the stored
 * settings and has to run before they mean anything. The method and after-archiving boxes carry
 * the stored number as item data, while the save location works by item position, with its third
 * item doubling as the folder chooser and the display of the chosen folder.
 */
#include "VKLArchiveSettingsView.h"

#include "Core/VKLConf.h"
#include "Tools/VKLFileArchiveFilter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFormLayout>
#include <QPointer>
#include <QSet>
#include <QUrl>

namespace {

// Positions in the save location box: the separator inserted at 1 counts as an item, which puts
// the chooser at 2. Adding or moving items there means changing these too.
constexpr int kNoFolderIndex = 0;
constexpr int kFolderIndex = 2;

QString tr(const char* text)
{
    return QCoreApplication::translate("VKLArchiveSettings", text);
}

QString chooseTitle()
{
    return tr("Choose") + QStringLiteral("...");
}

// Selects the item tagged `tag`; a tag no item has selects nothing.
void selectTag(QComboBox* box, qlonglong tag)
{
    // findData returns -1 for an unknown tag, and setCurrentIndex(-1) clears the selection, so an
    // unexpected stored number isn't shown as one of the choices.
    box->setCurrentIndex(box->findData(tag));
}

} // namespace

VKLArchiveSettingsView::VKLArchiveSettingsView(QWidget* parent)
    : VKLSettingsView(parent)
{
    auto* form = new QFormLayout(this);
    m_saveLocation = new QComboBox(this);
    m_saveLocation->addItem(tr("Beside the items"));
    m_saveLocation->insertSeparator(1);
    m_saveLocation->addItem(chooseTitle());
    form->addRow(tr("Save archives:"), m_saveLocation);

    m_method = new QComboBox(this);
    m_method->addItem(tr("Store files uncompressed"), 0);
    m_method->addItem(tr("Compress files (deflate)"), 1);
    form->addRow(tr("Method:"), m_method);

    m_after = new QComboBox(this);
    m_after->addItem(tr("Keep the items"), 0);
    m_after->addItem(tr("Move the items to the Trash"), 1);
    m_after->addItem(tr("Delete the items"), 2);
    form->addRow(tr("After archiving:"), m_after);

    m_ignoreTemp =
        new QCheckBox(tr("Leave out the system's temporary files (.DS_Store, __MACOSX)"), this);
    form->addRow(QString(), m_ignoreTemp);

    // Only the user's own changes store a setting, never reload() filling the controls.
    connect(m_saveLocation, &QComboBox::activated, this,
            &VKLArchiveSettingsView::onSaveLocationClicked);
    connect(m_method, &QComboBox::activated, this, [this] { onCompressMethodClicked(); });
    connect(m_after, &QComboBox::activated, this, [this] { onAfterArchivingClicked(); });
    connect(m_ignoreTemp, &QCheckBox::clicked, this,
            &VKLArchiveSettingsView::onIgnoreTemporaryFiles);
}

void VKLArchiveSettingsView::reload()
{
    const QString folder = VKLConf::fileArchiveDestinationFolder().value();
    if (folder.isEmpty()) {
        showNoFolder();
    } else {
        // The chooser item takes the folder's path as its text, so the closed box shows where
        // archives go.
        m_saveLocation->setItemText(kFolderIndex, folder);
        m_saveLocation->setCurrentIndex(kFolderIndex);
    }
    // A stored number is looked up by item data, not position, so items can be reordered without
    // changing what is stored.
    selectTag(m_method, VKLConf::fileArchiveMethod().value());
    selectTag(m_after, VKLConf::fileArchiveAfterArchivingOperation().value());
    m_ignoreTemp->setChecked(
        VKLConf::compressFilter().value().contains(qlonglong(VKLFileArchiveFilter::macos)));
}

void VKLArchiveSettingsView::showNoFolder()
{
    // Puts the chooser's caption back as well, so no earlier folder path stays in the list. Only
    // the control changes here; storing is left to the caller.
    m_saveLocation->setItemText(kFolderIndex, chooseTitle());
    m_saveLocation->setCurrentIndex(kNoFolderIndex);
}

void VKLArchiveSettingsView::onSaveLocationClicked(int index)
{
    if (index == kNoFolderIndex) {
        // An empty string stands for no folder, which is how reload() reads it.
        VKLConf::fileArchiveDestinationFolder().set(QString());
        showNoFolder();
        return;
    }
    // The dialog doesn't block, so the answer comes after this method has returned and the
    // settings view may be gone by then; the weak pointer covers that.
    const QPointer<VKLArchiveSettingsView> self(this);
    chooseFolder([self](std::optional<QString> folder) {
        if (!self)
            return;
        // The pop-up never rests on the third item while it reads "Choose...".
        if (!folder || folder->isEmpty())
            return self->showNoFolder();
        VKLConf::fileArchiveDestinationFolder().set(*folder);
        self->m_saveLocation->setItemText(kFolderIndex, *folder);
        self->m_saveLocation->setCurrentIndex(kFolderIndex);
    });
}

// Returns at once and calls `chosen` when the dialog finishes: with the folder if one was
// accepted, with nullopt if the dialog was cancelled or nothing was selected.
void VKLArchiveSettingsView::chooseFolder(std::function<void(std::optional<QString>)> chosen)
{
    auto* dialog = new QFileDialog(window());
    // The dialog is a child of the window, so without this each use would leave a closed dialog
    // behind until the window goes.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    dialog->setLabelText(QFileDialog::Accept, tr("Choose"));
    dialog->setWindowModality(Qt::WindowModal);
    auto answer = std::make_shared<std::function<void(std::optional<QString>)>>(std::move(chosen));
    // finished is emitted for accepting as well as rejecting, so the caller hears of both. The
    // selection is read here, while the dialog still exists.
    connect(dialog, &QFileDialog::finished, dialog, [dialog, answer](int result) {
        const QStringList files = dialog->selectedFiles();
        (*answer)(result == QDialog::Accepted && !files.isEmpty() ? std::optional(files.front())
                                                                  : std::nullopt);
    });
    dialog->open();
}

void VKLArchiveSettingsView::onCompressMethodClicked()
{
    const qlonglong tag = m_method->currentData().toLongLong();
    // Only the tags given to the items in the constructor are stored; any other number leaves the
    // setting as it was.
    if (tag == 0 || tag == 1)
        VKLConf::fileArchiveMethod().set(tag);
}

void VKLArchiveSettingsView::onAfterArchivingClicked()
{
    const qlonglong tag = m_after->currentData().toLongLong();
    if (tag >= 0 && tag <= 2)
        VKLConf::fileArchiveAfterArchivingOperation().set(tag);
}

void VKLArchiveSettingsView::onIgnoreTemporaryFiles(bool on)
{
    // The setting is a list that may hold other filters, so it is read afresh and only the macos
    // value is added or removed. Going through a set keeps that value from being entered twice,
    // but the order of the stored list isn't preserved.
    const QList<qlonglong> stored = VKLConf::compressFilter().value();
    QSet<qlonglong> values(stored.begin(), stored.end());
    if (on)
        values.insert(qlonglong(VKLFileArchiveFilter::macos));
    else
        values.remove(qlonglong(VKLFileArchiveFilter::macos));
    VKLConf::compressFilter().set(QList<qlonglong>(values.begin(), values.end()));
}
