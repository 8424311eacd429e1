/*
 * Builds a settings page with two program pop-ups and a table of launchers. The constructor makes
 * the controls and places them, setup() adds dragging and the double click, and reload() fills the
 * table and the pop-ups from what is stored. A pop-up item carries its stored value as item data,
 * so a user's pick goes straight to the setting, while filling a pop-up from code stores nothing.
 * Adding and editing share one editor, which reports back through quickLauncherEditCompleted(); an
 * editor holding no launcher means a new one is being added.
 */
#include "VKLQuickLauncherSettingsView.h"

#include "Core/AppIcons.h"
#include "Core/VKLConf.h"
#include "Core/VKLTerminalLookup.h"
#include "Launcher/VKLQuickLauncherSettingsModel.h"
#include "VKLQuickLauncherRowDelegate.h"

#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int popUpIconSide = 16;

} // namespace

VKLQuickLauncherSettingsView::VKLQuickLauncherSettingsView(QWidget* parent)
    : VKLSettingsView(parent)
    , m_model(new VKLQuickLauncherSettingsModel(this))
{
    // The controls come first: layOut() places the widgets that makeControls() creates, and their
    // pointers are null until then.
    makeControls();
    layOut();
}

QString VKLQuickLauncherSettingsView::emptyLabel()
{
    return tr("Close");
}

// The handler keeps a reference to the setting, so the argument has to live as long as the page,
// as the two member settings do, and must not be a temporary.
QComboBox* VKLQuickLauncherSettingsView::appPopUp(const VKLExternalAppSetting& setting)
{
    auto* box = new QComboBox(this);
    box->setIconSize(QSize(popUpIconSide, popUpIconSide));
    // The width follows 24 characters and the icon instead of the longest item, so a long path
    // does not widen the page.
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(24);
    connect(box, &QComboBox::activated, this,
            [box, &setting] { setting.set(box->currentData().toString()); });
    return box;
}

QPushButton* VKLQuickLauncherSettingsView::moreButton(QComboBox& box,
                                                      const VKLExternalAppSetting& setting)
{
    auto* button = new QPushButton(tr("More…"), this);
    connect(button, &QPushButton::clicked, this, [&box, &setting] {
        // The choice arrives through a callback, by which time the pop-up may have been deleted
        // with the page; the QPointer then reads null and the result is dropped.
        setting.chooseByHand([box = QPointer(&box)](const QString& path) {
            if (!box)
                return;
            insertAppItem(*box, path, 0);
            box->setCurrentIndex(0);
        });
    });
    return button;
}

void VKLQuickLauncherSettingsView::makeTypeable(QComboBox& box,
                                                const VKLExternalAppSetting& setting)
{
    box.setEditable(true);
    // Typed text must not become an item of its own, since such an item would lack the data the
    // activated handler stores.
    box.setInsertPolicy(QComboBox::NoInsert);
    box.lineEdit()->setPlaceholderText(tr("A terminal program, such as kitty"));
    connect(box.lineEdit(), &QLineEdit::editingFinished, this, [&box, &setting] {
        const QString typed = box.lineEdit()->text().trimmed();
        // Text equal to an item's label stands for that item's data: typing the label "Close"
        // stores the empty string, not the word. Text that matches no item, such as "kitty" when
        // it is not listed, is stored as typed, without surrounding spaces.
        const int listed = box.findText(typed);
        const QString value = listed >= 0 ? box.itemData(listed).toString() : typed;
        // Leaving the field ends editing even when nothing was typed, so an unchanged value is not
        // stored again.
        if (value != setting.value())
            setting.set(value);
    });
}

void VKLQuickLauncherSettingsView::makeControls()
{
    openInTerminalButton = appPopUp(m_terminalApp);
    makeTypeable(*openInTerminalButton, m_terminalApp);
    openInEditorButton = appPopUp(m_editorApp);
    // These buttons keep references to the pop-ups, which therefore have to exist already.
    openInTerminalMoreButton = moreButton(*openInTerminalButton, m_terminalApp);
    openInEditorMoreButton = moreButton(*openInEditorButton, m_editorApp);

    appsTableView = new QListView(this);
    appsTableView->setModel(m_model);
    appsTableView->setItemDelegate(new VKLQuickLauncherRowDelegate(appsTableView));
    appsTableView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // With in-place editing off, a double click is free to open the launcher editor.
    appsTableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    appsTableView->setAlternatingRowColors(true);
    appsTableView->setMinimumHeight(300);

    addButton = new QPushButton(QStringLiteral("+"), this);
    removeButton = new QPushButton(QStringLiteral("−"), this);
    addButton->setToolTip(tr("Add a quick launcher"));
    removeButton->setToolTip(tr("Remove the selected quick launchers"));
    connect(addButton, &QPushButton::clicked, this, &VKLQuickLauncherSettingsView::onAddClicked);
    connect(removeButton, &QPushButton::clicked, this,
            &VKLQuickLauncherSettingsView::onRemoveClicked);
}

