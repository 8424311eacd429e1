/*
 * Runs the catalog against a real scan of desktop entries written to test folders. The fixture
 * writes the entries and the default application, loads the shared application manager, waits for
 * its index and only then builds the catalog; the test asks that catalog for applications, default
 * handlers and Services, and finally has it remember a chosen application.
 */
#include "Launcher/VKLAppIndexCatalog.h"

#include "Core/VKLConf.h"
#include "Launcher/VKLAppManager.h"
#include "Launcher/VKLLauncherChanges.h"
#include "Platform/XdgFoldersTest.h"

#include <QSignalSpy>
#include <QTest>

using tarnix::test::XdgFoldersTest;

namespace {

class VKLAppIndexCatalogTest : public XdgFoldersTest {
protected:
    void SetUp() override
    {
        XdgFoldersTest::SetUp();
        const QString apps = vendorShare() + "/applications";
        // The two actions differ in what matters later: the Exec line of open takes files with %F,
        // that of new-window takes none.
        writeFile(apps + "/editor.desktop",
                  "[Desktop Entry]\nType=Application\nName=Editor\nName[de]=Bearbeiter\n"
                  "Exec=editor %F\nIcon=ed\nMimeType=text/plain;\nActions=new-window;open;\n\n"
                  "[Desktop Action new-window]\nName=New Window\nExec=editor --new\n\n"
                  "[Desktop Action open]\nName=Open Here\nExec=editor --here %F\n");
        // The capital W is deliberate test data: the application list keeps it, while the default
        // handler comes back as writer.desktop, so the two spellings differ in case.
        writeFile(apps + "/Writer.desktop", application("Writer", "MimeType=text/*;\n"));
        writeFile(apps + "/viewer.desktop", application("Viewer", "MimeType=image/png;\n"));
        writeFile(apps + "/hidden.desktop",
                  application("Hidden", "MimeType=text/plain;\nNoDisplay=true\n"));
        writeFile(userConfig() + "/mimeapps.list",
                  "[Default Applications]\ntext/plain=Writer.desktop\n");
        // The spy must exist before load() starts the scan, or an early signal would be missed. If
        // no signal comes within 10 seconds, the assertion ends the set-up, catalog stays null and
        // the test body is not run.
        QSignalSpy scans(&VKLLauncherChanges::shared(), &VKLLauncherChanges::appIndexUpdated);
        VKLAppManager::shared().load();
        ASSERT_TRUE(QTest::qWaitFor([&] { return scans.count() > 0; }, 10000));
        catalog = std::make_unique<VKLAppIndexCatalog>(VKLAppManager::shared());
    }

    static QStringList ids(const std::vector<VKLCatalogApp>& apps)
    {
        QStringList result;
        for (const VKLCatalogApp& app : apps)
            result << app.identifier;
        return result;
    }

    std::unique_ptr<VKLAppIndexCatalog> catalog;
};

TEST_F(VKLAppIndexCatalogTest, AnswersTheMenusFromTheIndex)
{
    const VKLCatalogFileType text{"text/plain", "txt"};
    const VKLCatalogFileType png{"image/png", "png"};
    // Every type of the selection must be opened; the hidden entry is never listed.
    EXPECT_EQ(ids(catalog->apps({text})).size(), 2);
    EXPECT_TRUE(ids(catalog->apps({text})).contains("Writer.desktop"));
    // Editor and Writer open only the text and Viewer only the image, so no application is left
    // for both.
    EXPECT_EQ(ids(catalog->apps({text, png})), QStringList());
    EXPECT_EQ(ids(catalog->apps({png})), QStringList{"viewer.desktop"});
    EXPECT_EQ(ids(catalog->apps()).size(), 3);

    EXPECT_EQ(catalog->defaultHandler("text/plain"), QStringLiteral("writer.desktop"));
    EXPECT_FALSE(catalog->defaultHandler("application/x-nothing"));

    const auto editor = VKLAppManager::shared().application("editor.desktop");
    ASSERT_TRUE(editor);
    // Falls back to an empty application, so that a missing editor shows up as failed comparisons
    // below.
    const VKLCatalogApp app = [&] {
        for (const VKLCatalogApp& app : catalog->apps({text})) {
            if (app.identifier == "editor.desktop")
                return app;
        }
        return VKLCatalogApp();
    }();
    EXPECT_EQ(app.name, "Editor");
    EXPECT_EQ(app.path, editor->path);
    EXPECT_EQ(app.iconName, "ed");
    // Only the action that takes files is a Service, and only for types its entry opens.
    const auto services = catalog->services(app, {text});
    ASSERT_EQ(services.size(), 1u);
    // The identifier joins the entry and its action with a slash. The action has no Icon line and
    // gets the entry's icon, ed.
    EXPECT_EQ(services[0], (VKLCatalogService{"editor.desktop/open", "Open Here", "ed"}));
    EXPECT_TRUE(catalog->services(app, {png}).empty());
    // Only the identifier changes, which shows that Services are looked up by it and not by the
    // path or name.
    VKLCatalogApp gone = app;
    gone.identifier = "gone.desktop";
    EXPECT_TRUE(catalog->services(gone, {text}).empty());

    // Choosing the same application twice must leave one item in the stored list.
    catalog->rememberSelectedApp(path("x.desktop"));
    catalog->rememberSelectedApp(path("x.desktop"));
    EXPECT_EQ(VKLConf::cachedSelectedApps().value(), QStringList{path("x.desktop")});
}

} // namespace
