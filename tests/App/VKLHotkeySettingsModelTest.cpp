/*
 * Drives the hotkey settings model as the settings page would and checks the effects in the model,
 * the hotkey manager and the workspace's file. The fixture starts the shared data center against a
 * recording monitor, saves one workspace named Work and loads the model with that name. Tests find
 * a row by group and name, pass a recorded hotkey to recordingEnded, then read the texts and the
 * conflict flag back through the same index. The manager and data center are shared objects, while
 * the model belongs to each test. Command shows as Ctrl and Control as Meta in these texts.
 */
#include "App/VKLHotkeySettingsModel.h"

#include "App/VKLHotkeyManager.h"
#include "Core/VKLDataCenter.h"
#include "Platform/Runtime/KeyEvent.h"
#include "Support/InstallFake.h"
#include "Support/RecordingShortcutMonitor.h"
#include "Support/TarnixTest.h"

#include <QAbstractItemModelTester>

namespace {

using A = VKLActionType;
using platform::ModifierFlag::Command;
using platform::ModifierFlag::Control;
using platform::ModifierFlag::Option;
using platform::ModifierFlag::Shift;

class VKLHotkeySettingsModelTest : public tarnix::test::TarnixTest {
protected:
    void SetUp() override
    {
        TarnixTest::SetUp();
        tarnix::test::installFake<tarnix::test::RecordingShortcutMonitor>();
        VKLDataCenter::shared().start();
        // The workspace has to be saved before its hotkey can be stored in its file. A fatal
        // failure here keeps the test body from running.
        ASSERT_TRUE(VKLDataCenter::shared().saveSpaceData({}, "Work"));
        m_model.reload({"Work"});
    }
    // The hotkey the workspace's shortcut grabs; none without one.
    static std::optional<VKLHotkey> grabbed(const QString& workspace)
    {
        return VKLHotkeyManager::shared().workspaceHotkey(workspace);
    }
    // The hotkey text stored in the workspace's file.
    static std::optional<QString> record(const QString& workspace)
    {
        // Reads the file afresh, so a hotkey held just in memory would not pass. A file that fails
        // to load and a file without a hotkey both give nullopt.
        const auto data =
            VKLDataCenter::loadSpaceData(VKLDataCenter::shared().spacePath(workspace));
        return data ? data->hotkey : std::nullopt;
    }
    QModelIndex row(const QString& group, const QString& name)
    {
        // Walks the two-level tree of groups and their rows. The name is compared in column 0, but
        // the index returned is in the hotkey column, so data() on it gives the hotkey's text. A
        // missing row fails the test and gives an invalid index. The index is not persistent:
        // tests hold it across recordingEnded, revert and restoreAll, but fetch a new one after
        // reload.
        for (int g = 0; g < m_model.rowCount(); ++g) {
            const QModelIndex parent = m_model.index(g, 0);
            if (parent.data().toString() != group)
                continue;
            for (int r = 0; r < m_model.rowCount(parent); ++r) {
                if (m_model.index(r, 0, parent).data().toString() == name)
                    return m_model.index(r, VKLHotkeySettingsModel::HotkeyColumn, parent);
            }
        }
        ADD_FAILURE() << "no row " << name.toStdString();
        return {};
    }
    // The title is dereferenced unchecked, so the action must have one.
    static QString title(A action) { return *VKLAction::title(action); }
    bool conflicting(const QModelIndex& index) const
    {
        return index.data(VKLHotkeySettingsModel::ConflictRole).toBool();
    }
    QString revert(const QModelIndex& index) const
    {
        // Reads the text of the revert column in the same row and changes nothing; m_model.revert
        // does the reverting.
        return index.siblingAtColumn(VKLHotkeySettingsModel::RevertColumn).data().toString();
    }

