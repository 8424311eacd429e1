/*
 * Drives the quick launcher settings page against the shared settings store and launcher manager,
 * with alerts and the open panel replaced by recording fakes. The fixture holds one page per case;
 * a case seeds files, settings or launchers, calls reload() and then works the page's own widgets.
 * Results are read back from the widgets, from VKLConf or the settings store, and from the shared
 * VKLQuickLauncherManager. Some cases also record change signals, which tells one save from
 * several. Work that ends later, such as the application scan, the terminal lookup and the closing
 * of the editor, is waited for through the event loop.
 */
#include "UI/Preferences/VKLQuickLauncherSettingsView.h"

#include "Core/VKLConf.h"
#include "Core/VKLTerminalLookup.h"
#include "Launcher/VKLAppManager.h"
#include "Launcher/VKLLauncherChanges.h"
#include "Launcher/VKLQuickLauncherManager.h"
#include "Launcher/VKLQuickLauncherSettingsModel.h"
#include "Platform/XdgFoldersTest.h"
#include "PreferencesTestSupport.h"
#include "Support/Eventually.h"
#include "Support/InstallFake.h"
#include "Support/RecordingAlertPresenter.h"
#include "Support/RecordingOpenPanel.h"
#include "Support/SlowDesktopTerminal.h"
#include "UI/Preferences/VKLPreferencesWindowController.h"
#include "UI/Preferences/VKLQuickLauncherRowDelegate.h"

#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>

namespace {

using tarnix::test::choose;
using tarnix::test::SettingsRecorder;
using S = VKLSettingsChanges;
using Model = VKLQuickLauncherSettingsModel;

// Gives the entries' data in pop-up order. An entry with an empty string and one with no data at
// all both come out as an empty string, so this cannot tell them apart.
QStringList itemData(const QComboBox& box)
{
    QStringList data;
    for (int i = 0; i < box.count(); ++i)
        data.append(box.itemData(i).toString());
    return data;
}

class VKLQuickLauncherSettingsViewTest : public tarnix::test::XdgFoldersTest {
protected:
    // The page is a member and therefore already constructed here, but its setup() is held back
    // until the folders and both fakes are in place.
    void SetUp() override
    {
        XdgFoldersTest::SetUp();
        m_alerts = &tarnix::test::installFake<tarnix::test::RecordingAlertPresenter>();
        m_panel = &tarnix::test::installFake<tarnix::test::RecordingOpenPanel>();
        m_page.setup();
    }
    // One indexed application, so the editor has a command to offer.
    void indexAlpha()
    {
        writeFile(vendorShare() + "/applications/alpha.desktop", application("Alpha"));
        // The spy exists before load() is called, so a scan that ends at once is still counted. A
        // failed ASSERT in a helper leaves the helper but not the calling case.
        QSignalSpy scans(&VKLLauncherChanges::shared(), &VKLLauncherChanges::appIndexUpdated);
        VKLAppManager::shared().load();
        ASSERT_TRUE(QTest::qWaitFor([&] { return scans.count() > 0; }, 10000));
    }
    // Confirms the editor the page shows and waits for it to close.
    void confirmEditor()
    {
        // The QPointer turns null when the editor is destroyed, so the wait below sees its
        // deletion and not just its hiding. An editor must already be open when this is called.
        QPointer<VKLEditQuickLauncherController> editor = m_page.editor();
        ASSERT_TRUE(editor);
        ASSERT_TRUE(editor->isVisible());
        editor->confirmButton()->click();
        EXPECT_TRUE(QTest::qWaitFor([&] { return editor.isNull(); }));
    }
    // Hands out the manager's live list and not a copy, so a reference kept across an add or a
    // remove shows the changed list.
    const std::vector<VKLQuickLauncherPtr>& stored() const
    {
        return VKLQuickLauncherManager::shared().appGroup().apps;
    }