void VKLQuickLauncherSettingsView::layOut()
{
    auto* apps = new QFormLayout;
    const auto row = [](QComboBox* box, QPushButton* more) {
        auto* line = new QHBoxLayout;
        line->addWidget(box, 1);
        line->addWidget(more);
        return line;
    };
    apps->addRow(tr("Open in Terminal:"), row(openInTerminalButton, openInTerminalMoreButton));
    apps->addRow(tr("Open in Editor:"), row(openInEditorButton, openInEditorMoreButton));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(addButton);
    buttons->addWidget(removeButton);
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(apps);
    layout->addSpacing(8);
    layout->addWidget(new QLabel(tr("Quick Launchers:"), this));
    layout->addWidget(appsTableView);
    layout->addLayout(buttons);
}

// Call it once: a second call would connect the double click again, and one double click would
// open two editors.
void VKLQuickLauncherSettingsView::setup()
{
    appsTableView->setDragEnabled(true);
    appsTableView->setAcceptDrops(true);
    appsTableView->setDropIndicatorShown(true);
    appsTableView->setDragDropMode(QAbstractItemView::DragDrop);
    appsTableView->setDefaultDropAction(Qt::MoveAction);
    connect(appsTableView, &QListView::doubleClicked, this,
            &VKLQuickLauncherSettingsView::onItemClicked);
}

void VKLQuickLauncherSettingsView::reload()
{
    // The desktop's terminal is shown once looked up, off the main thread.
    if (!VKLConf::terminalApp().knownValue()) {
        VKLTerminalLookup& lookup = VKLTerminalLookup::shared();
        // Connected before the lookup starts, so an early answer is not missed. The connection
        // ends after one signal, so repeated reloads leave none behind once the answer has come.
        connect(
            &lookup, &VKLTerminalLookup::terminalKnown, this,
            [this] { fillAppPopUp(*openInTerminalButton, m_terminalApp); },
            Qt::SingleShotConnection);
        lookup.start();
    }
    m_model->reload();
    fillAppPopUp(*openInTerminalButton, m_terminalApp);
    fillAppPopUp(*openInEditorButton, m_editorApp);
}

// The data is the path itself, also when it is empty; only the label differs then, and no icon is
// looked up.
void VKLQuickLauncherSettingsView::insertAppItem(QComboBox& box, const QString& path, int position)
{
    const QIcon icon = path.isEmpty() ? QIcon() : appIcon(path);
    box.insertItem(position, icon, path.isEmpty() ? emptyLabel() : path, path);
}

void VKLQuickLauncherSettingsView::fillAppPopUp(QComboBox& box,
                                                const VKLExternalAppSetting& setting)
{
    box.clear();
    const QStringList choices = setting.choices();
    for (const QString& path : choices)
        insertAppItem(box, path, box.count());
    // A value absent from choices() gives index -1, which leaves the pop-up with nothing selected.
    box.setCurrentIndex(box.findData(setting.value()));
}

void VKLQuickLauncherSettingsView::onAddClicked()
{
    presentEditor(nullptr);
}

void VKLQuickLauncherSettingsView::onItemClicked()
{
    // Without a current row the row number is -1. The null check matters because presentEditor()
    // takes a null launcher as a request for a new one.
    if (const VKLQuickLauncherPtr app = m_model->launcherAt(appsTableView->currentIndex().row()))
        presentEditor(app);
}

void VKLQuickLauncherSettingsView::presentEditor(VKLQuickLauncherPtr app)
{
    auto* editor = new VKLEditQuickLauncherController;
    // The delegate and the launcher are set before the editor is presented, so it has both once
    // the user can confirm. m_editor only watches the editor and turns null when it is deleted.
    editor->setDelegate(this);
    editor->setApp(std::move(app));
    m_editor = editor;
    editor->present(window());
}

// An existing launcher is changed in place, through the pointer the editor was given, and the
// model is told afterwards; a new one reaches the model only once it is filled in. When
// makeLauncher() returns false the model is not called, yet the result is still true.
bool VKLQuickLauncherSettingsView::quickLauncherEditCompleted(
    VKLEditQuickLauncherController& editor)
{
    if (const VKLQuickLauncherPtr& app = editor.app()) {
        if (editor.makeLauncher(*app))
            m_model->launcherEdited(app);
        return true;
    }
    auto launcher = std::make_shared<VKLQuickLauncher>();
    if (editor.makeLauncher(*launcher))
        m_model->addLauncher(std::move(launcher));
    return true;
}

void VKLQuickLauncherSettingsView::onRemoveClicked()
{
    // The rows are collected first and passed in one call, because removing them one at a time
    // would shift the rows below. They come in selection order, not sorted.
    QList<int> rows;
    for (const QModelIndex& index : appsTableView->selectionModel()->selectedIndexes())
        rows.append(index.row());
    m_model->removeLaunchers(rows);
}
