/*
 * Checks how a quick launcher's command, files and arguments become the command lines of started
 * processes. The fixture records detached starts and alerts; entry() writes desktop entries and
 * commandLines() flattens what was started into lists that can be compared whole. A launcher that
 * names its entry by path works at once, while the test of launchers by identifier or by action
 * writes the entry first and then calls loadIndex().
 */
#include "Launcher/VKLAppManager.h"
#include "Launcher/VKLLauncherChanges.h"
#include "Launcher/VKLQuickLauncher.h"
#include "Launcher/VKLQuickLauncherExpansion.h"
#include "Platform/XdgFoldersTest.h"
#include "Support/InstallFake.h"
#include "Support/RecordingAlertPresenter.h"
#include "Support/RecordingProcessRunner.h"

#include <QSignalSpy>

using platform::LaunchCommand;
using tarnix::test::installFake;
using tarnix::test::RecordingAlertPresenter;
using tarnix::test::RecordingProcessRunner;
using tarnix::test::XdgFoldersTest;

namespace {

// With std::nullopt the launcher has no list at all, which is a different value from an empty
// list.
VKLQuickLauncher launcher(VKLAppType type, const QString& cmd, std::optional<QStringList> files,
                          std::optional<QStringList> args = std::nullopt)
{
    VKLQuickLauncher result;
    result.type = type;
    result.cmd = cmd;
    result.files = std::move(files);
    result.args = std::move(args);
    return result;
}

} // namespace

class VKLQuickLauncherLaunchTest : public XdgFoldersTest {
protected:
    void SetUp() override
    {
        XdgFoldersTest::SetUp();
        m_runner = &installFake<RecordingProcessRunner>();
        m_alerts = &installFake<RecordingAlertPresenter>();
    }

    QString apps() const { return vendorShare() + "/applications"; }
    // Returns the full path, which can serve as a launcher's command. The extra text follows the
    // Exec line, so it can add keys to the main group first and then open further groups such as
    // an action.
    QString entry(const QString& name, const QByteArray& exec, const QByteArray& extra = {})
    {
        const QString file = apps() + "/" + name;
        writeFile(file, "[Desktop Entry]\nType=Application\nName=" + name.toUtf8() +
                            "\nExec=" + exec + "\n" + extra);
        return file;
    }
    void loadIndex()
    {
        // The spy is connected before load() so that a scan that ends early is still counted.
        QSignalSpy scans(&VKLLauncherChanges::shared(), &VKLLauncherChanges::appIndexUpdated);
        VKLAppManager::shared().load();
        ASSERT_TRUE(QTest::qWaitFor([&] { return scans.count() > 0; }, 10000));
    }
    std::vector<QStringList> commandLines() const
    {
        std::vector<QStringList> lines;
        for (const LaunchCommand& command : m_runner->detached)
            lines.push_back(QStringList{command.program} + command.arguments);
        return lines;
    }

    RecordingProcessRunner* m_runner = nullptr;
    RecordingAlertPresenter* m_alerts = nullptr;
};

TEST_F(VKLQuickLauncherLaunchTest, PlaceholdersExpandOnlyWithAPane)
{
    const QStringList three{"/w/a", "/w/b b", "/w/c"};
    auto l = launcher(VKLAppType::app, "/x",
                      QStringList{"$selections", "$workspace_root", "https://example.org/?q=1",
                                  "~/notes", "$SELECTIONS"},
                      QStringList{"-n", "$selections", "$workspace_root", "a b"});
    QStringList urls;
    for (const QUrl& url : VKLQuickLauncherExpansion::files(l, "/w", three))
        urls.append(url.toString());
    // $selections gives three addresses, $workspace_root one, and the web address stays as it is:
    // five in all. "~/notes" and "$SELECTIONS" give none, so placeholders are matched by exact
    // case.
    EXPECT_EQ(urls, QStringList({"file:///w/a", "file:///w/b b", "file:///w/c", "file:///w",
                                 "https://example.org/?q=1"}));
    // Arguments are plain text, not addresses: paths go in without a scheme, and "a b" stays one
    // argument despite its space.
    EXPECT_EQ(VKLQuickLauncherExpansion::arguments(l, "/w", three),
              QStringList({"-n", "/w/a", "/w/b b", "/w/c", "/w", "a b"}));
    // A pane with nothing selected still has a root, so $selections vanishes and the root and the
    // web address remain.
    EXPECT_TRUE(VKLQuickLauncherExpansion::files(l, "/w", QStringList()).size() == 2);
    // No active pane: the placeholders stay ordinary entries.
    EXPECT_EQ(VKLQuickLauncherExpansion::arguments(l, std::nullopt, std::nullopt),
              QStringList({"-n", "$selections", "$workspace_root", "a b"}));
    // Unexpanded placeholders are no addresses, so only the web address is left.
    EXPECT_EQ(VKLQuickLauncherExpansion::files(l, std::nullopt, std::nullopt).size(), 1);
}

