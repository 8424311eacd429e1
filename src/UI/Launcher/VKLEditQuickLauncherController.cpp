/*
 * Edits one quick launcher in a form and hands the result to a delegate. Each time the editor is
 * shown by the program, prepare() rebuilds the application and Service lists and puts the launcher
 * being edited at the head of its own list. The chosen type decides which list fills the command
 * box, and the chosen command in turn fills name, icon, files and arguments. On Confirm the
 * delegate is called and can read the form through makeLauncher(); the editor closes only if the
 * delegate agrees. The icon's path is kept apart from the controls, since the button holds just a
 * picture.
 */
#include "VKLEditQuickLauncherController.h"

#include "Launcher/VKLAppManager.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr int iconSide = 20;

// A missing list and an empty one both give empty text, so the form does not tell them apart.
QString lines(const std::optional<QStringList>& list)
{
    return list.value_or(QStringList()).join(QLatin1Char('\n'));
}

// Turns a field's text back into a list: "a\n\nb\n" gives "a" and "b". A line of spaces is not
// empty and stays.
QStringList nonEmptyLines(const QString& text)
{
    return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// prepare() builds both the application and the Service items from this one list, so an entry not
// marked as shown appears in neither.
std::vector<VKLAppIndexDataPtr> shownApplications()
{
    std::vector<VKLAppIndexDataPtr> apps;
    for (const auto& app : VKLAppManager::shared().appIndexesCache()->apps) {
        if (app->shown)
            apps.push_back(app);
    }
    return apps;
}

// The item at the index, clamped into the list; none for an empty list.
template <class Item>
std::shared_ptr<Item> itemAt(const std::vector<std::shared_ptr<Item>>& items, int index)
{
    // Must come first: size() - 1 is unsigned and would wrap round to a huge upper bound for an
    // empty list.
    if (items.empty())
        return nullptr;
    // With three items, index -1 (nothing selected in the box) gives item 0 and index 7 gives item
    // 2.
    return items[std::clamp<size_t>(size_t(std::max(index, 0)), 0, items.size() - 1)];
}

// Builds a filter in the form the file dialog parses, such as "Images (*.png *.jpg)", from the
// formats the installed image plugins can read.
QString imageFilter()
{
    QStringList patterns;
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        patterns.append(QStringLiteral("*.") + QString::fromLatin1(format));
    return QObject::tr("Images (%1)").arg(patterns.join(QLatin1Char(' ')));
}

} // namespace

VKLEditQuickLauncherController::VKLEditQuickLauncherController(QWidget* parent)
    : VKLViewController(parent)
{
    build();
}

