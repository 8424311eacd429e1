/*
 * Checks the application catalog against desktop entries and a default list written to a temporary
 * folder. The catalog answers which applications open given file types, which one is the default
 * and which extra services an application offers. The answers follow from the MIME types in the
 * entries, with the default put first.
 */
#include "SpaceView/VKLMimeApplicationCatalog.h"

#include "Core/VKLConf.h"
#include "Platform/Desktop/MimeAssociations.h"
#include "Support/TarnixTest.h"

namespace {

using namespace tarnix::test;

class VKLMimeApplicationCatalogTest : public TarnixTest {
protected:
    void SetUp() override
    {
        TarnixTest::SetUp();
        writeFile(path("apps/applications/editor.desktop"),
                  "[Desktop Entry]\nType=Application\nName=Editor\nExec=editor %F\nIcon=ed\n"
                  "MimeType=text/plain;\nActions=new-window;\n\n"
                  "[Desktop Action new-window]\nName=New Window\nExec=editor --new %F\n");
        writeFile(path("apps/applications/Writer.desktop"),
                  "[Desktop Entry]\nType=Application\nName=Writer\nExec=writer %F\n"
                  "MimeType=text/plain;text/markdown;\n");
        writeFile(path("apps/applications/viewer.desktop"),
                  "[Desktop Entry]\nType=Application\nName=Viewer\nExec=viewer %F\n"
                  "MimeType=image/png;\n");
        // Handles plain text like the first two, but NoDisplay keeps it out of the lists below.
        writeFile(path("apps/applications/hidden.desktop"),
                  "[Desktop Entry]\nType=Application\nName=Hidden\nExec=hidden %F\nNoDisplay=true\n"
                  "MimeType=text/plain;\n");
        writeFile(path("config/mimeapps.list"),
                  "[Default Applications]\ntext/plain=Writer.desktop\n");
        // Built after the files are written, so the index finds them whenever it reads the folder.
        catalog = std::make_unique<VKLMimeApplicationCatalog>(
            std::make_unique<platform::MimeAssociations>(
                platform::DesktopEntryIndex({path("apps/applications")}),
                QStringList{path("config")}, QStringList{}));
    }

    static QStringList ids(const std::vector<VKLCatalogApp>& apps)
    {
        QStringList result;
        for (const VKLCatalogApp& app : apps)
            result << app.identifier;
        return result;
    }

    std::unique_ptr<VKLMimeApplicationCatalog> catalog;
};

TEST_F(VKLMimeApplicationCatalogTest, AnswersFromDesktopEntriesAndTheirDefaults)
{
    const VKLCatalogFileType text{"text/plain", "txt"};
    const VKLCatalogFileType png{"image/png", "png"};
    // Writer comes first as the default for plain text.
    EXPECT_EQ(ids(catalog->apps({text})), (QStringList{"Writer.desktop", "editor.desktop"}));
    // The types are joined without repeats: both text editors, then the viewer for PNG. A type
    // with no MIME name adds nothing.
    EXPECT_EQ(ids(catalog->apps({text, png, {std::nullopt, "x"}})),
              (QStringList{"Writer.desktop", "editor.desktop", "viewer.desktop"}));
    // The default handler is given in lower case, while the identifiers in the lists keep the
    // file's own case.
    EXPECT_EQ(catalog->defaultHandler("text/plain"), QStringLiteral("writer.desktop"));
    EXPECT_FALSE(catalog->defaultHandler("application/x-nothing"));
    EXPECT_EQ(ids(catalog->apps()).size(), 3);

    const auto editor = catalog->apps({text}).at(1);
    EXPECT_EQ(editor.iconName, QStringLiteral("ed"));
    const auto services = catalog->services(editor, {text});
    ASSERT_EQ(services.size(), 1u);
    EXPECT_EQ(services[0].id, QStringLiteral("editor.desktop/new-window"));
    EXPECT_EQ(services[0].title, QStringLiteral("New Window"));
    // The editor does not declare PNG, so its action is not offered for one.
    EXPECT_TRUE(catalog->services(editor, {png}).empty());

    catalog->rememberSelectedApp(path("x.desktop"));
    catalog->rememberSelectedApp(path("x.desktop"));
    // Remembering the same application twice keeps one copy.
    EXPECT_EQ(VKLConf::cachedSelectedApps().value(), QStringList{path("x.desktop")});
}

} // namespace