TEST_F(VKLQuickLauncherLaunchTest, ADesktopEntryByPathGetsFilesAndAppendedArguments)
{
    // The three field codes differ in what they take: %F all paths on one command line, %f a
    // single path, so the program is started once for each file, and %U addresses instead of
    // paths.
    const QString many = entry("many.desktop", "viewer --open %F");
    const QString single = entry("single.desktop", "viewer %f");
    const QString urls = entry("urls.desktop", "flatpak run org.x.Y @@u %U @@");
    // Quotes, spaces and a shell substitution in a name must arrive as one unchanged argument.
    const QString odd = "/w/it's \"quoted\" $(rm -rf ~).txt";
    const QStringList selection{"/w/a b", odd};

    launcher(VKLAppType::app, many, QStringList{"$selections"}, QStringList{"--new"})
        .launch("/w", selection);
    launcher(VKLAppType::app, single, QStringList{"$selections"}).launch("/w", selection);
    launcher(VKLAppType::app, urls, QStringList{"$selections", "https://example.org/x"},
             QStringList{"--x"})
        .launch("/w", QStringList{"/w/a b"});
    // One start for %F, two for %f and one for %U make four lines. The launcher's own arguments
    // come after the whole expanded Exec line, even after the closing "@@", and a space is written
    // as %20 only in the %U form.
    const std::vector<QStringList> expected{
        {"viewer", "--open", "/w/a b", odd, "--new"},
        {"viewer", "/w/a b"},
        {"viewer", odd},
        {"flatpak", "run", "org.x.Y", "@@u", "file:///w/a%20b", "https://example.org/x", "@@",
         "--x"},
    };
    EXPECT_EQ(commandLines(), expected);
    EXPECT_TRUE(m_alerts->messages.empty());
}

TEST_F(VKLQuickLauncherLaunchTest, AProgramByPathAndTheFallbacks)
{
    launcher(VKLAppType::app, "/opt/tool/run", QStringList{"$selections"}, QStringList{"-v"})
        .launch("/w", QStringList{"/w/a"});
    ASSERT_EQ(commandLines().size(), 1u);
    // For a plain program the arguments come before the files, the other way round from a desktop
    // entry.
    EXPECT_EQ(commandLines()[0], QStringList({"/opt/tool/run", "-v", "/w/a"}));

    // Files that cannot be handed over: the program alone, quietly; then it fails alone too.
    m_runner->detached.clear();
    // From here on every start is recorded but reported as failed, so the launcher goes through
    // its fallbacks.
    m_runner->startSucceeds = false;
    launcher(VKLAppType::app, "/opt/tool/run", QStringList{"/w/a"}, QStringList{"-v"})
        .launch("/w", QStringList());
    EXPECT_EQ(commandLines(),
              (std::vector<QStringList>{{"/opt/tool/run", "-v", "/w/a"}, {"/opt/tool/run", "-v"}}));
    EXPECT_TRUE(m_alerts->messages.empty());
    // The empty selection leaves no files to hand over, so there is no quieter second attempt, and
    // this failure is shown to the user.
    launcher(VKLAppType::app, "/opt/tool/run", QStringList{"$selections"})
        .launch("/w", QStringList());
    ASSERT_EQ(m_alerts->messages.size(), 1u);
    EXPECT_EQ(m_alerts->messages[0].text, "Open failed!");
}

TEST_F(VKLQuickLauncherLaunchTest, ByIdentifierWithoutArgumentsAndServicesByTheirAction)
{
    entry("org.x.Viewer.desktop", "viewer %U",
          "MimeType=image/png;\nActions=edit;\n[Desktop Action edit]\nName=Edit\n"
          "Exec=viewer --edit %F\n");
    // The scan has to come after the entry is written, or the identifiers below would not be
    // found.
    loadIndex();

    // A launcher by identifier passes its files but drops its arguments: "--ignored" is missing
    // from the expected line.
    launcher(VKLAppType::app, "org.x.Viewer.desktop", QStringList{"$selections"},
             QStringList{"--ignored"})
        .launch("/w", QStringList{"/w/a.png"});
    // The identifier also works without the ".desktop" ending. With no files, %U expands to
    // nothing and the program starts bare.
    launcher(VKLAppType::app, "org.x.Viewer", std::nullopt).launch(std::nullopt, std::nullopt);
    // A service is named by the entry, a slash and the action. The Exec line of the action is
    // used, not that of the entry, and here the arguments are appended.
    launcher(VKLAppType::service, "org.x.Viewer.desktop/edit", QStringList{"$selections"},
             QStringList{"text"})
        .launch("/w", QStringList{"/w/a.png", "/w/b.png"});
    // An action the entry does not have starts nothing, hence three lines for four launches.
    launcher(VKLAppType::service, "org.x.Viewer.desktop/missing", QStringList{"$selections"})
        .launch("/w", QStringList{"/w/a.png"});
    const std::vector<QStringList> expected{
        {"viewer", "file:///w/a.png"},
        {"viewer"},
        {"viewer", "--edit", "/w/a.png", "/w/b.png", "text"},
    };
    EXPECT_EQ(commandLines(), expected);
}