void VKLEditQuickLauncherController::build()
{
    auto* typeList = new QWidget(this);
    auto* typeLayout = new QHBoxLayout(typeList);
    typeLayout->setContentsMargins(0, 0, 0, 0);
    m_typeButtons = new QButtonGroup(this);
    // The position in this array becomes the button's id, which selectedType(), withChosenItems()
    // and makeLauncher() read as 0 for an application and 1 for a Service.
    const QString titles[] = {VKLAppTypes::title(VKLAppType::app),
                              VKLAppTypes::title(VKLAppType::service)};
    for (int id = 0; id < 2; ++id) {
        auto* radio = new QRadioButton(titles[id], typeList);
        m_typeButtons->addButton(radio, id);
        typeLayout->addWidget(radio);
    }
    typeLayout->addStretch();
    // idClicked comes only from the user's clicks. Code that calls setSelectedType() has to call
    // reloadCommands() itself, as prepare() does.
    connect(m_typeButtons, &QButtonGroup::idClicked, this, [this] { reloadCommands(); });

    m_commandButton = new QComboBox(this);
    m_commandButton->setIconSize(QSize(iconSide, iconSide));
    // activated is likewise sent for the user's choice only, so filling the box in
    // reloadCommands() does not overwrite the fields once per added item.
    connect(m_commandButton, &QComboBox::activated, this, [this] { showSelectedCommand(); });

    m_nameTextField = new QLineEdit(this);
    m_iconButton = new QToolButton(this);
    m_iconButton->setIconSize(QSize(32, 32));
    m_iconButton->setFixedSize(44, 44);
    connect(m_iconButton, &QToolButton::clicked, this, [this] { onIconClicked(); });
    auto* refreshIcon = new QToolButton(this);
    refreshIcon->setIcon(QIcon::fromTheme(QStringLiteral("view-refresh")));
    // A theme without this icon would leave the button blank, so a character stands in.
    if (refreshIcon->icon().isNull())
        refreshIcon->setText(QStringLiteral("↺"));
    refreshIcon->setToolTip(tr("Use the command's icon"));
    connect(refreshIcon, &QToolButton::clicked, this, [this] { onRefreshIconClicked(); });
    auto* iconRow = new QHBoxLayout;
    iconRow->addWidget(m_iconButton);
    iconRow->addWidget(refreshIcon);
    iconRow->addStretch();

    m_openFilesTextField = new QPlainTextEdit(this);
    m_argumentsTextField = new QPlainTextEdit(this);
    for (QPlainTextEdit* field : {m_openFilesTextField, m_argumentsTextField}) {
        field->setFixedHeight(72);
        field->installEventFilter(this);
    }

    auto* form = new QFormLayout;
    form->addRow(tr("Type:"), typeList);
    form->addRow(tr("Command:"), m_commandButton);
    form->addRow(tr("Name:"), m_nameTextField);
    form->addRow(tr("Icon:"), iconRow);
    form->addRow(tr("Open files:"), m_openFilesTextField);
    form->addRow(tr("Arguments:"), m_argumentsTextField);

    auto* cancel = new QPushButton(tr("Cancel"), this);
    m_confirmButton = new QPushButton(tr("Confirm"), this);
    m_confirmButton->setDefault(true);
    connect(cancel, &QPushButton::clicked, this, [this] { onCancelClicked(); });
    connect(m_confirmButton, &QPushButton::clicked, this, [this] { onConfirmClicked(); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(m_confirmButton);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    setMinimumWidth(420);
}

QDialog* VKLEditQuickLauncherController::present(QWidget* parent)
{
    auto* dialog = new QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                           Qt::WindowCloseButtonHint);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(tr("Quick Launch"));
    dialog->setWindowModality(Qt::WindowModal);
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    // Makes the dialog the editor's parent: the editor is deleted along with it, and dismiss()
    // finds the dialog through parentWidget().
    layout->addWidget(this);
    // Ties the dialog's size to its content's size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    dialog->open();
    return dialog;
}

int VKLEditQuickLauncherController::selectedType() const
{
    const int id = m_typeButtons->checkedId();
    // checkedId() is -1 while no button is on.
    return id < 0 ? 0 : id;
}

void VKLEditQuickLauncherController::setSelectedType(int type)
{
    // An exclusive group does not let its checked button be switched off directly, so the rule is
    // lifted while the states are set. A type that matches no id leaves both buttons off, and
    // selectedType() then returns 0.
    m_typeButtons->setExclusive(false);
    for (QAbstractButton* button : m_typeButtons->buttons())
        button->setChecked(m_typeButtons->id(button) == type);
    m_typeButtons->setExclusive(true);
}

void VKLEditQuickLauncherController::prepare()
{
    // reloadCommands() below writes these four controls again from the first item. The values set
    // here remain only when the chosen list is empty, where they clear what an earlier showing
    // left behind.
    m_nameTextField->setText(m_app ? m_app->name.value_or(QString()) : QString());
    m_iconButton->setIcon(m_app ? m_app->iconImage() : QIcon());
    m_openFilesTextField->setPlainText(m_app ? lines(m_app->files) : QString());
    m_argumentsTextField->setPlainText(m_app ? lines(m_app->args) : QString());
    // The path that makeLauncher() stores; the icon button cannot give it back.
    m_iconFile = m_app ? m_app->icon : std::nullopt;

    const auto apps = shownApplications();
    // Both lists are made anew on each showing, so the launcher's own entry inserted below does
    // not pile up.
    m_appItems = VKLEditQuickLauncherAppItem::listFor(apps);
    m_serviceItems = VKLEditQuickLauncherServiceItem::listFor(apps);
    if (!m_app) {
        setSelectedType(0);
    } else if (m_app->type == VKLAppType::app) {
        // First place matters: reloadCommands() selects index 0, so the editor opens on the
        // launcher's own entry and not on some indexed application.
        m_appItems.insert(m_appItems.begin(), std::make_shared<VKLEditQuickLauncherAppItem>(m_app));
        setSelectedType(0);
    } else {
        m_serviceItems.insert(m_serviceItems.begin(),
                              std::make_shared<VKLEditQuickLauncherServiceItem>(m_app));
        setSelectedType(1);
    }
    reloadCommands();
}

// The application and the Service lists are alike to the controls: each item has a title, an
// icon, a command and what it opens; only the chosen type's list is shown.
template <class Use> bool VKLEditQuickLauncherController::withChosenItems(Use&& use) const
{
    // The two vectors hold different item types, so callers pass a generic lambda that is compiled
    // once for each.
    switch (selectedType()) {
    case 0:
        use(m_appItems);
        return true;
    case 1:
        use(m_serviceItems);
        return true;
    default:
        return false;
    }
}

void VKLEditQuickLauncherController::reloadCommands()
{
    m_commandButton->clear();
    withChosenItems([this](const auto& items) {
        for (const auto& item : items)
            m_commandButton->addItem(item->icon(), item->title());
    });
    // Nothing to build a launcher from while the chosen list is empty.
    m_confirmButton->setEnabled(m_commandButton->count() > 0);
    // Sets the index without sending activated, hence the direct call to showSelectedCommand()
    // after it.
    m_commandButton->setCurrentIndex(m_commandButton->count() > 0 ? 0 : -1);
    showSelectedCommand();
}

VKLEditQuickLauncherAppItemPtr VKLEditQuickLauncherController::selectedAppItem() const
{
    return itemAt(m_appItems, m_commandButton->currentIndex());
}

VKLEditQuickLauncherServiceItemPtr VKLEditQuickLauncherController::selectedServiceItem() const
{
    return itemAt(m_serviceItems, m_commandButton->currentIndex());
}

void VKLEditQuickLauncherController::showSelectedCommand()
{
    withChosenItems([this](const auto& items) {
        // An empty list yields no item and leaves the fields as they are.
        if (const auto item = itemAt(items, m_commandButton->currentIndex()))
            showEntry(item->title(), item->icon(), item->files(), item->args());
    });
}

void VKLEditQuickLauncherController::showEntry(const QString& title, const QIcon& icon,
                                               const std::optional<QStringList>& files,
                                               const std::optional<QStringList>& args)
{
    m_nameTextField->setText(title);
    m_iconButton->setIcon(icon);
    m_openFilesTextField->setPlainText(lines(files));
    m_argumentsTextField->setPlainText(lines(args));
}

bool VKLEditQuickLauncherController::makeLauncher(VKLQuickLauncher& launcher) const
{
    // Stays unset if the chosen list is empty. The launcher is written only after this is known,
    // so a false result leaves it untouched.
    std::optional<QString> command;
    withChosenItems([&](const auto& items) {
        if (const auto item = itemAt(items, m_commandButton->currentIndex()))
            command = item->command();
    });
    if (!command)
        return false;
    launcher.type = selectedType() == 1 ? VKLAppType::service : VKLAppType::app;
    launcher.cmd = *command;
    launcher.name = m_nameTextField->text();
    // A blank field is stored as an empty list.
    launcher.files = nonEmptyLines(m_openFilesTextField->toPlainText());
    launcher.args = nonEmptyLines(m_argumentsTextField->toPlainText());
    launcher.icon = m_iconFile;
    return true;
}

void VKLEditQuickLauncherController::onIconClicked()
{
    // A window of its own that answers later: nothing waits for it.
    auto* dialog = new QFileDialog(window(), tr("Choose an Icon"), QString(), imageFilter());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setWindowModality(Qt::NonModal);
    // With the editor as context the connection ends when the editor is destroyed, so a late
    // answer cannot reach a deleted object.
    connect(dialog, &QFileDialog::fileSelected, this,
            [this](const QString& path) { iconFileChosen(path); });
    dialog->show();
}

void VKLEditQuickLauncherController::iconFileChosen(const QString& path)
{
    if (path.isEmpty())
        return;
    // Decoding the file is the test: if it fails, both the former path and the former picture
    // stay.
    QImageReader reader(path);
    const QImage image = reader.read();
    if (image.isNull())
        return;
    m_iconFile = path;
    m_iconButton->setIcon(QIcon(QPixmap::fromImage(image)));
}

void VKLEditQuickLauncherController::onRefreshIconClicked()
{
    // Without a path makeLauncher() stores no icon file, and the button goes back to the selected
    // item's icon.
    m_iconFile.reset();
    showSelectedCommand();
}

void VKLEditQuickLauncherController::onCancelClicked()
{
    dismiss(false);
}

void VKLEditQuickLauncherController::onConfirmClicked()
{
    VKLEditQuickLauncherDelegate* delegate = m_delegate.get();
    // Without a delegate, or when it returns false, the editor stays open with the user's input.
    if (delegate && delegate->quickLauncherEditCompleted(*this))
        dismiss(true);
}

void VKLEditQuickLauncherController::dismiss(bool accepted)
{
    // Inside the dialog from present() the answer becomes the dialog's result; an editor placed
    // elsewhere just closes itself.
    if (auto* dialog = qobject_cast<QDialog*>(parentWidget()))
        accepted ? dialog->accept() : dialog->reject();
    else
        close();
}

void VKLEditQuickLauncherController::showEvent(QShowEvent* event)
{
    // Spontaneous show events come from the window system, for instance when a minimized window is
    // restored. Preparing again then would throw away what the user has typed.
    if (!event->spontaneous())
        prepare();
    VKLViewController::showEvent(event);
}

bool VKLEditQuickLauncherController::eventFilter(QObject* watched, QEvent* event)
{
    // Return and Tab add a line in the lists instead of ending the editing.
    if (event->type() == QEvent::KeyPress &&
        (watched == m_openFilesTextField || watched == m_argumentsTextField)) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab) {
            // Replaces any selected text, as typing does. Returning true keeps the key from the
            // field, where Tab would insert a tab character.
            static_cast<QPlainTextEdit*>(watched)->insertPlainText(QStringLiteral("\n"));
            return true;
        }
    }
    return VKLViewController::eventFilter(watched, event);
}