    VKLHotkeySettingsModel m_model;
};

// Any key the desktop leaves free may be recorded; a key that types a character needs Ctrl or
// Alt, and Super (the desktop's) is never taken.
TEST_F(VKLHotkeySettingsModelTest, AnyFreeKeyMayBeRecorded)
{
    const struct {
        const char* key;
        quint64 modifier;
        bool allowed;
    } cases[] = {
        {"K", Command, true},
        {"K", Command | Shift, true},
        {"K", Option, true},
        {"K", Option | Shift, true},
        {"K", Shift, false},
        {"K", 0, false},
        {"K", Control, false},
        {"K", Control | Option, false},
        {"⌦", 0, true},
        {"⌫", Option, true},
        {"⌫", 0, true},
        {"F5", 0, true},
        {"F5", Shift, true},
        {"←", Option, true},
        {"⌦", Option | Command, false},
        {"⇥", Option, false},
        {"T", Option | Command, false},
    };
    // Command and Option let K through, with or without Shift, while Shift alone still types a
    // character. Delete and F5 type none and pass bare. Option with ⇥, and Option with Command on
    // T or ⌦, are refused although each has a modifier that would do for K.
    for (const auto& c : cases) {
        VKLHotkey hotkey;
        hotkey.key = QString::fromUtf8(c.key);
        hotkey.modifier = c.modifier;
        EXPECT_EQ(VKLHotkeySettingsModel::mayRecord(hotkey), c.allowed)
            << c.key << " " << c.modifier;
    }
}

TEST_F(VKLHotkeySettingsModelTest, GroupsWithWorkspacesFirst)
{
    // The tester follows the model's signals, so it has to live through the reload below to check
    // that too.
    QAbstractItemModelTester tester(&m_model);
    ASSERT_EQ(m_model.rowCount(), 8);
    const QModelIndex workspace = m_model.index(0, 0);
    ASSERT_EQ(m_model.rowCount(workspace), 5);
    EXPECT_EQ(m_model.index(0, 0, workspace).data(), "Work");
    EXPECT_EQ(m_model.index(6, 0).data(), "Sort By");
    EXPECT_EQ(m_model.index(0, 0, m_model.index(6, 0)).data(), "Name");
    // Without workspaces four rows stay in the group: they are fixed, and Work was the fifth,
    // placed ahead of them.
    m_model.reload({});
    EXPECT_EQ(m_model.rowCount(m_model.index(0, 0)), 4);
}

TEST_F(VKLHotkeySettingsModelTest, ConflictsAreMarkedNotRefused)
{
    const QModelIndex cut = row("Edit Menu", title(A::Cut));
    const QModelIndex copy = row("Edit Menu", title(A::Copy));
    // cmd+x is Cut's default, so Copy now holds a key that Cut has without the user having chosen
    // it.
    m_model.recordingEnded(copy, VKLHotkey("cmd+x"));
    EXPECT_EQ(VKLHotkeyManager::shared().hotkey(A::Copy), VKLHotkey("cmd+x"));
    // Cut's default gives way while Copy holds its key: one holder, no conflict, and Cut's row
    // says who has its key.
    EXPECT_EQ(cut.data().toString(), "Taken by Copy");
    EXPECT_FALSE(conflicting(cut));
    EXPECT_FALSE(conflicting(copy));
    // Two of the user's own hotkeys on one key are marked.
    m_model.recordingEnded(cut, VKLHotkey("cmd+x"));
    // The same key as before, but now recorded for Cut as well, so neither side gives way and both
    // rows carry the mark.
    EXPECT_TRUE(conflicting(cut));
    EXPECT_TRUE(conflicting(copy));

    // A workspace takes part as well.
    const QModelIndex work = row("Workspace", "Work");
    const QModelIndex search = row("Others", title(A::Search));
    m_model.recordingEnded(search, VKLHotkey("ctrl+cmd+9"));
    m_model.recordingEnded(work, VKLHotkey("ctrl+cmd+9"));
    EXPECT_TRUE(conflicting(work));
    EXPECT_TRUE(conflicting(search));
    EXPECT_EQ(grabbed("Work"), VKLHotkey("ctrl+cmd+9"));
    // The file keeps the symbol form, not the Meta+Ctrl text the row displays.
    EXPECT_EQ(record("Work"), "⌃⌘9");
}

TEST_F(VKLHotkeySettingsModelTest, ClearingHidesTheDefaultUntilReverted)
{
    const QModelIndex cut = row("Edit Menu", title(A::Cut));
    EXPECT_EQ(revert(cut), "");
    // Recording nullopt stores "no hotkey", which differs from having no entry: the row goes blank
    // rather than falling back to Ctrl+X. The revert column then names the default to go back to,
    // and is empty while the default is in force.
    m_model.recordingEnded(cut, std::nullopt);
    EXPECT_EQ(cut.data().toString(), "");
    EXPECT_FALSE(conflicting(cut));
    EXPECT_EQ(revert(cut), "Ctrl+X");
    m_model.revert(cut);
    EXPECT_EQ(cut.data().toString(), "Ctrl+X");
    EXPECT_EQ(revert(cut), "");
}

TEST_F(VKLHotkeySettingsModelTest, WorkspaceShortcutsClearAndRestoreAll)
{
    const QModelIndex work = row("Workspace", "Work");
    m_model.recordingEnded(work, VKLHotkey("ctrl+cmd+1"));
    EXPECT_EQ(work.data().toString(), "Meta+Ctrl+1");
    // A workspace has no default, so there is nothing to offer even with a hotkey set.
    EXPECT_EQ(revert(work), "");
    m_model.recordingEnded(work, std::nullopt);
    EXPECT_EQ(grabbed("Work"), std::nullopt);
    EXPECT_EQ(record("Work"), std::nullopt);

    // One workspace hotkey and one action hotkey are set, because restoreAll has to clear both
    // kinds, and they are kept in different places.
    m_model.recordingEnded(work, VKLHotkey("ctrl+cmd+1"));
    m_model.recordingEnded(row("Edit Menu", title(A::Copy)), VKLHotkey("cmd+k"));
    m_model.restoreAll();
    EXPECT_TRUE(VKLHotkeyManager::shared().customHotkeys().empty());
    EXPECT_EQ(grabbed("Work"), std::nullopt);
    EXPECT_EQ(work.data().toString(), "");
    EXPECT_EQ(record("Work"), std::nullopt);
}

} // namespace
