#include "Launcher/VKLExternalAppSetting.h"

#include "Core/VKLConf.h"
#include "Core/VKLSettingsChanges.h"
#include "Platform/Runtime/SettingsStore.h"
#include "Support/InstallFake.h"
#include "Support/RecordingAlertPresenter.h"
#include "Support/RecordingOpenPanel.h"
#include "Support/SignalRecorder.h"
#include "Support/TarnixTest.h"

namespace {

using Kind = VKLExternalAppSetting::Kind;
using S = VKLSettingsChanges;

class VKLExternalAppSettingTest : public tarnix::test::TarnixTest {
protected:
    void SetUp() override
    {
        TarnixTest::SetUp();
        m_alerts = &tarnix::test::installFake<tarnix::test::RecordingAlertPresenter>();
        m_panel = &tarnix::test::installFake<tarnix::test::RecordingOpenPanel>();
        m_posts.emplace(S::shared(), std::initializer_list<S::Signal>{&S::terminalAppChanged,
                                                                      &S::editorAppChanged});
    }
    QStringList posts() const { return m_posts->emitted; }

    tarnix::test::RecordingAlertPresenter* m_alerts = nullptr;
    tarnix::test::RecordingOpenPanel* m_panel = nullptr;
    // Optional because the recorder is built in SetUp; posts() reads through it and must not be
    // called before that.
    std::optional<tarnix::test::SignalRecorder<S>> m_posts;
};

TEST_F(VKLExternalAppSettingTest, ChoicesAreTheKnownProgramsPresentThenNone)
{
    const QString code = home() + "/.local/bin/code";
    const QString atom = home() + "/.local/bin/atom";
    writeFile(atom);
    writeFile(code);
    const VKLExternalAppSetting editor(Kind::editor);
    QStringList choices = editor.choices();
    // The known order, not the order they were made in; the missing ones left out.
    ASSERT_GE(choices.size(), 3);
    EXPECT_EQ(choices.mid(choices.size() - 3), (QStringList{code, atom, QString()}));
    EXPECT_FALSE(choices.contains(home() + "/.local/bin/subl"));

    // A stored program that is not a known one is offered first; a known one keeps its place.
    VKLConf::editorApp().set(path("bin/my-editor"));
    choices = editor.choices();
    EXPECT_EQ(choices.first(), path("bin/my-editor"));
    EXPECT_EQ(choices.mid(choices.size() - 3), (QStringList{code, atom, QString()}));
    VKLConf::editorApp().set(code);
    EXPECT_EQ(editor.choices().count(code), 1);
    // The two writes above went straight to VKLConf, and neither is announced; the signal belongs
    // to VKLExternalAppSetting::set and to a pick by hand.
    EXPECT_TRUE(posts().isEmpty());
}

TEST_F(VKLExternalAppSettingTest, StoringNoneStoresAnEmptyStringAndAnnounces)
{
    VKLExternalAppSetting(Kind::terminal).set(QString());
    // A null QString goes in, yet an empty string is stored. That differs from a key that was
    // never written, which has no value at all, as after the cancel in the next test.
    EXPECT_EQ(platform::SettingsStore::shared().object("settings_terminal_app"), QVariant(""));
    EXPECT_EQ(VKLConf::terminalApp().value(), "");
    VKLExternalAppSetting(Kind::editor).set("/usr/bin/code");
    EXPECT_EQ(VKLConf::editorApp().value(), "/usr/bin/code");
    EXPECT_EQ(posts(), m_posts->namesOf({&S::terminalAppChanged, &S::editorAppChanged}));
}

TEST_F(VKLExternalAppSettingTest, PickingByHandWarnsFirstAndACancelChangesNothing)
{
    QStringList chosen;
    const auto record = [&](const QString& path) { chosen.append(path); };
    const VKLExternalAppSetting terminal(Kind::terminal);
    terminal.chooseByHand(record);
    ASSERT_EQ(m_alerts->messages.size(), 1u);
    EXPECT_EQ(m_alerts->messages[0].text, "Warning");
    EXPECT_TRUE(m_alerts->messages[0].informativeText.contains("terminal's desktop entry"));
    ASSERT_EQ(m_panel->requests.size(), 1u);
    const platform::OpenPanelRequest& request = m_panel->requests[0];
    EXPECT_EQ(request.message, "Select the \"Open in Terminal\" app");
    EXPECT_EQ(request.prompt, "Choose");
    EXPECT_EQ(request.directory, VKLConf::applicationsURL().toLocalFile());
    EXPECT_TRUE(request.chooseFiles);
    EXPECT_FALSE(request.chooseFolders);
    EXPECT_FALSE(request.multipleSelection);
    // std::nullopt is the cancel: the callback does not run, nothing is announced and the key
    // stays unwritten.
    m_panel->answer(std::nullopt);
    EXPECT_TRUE(chosen.isEmpty());
    EXPECT_TRUE(posts().isEmpty());
    EXPECT_FALSE(platform::SettingsStore::shared().object("settings_terminal_app").has_value());

    // Whatever is picked is taken: nothing checks that it is a program.
    writeFile(path("apps/notes.txt"));
    VKLExternalAppSetting(Kind::editor).chooseByHand(record);
    EXPECT_TRUE(m_alerts->messages[1].informativeText.contains("editor's desktop entry"));
    EXPECT_EQ(m_panel->requests[1].message, "Select the \"Open in Editor\" app");
    m_panel->answer(QStringList{path("apps/notes.txt")});
    EXPECT_EQ(chosen, QStringList{path("apps/notes.txt")});
    // A pick does both: it hands the path to the callback and stores it, with one signal for the
    // editor alone.
    EXPECT_EQ(VKLConf::editorApp().value(), path("apps/notes.txt"));
    EXPECT_EQ(posts(), m_posts->namesOf({&S::editorAppChanged}));
}

} // namespace
