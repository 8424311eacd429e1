/*
 * Checks how the launcher group is read from its JSON file and written back. The tests use the
 * shared manager, whose group stays in memory between calls, so they reset or replace that group
 * where a result must come from the file. Content that cannot be read leads to one log line and a
 * copy of the file under the added ending ".damaged", which a later save must leave alone.
 */
#include "Launcher/VKLQuickLauncherManager.h"

#include "Support/LogCapture.h"
#include "Support/TarnixTest.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using tarnix::test::LogCapture;
using tarnix::test::TarnixTest;

class VKLQuickLauncherManagerTest : public TarnixTest {
protected:
    VKLQuickLauncherManager& manager() { return VKLQuickLauncherManager::shared(); }
    // A file that cannot be opened gives the same empty result as an empty file.
    QByteArray fileContent()
    {
        QFile file(manager().configFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_F(VKLQuickLauncherManagerTest, ReadsTheFirstGroupOfAFile)
{
    // An empty command is accepted, and null for name or files is no error. Unreadable are an
    // unknown type, a missing command, files given as a string instead of a list, and an object
    // where the outer array belongs.
    struct Case {
        const char* content;
        qsizetype launchers; // -1: unreadable
        const char* name;
    } cases[] = {
        {nullptr, 0, "Default"}, // no file
        {"[]", 0, "Default"},
        {R"([{"name":"Mine","apps":[{"type":"app","cmd":""}]},{"name":"Two","apps":[]}])", 1,
         "Mine"},
        {R"([{"name":"G","apps":[{"type":"service","cmd":"a.desktop/x","name":null,"files":null}]}])",
         1, "G"},
        {R"([{"name":"G","apps":[{"type":"tool","cmd":"x"}]}])", -1, "Default"},
        {R"([{"name":"G","apps":[{"type":"app"}]}])", -1, "Default"},
        {R"([{"name":"G","apps":[{"type":"app","cmd":"x","files":"/a"}]}])", -1, "Default"},
        {R"({"name":"G","apps":[]})", -1, "Default"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content ? c.content : "no file");
        QFile::remove(manager().configFile());
        // A copy left by the case before would make the check for ".damaged" at the end of the
        // loop meaningless.
        QFile::remove(manager().configFile() + ".damaged");
        if (c.content)
            writeFile(manager().configFile(), c.content);
        // Without this the group "G" of an earlier case could still be in memory when an
        // unreadable file is expected to end with "Default".
        manager().appGroup() = VKLQuickLauncherGroup::makeDefault();
        LogCapture log;
        manager().load();
        EXPECT_EQ(manager().appGroup().name, c.name);
        // The -1 of an unreadable file counts as no launchers.
        EXPECT_EQ(qsizetype(manager().appGroup().apps.size()), std::max<qsizetype>(c.launchers, 0));
        EXPECT_EQ(log.texts("tarnix.launchers").size(), c.launchers < 0 ? 1 : 0);
        EXPECT_EQ(QFile::exists(manager().configFile() + ".damaged"), c.launchers < 0);
    }
}

TEST_F(VKLQuickLauncherManagerTest, ADamagedFileIsKeptAsideSoASaveCannotCostIt)
{
    // The comma before the closing brace makes this invalid JSON.
    const QByteArray damaged = R"([{"name":"G","apps":[{"type":"app","cmd":"x",}]}])";
    writeFile(manager().configFile(), damaged);
    LogCapture log;
    manager().load();
    auto launcher = std::make_shared<VKLQuickLauncher>();
    launcher->cmd = "/usr/share/applications/viewer.desktop";
    manager().appGroup().apps.push_back(launcher);
    QString error;
    EXPECT_TRUE(manager().save(&error));

    QFile aside(manager().configFile() + ".damaged");
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    // The copy holds the original bytes, although the save has since written the main file anew.
    EXPECT_EQ(aside.readAll(), damaged);
    EXPECT_EQ(log.texts("tarnix.launchers").size(), 1);
}

TEST_F(VKLQuickLauncherManagerTest, SavesOneGroupWithoutEmptyKeysAndReadsItBack)
{
    // Only the first group is loaded, so the save below writes a file with that one group and
    // "Second" is gone.
    writeFile(manager().configFile(), R"([{"name":"Mine","apps":[]},{"name":"Second","apps":[]}])");
    manager().load();
    auto bare = std::make_shared<VKLQuickLauncher>();
    bare->cmd = "org.example.Viewer.desktop";
    auto full = std::make_shared<VKLQuickLauncher>();
    full->type = VKLAppType::service;
    full->cmd = "org.example.Viewer.desktop/edit";
    full->name = "Edit";
    full->icon = "/icons/edit.png";
    full->files = QStringList{"$selections"};
    // Present but empty, unlike the arguments of bare, which are not set.
    full->args = QStringList{};
    manager().appGroup().apps = {bare, full};
    ASSERT_TRUE(manager().save());

    const QByteArray bytes = fileContent();
    EXPECT_FALSE(bytes.contains('\n'));
    EXPECT_FALSE(bytes.contains("null"));
    const QJsonArray groups = QJsonDocument::fromJson(bytes).array();
    ASSERT_EQ(groups.size(), 1);
    // QJsonObject returns its keys sorted. Name, icon, files and arguments are unset in bare and
    // therefore have no key, not a null one.
    EXPECT_EQ(groups[0].toObject().value("apps").toArray()[0].toObject().keys(),
              QStringList({"cmd", "type"}));

    // Clears the memory, so the launchers compared below can only come from the file.
    manager().appGroup() = VKLQuickLauncherGroup::makeDefault();
    manager().load();
    ASSERT_EQ(manager().appGroup().apps.size(), 2u);
    EXPECT_EQ(manager().appGroup().name, "Mine");
    EXPECT_EQ(*manager().appGroup().apps[0], *bare);
    EXPECT_EQ(*manager().appGroup().apps[1], *full);
}

TEST_F(VKLQuickLauncherManagerTest, ASaveThatCannotWriteSaysWhy)
{
    makeDir(manager().configFile()); // a folder where the file should be
    QString error;
    LogCapture log;
    EXPECT_FALSE(manager().save(&error));
    EXPECT_FALSE(error.isEmpty());
}
