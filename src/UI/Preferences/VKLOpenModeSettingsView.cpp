/*
 * Lets the user choose where folders opened by other programs go, and shows the desktop's folder
 * viewer with the commands that change it. reload() fills the two setting boxes from the
 * configuration at once, while readViewer() fetches the viewer state on a worker and showViewer()
 * puts it in later on the main thread. showViewer() also stores each command as a property of its
 * label; clickableBoxClicked() reads it from there, copies it and offers to open a terminal.
 */
#include "VKLOpenModeSettingsView.h"

#include "App/VKLShellHooks.h"
#include "App/VKLShellSettings.h"
#include "Core/Opening.h"
#include "Core/VKLConf.h"
#include "Core/VKLDataCenter.h"
#include "Core/VKLTerminalLookup.h"
#include "Platform/Desktop/AlertPresenter.h"
#include "Platform/Desktop/Clipboard.h"
#include "Platform/Runtime/MainThread.h"
#include "Platform/Runtime/SharedInstance.h"
#include "Platform/Runtime/StandardLocations.h"
#include "Platform/Runtime/WorkerPool.h"

#include <QComboBox>
#include <QFormLayout>
#include <QIcon>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Item data, not the title, tells the New Workspace entry from the real ones, so a workspace that
// happens to be named "New Workspace" is still stored by its name.
constexpr int workspaceTag = 0;
constexpr int newWorkspaceTag = 1;

// Reading the folder viewer, one reading at a time.
platform::WorkerPool& viewerReading()
{
    static platform::SharedInstance<platform::WorkerPool> instance;
    return instance.get(
        [] { return std::make_unique<platform::WorkerPool>(QStringLiteral("tarnix.viewer"), 1); });
}

} // namespace

VKLOpenModeSettingsView::VKLOpenModeSettingsView(QWidget* parent)
    : VKLSettingsView(parent)
{
    openToButton = new QComboBox(this);
    fileViewerButton = new QComboBox(this);
    // For display only: showViewer() fills it with a single item, the current viewer.
    fileViewerButton->setEnabled(false);
    folderDisplayButton = new QComboBox(this);
    folderDisplayButton->addItem(tr("As the pane's folder"), 0);
    folderDisplayButton->addItem(tr("Selected in its folder"), 1);
    setupCommandBox = commandBox(m_setupCommand);
    restoreCommandBox = commandBox(m_restoreCommand);
    helpButton = new QPushButton(tr("Help…"), this);
    // activated is emitted for the user's choices only, so the setCurrentIndex() calls made during
    // reload() do not write the settings back.
    connect(openToButton, &QComboBox::activated, this, &VKLOpenModeSettingsView::storeOpenTo);
    connect(folderDisplayButton, &QComboBox::activated, this, [this](int index) {
        if (index >= 0)
            VKLConf::openFolderDisplayMode().set(folderDisplayButton->itemData(index).toLongLong());
    });
    connect(helpButton, &QPushButton::clicked, this,
            [] { VKLShellHooks::shared().runShowFeedbackWindow(); });

    auto* form = new QFormLayout(this);
    form->addRow(tr("Open folders in:"), openToButton);
    form->addRow(tr("Show an opened folder:"), folderDisplayButton);
    form->addRow(tr("Default folder viewer:"), fileViewerButton);
    form->addRow(new QLabel(tr("Make Tarnix the folder viewer (click to copy):"), this));
    form->addRow(setupCommandBox);
    form->addRow(new QLabel(tr("Give the role back (click to copy):"), this));
    form->addRow(restoreCommandBox);
    form->addRow(QString(), helpButton);
}

// Builds a framed box around a word-wrapped label and hands the label back through the reference,
// so the caller's member points at it. The box reports its clicks to this page as its delegate.
VKLClickableBox* VKLOpenModeSettingsView::commandBox(QLabel*& label)
{
    auto* box = new VKLClickableBox(this);
    box->setFrameShape(QFrame::StyledPanel);
    box->setCursor(Qt::PointingHandCursor);
    box->setDelegate(this);
    label = new QLabel(box);
    label->setWordWrap(true);
    // Mouse events pass through the label to the box beneath, which handles the click.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(label);
    return box;
}

void VKLOpenModeSettingsView::reload()
{
    helpButton->setVisible(VKLShellSettings::hasFeedbackChannel());
    reloadOpenToButton();
    // A stored value that matches neither item makes findData() return -1, which leaves the box
    // with nothing selected.
    folderDisplayButton->setCurrentIndex(
        folderDisplayButton->findData(VKLConf::openFolderDisplayMode().value()));
    readViewer();
}