    tarnix::test::RecordingAlertPresenter* m_alerts = nullptr;
    tarnix::test::RecordingOpenPanel* m_panel = nullptr;
    VKLQuickLauncherSettingsView m_page;
};

TEST_F(VKLQuickLauncherSettingsViewTest, PopUpsOfferThePresentProgramsAndStoreTheChoice)
{
    const QString code = home() + "/.local/bin/code";
    writeFile(code);
    VKLConf::editorApp().set(path("bin/mine"));
    // Taken after the editor is stored, so the comparison shows that reload() itself adds no key.
    const QStringList keys = platform::SettingsStore::shared().keys();
    m_page.reload();
    EXPECT_EQ(platform::SettingsStore::shared().keys(), keys);
    const QStringList editors = itemData(*m_page.openInEditorButton);
    EXPECT_EQ(editors.first(), path("bin/mine"));
    // The stored editor leads the list; the program found in the home folder and the entry for
    // none close it, in that order.
    EXPECT_EQ(editors.mid(editors.size() - 2), (QStringList{code, QString()}));
    EXPECT_EQ(m_page.openInEditorButton->currentIndex(), 0);
    EXPECT_EQ(m_page.openInEditorButton->itemText(editors.size() - 1),
              VKLQuickLauncherSettingsView::emptyLabel());
    EXPECT_EVENTUALLY_EQ(m_page.openInTerminalButton->currentData(),
                         QVariant(VKLConf::terminalApp().value()));

    SettingsRecorder posts({&S::terminalAppChanged, &S::editorAppChanged});
    choose(*m_page.openInEditorButton, QString()); // "Close": none, not the label
    // Choosing none writes an empty string to the store, which is not the same as having no key
    // for the editor.
    EXPECT_EQ(platform::SettingsStore::shared().object("settings_editor_app"), QVariant(""));
    choose(*m_page.openInTerminalButton, QString());
    EXPECT_EQ(VKLConf::terminalApp().value(), "");
    m_page.reload();
    EXPECT_EQ(m_page.openInEditorButton->currentText(), VKLQuickLauncherSettingsView::emptyLabel());

    // Picked by hand: first in the pop-up and chosen.
    m_page.openInEditorMoreButton->click();
    ASSERT_EQ(m_alerts->messages.size(), 1u);
    // Plays the user's pick in the open panel; until this call the click has only led to the
    // alert.
    m_panel->answer(QStringList{code});
    EXPECT_EQ(m_page.openInEditorButton->currentIndex(), 0);
    EXPECT_EQ(m_page.openInEditorButton->currentData(), code);
    EXPECT_EQ(VKLConf::editorApp().value(), code);
    // Three choices, three signals in order: editor to none, terminal to none, editor picked by
    // hand. The reload() in between adds nothing, and the set() at the top came before the
    // recorder existed.
    EXPECT_EQ(posts.emitted,
              SettingsRecorder::namesOf(
                  {&S::editorAppChanged, &S::terminalAppChanged, &S::editorAppChanged}));
    m_page.reload(); // listed once again
    EXPECT_EQ(itemData(*m_page.openInEditorButton).count(code), 1);
}

// The page never waits for the desktop to say where its terminal is: it shows the terminal's
// usual place while the desktop's settings program is asked off the main thread, then the
// terminal that program names. A settings tool that answers only when the case lets it stands
// in for GNOME's.
TEST_F(VKLQuickLauncherSettingsViewTest, TheTerminalPopUpShowsTheDesktopsTerminalOnceItIsKnown)
{
    const tarnix::test::SlowDesktopTerminal desktop(path("desktop"));
    ASSERT_EQ(desktop.error(), QString());
    // Were the path known already, the page could show it at once and the interim state below
    // would never be seen.
    ASSERT_FALSE(VKLConf::systemTerminalPathKnown());

    m_page.reload();
    ASSERT_EVENTUALLY(desktop.asked());
    EXPECT_TRUE(VKLTerminalLookup::shared().asking());
    EXPECT_EQ(m_page.openInTerminalButton->currentData(),
              QVariant(VKLConf::builtinTerminalPaths().at(1)));

    desktop.release();
    EXPECT_EVENTUALLY_EQ(m_page.openInTerminalButton->currentData(), QVariant(desktop.terminal()));
    // The answer must not leave the terminal listed twice.
    EXPECT_EQ(itemData(*m_page.openInTerminalButton).count(desktop.terminal()), 1);
}

TEST_F(VKLQuickLauncherSettingsViewTest, LaunchersAreAddedEditedAndRemovedThroughTheEditor)
{
    indexAlpha();
    m_page.reload();
    tarnix::test::SignalRecorder<VKLLauncherChanges> posts(
        VKLLauncherChanges::shared(), {&VKLLauncherChanges::quickLaunchersChanged});
    m_page.addButton->click();
    ASSERT_TRUE(m_page.editor());
    // An editor opened for a new launcher has no launcher behind it; the list gains one when the
    // editor is confirmed.
    EXPECT_FALSE(m_page.editor()->app());
    confirmEditor();
    ASSERT_EQ(stored().size(), 1u);
    // Kept to compare by pointer later: the edit has to change this object, not swap in a new one.
    const VKLQuickLauncherPtr alpha = stored().front();
    EXPECT_EQ(alpha->cmd, vendorShare() + "/applications/alpha.desktop");
    EXPECT_EQ(m_page.model()->index(0).data().toString(), "Alpha");
    EXPECT_EQ(posts.emitted.size(), 1);

    // A double click edits that very launcher in place.
    m_page.appsTableView->setCurrentIndex(m_page.model()->index(0));
    Q_EMIT m_page.appsTableView->doubleClicked(m_page.model()->index(0));
    ASSERT_TRUE(m_page.editor());
    EXPECT_EQ(m_page.editor()->app(), alpha);
    m_page.editor()->nameTextField()->setText("Renamed");
    confirmEditor();
    EXPECT_EQ(stored().front(), alpha);
    EXPECT_EQ(alpha->name, "Renamed");
    EXPECT_EQ(m_page.model()->index(0).data().toString(), "Renamed");
    EXPECT_EQ(posts.emitted.size(), 2);
    // A second manager loads from storage, which proves that the new name was saved and not just
    // changed in memory.
    VKLQuickLauncherManager reader;
    reader.load();
    ASSERT_EQ(reader.appGroup().apps.size(), 1u);
    EXPECT_EQ(reader.appGroup().apps.front()->name, "Renamed");

    // Two more launchers make three rows, and two more saves bring the count from two to four.
    for (int i = 0; i < 2; ++i) {
        m_page.addButton->click();
        confirmEditor();
    }
    EXPECT_EQ(posts.emitted.size(), 4);
    m_page.appsTableView->selectAll();
    m_page.removeButton->click();
    EXPECT_TRUE(stored().empty());
    EXPECT_EQ(m_page.model()->rowCount(), 0);
    EXPECT_EQ(posts.emitted.size(), 5); // three rows, one save
    m_page.onItemClicked();             // no row: nothing to edit
    EXPECT_FALSE(m_page.editor());
}

TEST_F(VKLQuickLauncherSettingsViewTest, RowsGrowWithTheirFilesAndThePageHasItsTab)
{
    // The list is filled directly, past the manager's saving, so the page needs a reload() and the
    // store is still empty at the end of the case.
    auto& apps = VKLQuickLauncherManager::shared().appGroup().apps;
    // Row number and number of files agree: row 0 has none, row 1 one and row 2 two.
    for (int files = 0; files < 3; ++files) {
        auto launcher = std::make_shared<VKLQuickLauncher>();
        launcher->cmd = "tool";
        if (files > 0)
            launcher->files = QStringList(files, "$selections");
        apps.push_back(launcher);
    }
    m_page.reload();
    const QStyleOptionViewItem option;
    VKLQuickLauncherRowDelegate delegate;
    const auto height = [&](int row) {
        return delegate.sizeHint(option, m_page.model()->index(row)).height();
    };
    // Half a line is the margin, so the exact spacing does not matter. With a font 16 pixels high,
    // row 2 must be more than 8 pixels taller than row 1.
    const int line = QFontMetrics(option.font).height() / 2;
    EXPECT_GT(height(2) - height(1), line); // one more line of files
    EXPECT_GT(height(1), height(0));

    VKLPreferencesWindowController::show();
    auto* controller = VKLPreferencesWindowController::instance();
    controller->switchTo("zu_settings_quick_launch");
    // The cast gives null when the tab shows some other page.
    EXPECT_TRUE(dynamic_cast<VKLQuickLauncherSettingsView*>(controller->currentView()));
    EXPECT_EQ(controller->currentView()->width(), VKLPreferencesWindowController::pageWidth);
    EXPECT_TRUE(platform::SettingsStore::shared().keys().isEmpty());
}

} // namespace