void VKLOpenModeSettingsView::reloadOpenToButton()
{
    openToButton->clear();
    m_names = VKLDataCenter::shared().spaceNames();
    // The names go in first and in order, so an entry's index in the box equals its index in
    // m_names; the indexOf() calls below depend on it. With two workspaces they take 0 and 1, the
    // separator 2 and New Workspace 3.
    for (const QString& name : m_names)
        openToButton->addItem(name, workspaceTag);
    openToButton->insertSeparator(openToButton->count());
    openToButton->addItem(tr("New Workspace"), newWorkspaceTag);
    // An empty value means New Workspace, as storeOpenTo() writes it. A name that is no longer in
    // the list shows the default workspace instead, without changing the stored setting.
    const QString stored = VKLConf::openToWorkspace().value();
    if (stored.isEmpty())
        openToButton->setCurrentIndex(openToButton->findData(newWorkspaceTag));
    else if (m_names.contains(stored))
        openToButton->setCurrentIndex(static_cast<int>(m_names.indexOf(stored)));
    else
        openToButton->setCurrentIndex(
            static_cast<int>(m_names.indexOf(VKLConf::defaultSpaceName())));
}

void VKLOpenModeSettingsView::storeOpenTo(int index)
{
    if (index < 0)
        return;
    if (openToButton->itemData(index).toInt() == newWorkspaceTag)
        VKLConf::openToWorkspace().set(QString());
    else
        VKLConf::openToWorkspace().set(openToButton->itemText(index));
}

void VKLOpenModeSettingsView::readViewer()
{
    // Reading the viewer takes every installed desktop entry: a worker does it, and only the
    // latest reading is shown.
    const int generation = ++m_viewerGeneration;
    QPointer<VKLOpenModeSettingsView> self(this);
    // The reader is copied into the job, so the worker does not use the page, which may be
    // destroyed meanwhile. `self` is dereferenced only back on the main thread.
    viewerReading().run([self, reader = viewerReader, generation] {
        const VKLFolderViewerState state = reader();
        platform::runOnMainThread([self, state, generation] {
            if (self && generation == self->m_viewerGeneration)
                self->showViewer(state);
        });
    });
}

void VKLOpenModeSettingsView::showViewer(const VKLFolderViewerState& state)
{
    fileViewerButton->clear();
    // A leading slash marks an image path; other values are looked up as theme icon names.
    const QIcon icon = state.viewerIcon.startsWith(QLatin1Char('/'))
                           ? QIcon(state.viewerIcon)
                           : QIcon::fromTheme(state.viewerIcon);
    fileViewerButton->addItem(icon, state.viewerName);
    m_setupCommand->setText(state.setupCommand);
    m_restoreCommand->setText(state.restoreCommand.isEmpty()
                                  ? tr("No other folder viewer is installed.")
                                  : state.restoreCommand);
    // The property keeps the bare command even when the label shows the message instead, so a
    // click on that message copies nothing.
    m_restoreCommand->setProperty("command", state.restoreCommand);
    m_setupCommand->setProperty("command", state.setupCommand);
    Q_EMIT viewerShown();
}

void VKLOpenModeSettingsView::clickableBoxClicked(VKLClickableBox& box)
{
    QLabel* label = &box == setupCommandBox     ? m_setupCommand
                    : &box == restoreCommandBox ? m_restoreCommand
                                                : nullptr;
    // Before the first showViewer() the property is not set and reads as an empty string, so an
    // early click does nothing.
    const QString command = label ? label->property("command").toString() : QString();
    if (command.isEmpty())
        return;
    platform::Clipboard::general().writeText(command);
    showCommandCopiedAlert();
}

void VKLOpenModeSettingsView::showCommandCopiedAlert()
{
    platform::AlertQuestion question;
    question.style = platform::AlertStyle::Informational;
    question.text =
        tr("Command copied! Please open and paste to the Terminal, press Enter to complete.");
    question.acceptTitle = tr("Open Terminal");
    question.rejectTitle = tr("Cancel");
    // The answer comes through a callback, by which time the page may be gone. The window is
    // closed only if the page still exists, but the terminal is opened either way.
    platform::AlertPresenter::shared().ask(question, [self = QPointer(this)](bool accepted) {
        if (!accepted)
            return;
        if (self)
            self->window()->close();
        // Waits for the next turn of the event loop, so the terminal is looked up after this
        // callback has returned.
        QTimer::singleShot(0, [] {
            VKLTerminalLookup::shared().openTerminalWhenKnown({platform::realHomeDirectory()});
        });
    });
}
