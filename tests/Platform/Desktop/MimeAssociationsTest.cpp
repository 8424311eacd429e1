#include "Platform/Desktop/MimeAssociations.h"

#include "Platform/XdgFoldersTest.h"

using platform::MimeAssociations;
using tarnix::test::XdgFoldersTest;

namespace {

QStringList idsOf(const std::vector<platform::DesktopEntry>& entries)
{
    QStringList ids;
    for (const auto& entry : entries)
        ids.append(entry.id);
    return ids;
}

} // namespace

class MimeAssociationsTest : public XdgFoldersTest {
protected:
    void SetUp() override
    {
        XdgFoldersTest::SetUp();
        const QString apps = vendorShare() + "/applications/";
        writeFile(apps + "textedit.desktop", application("TextEdit", "MimeType=text/plain;\n"));
        writeFile(apps + "ide.desktop", application("IDE", "MimeType=text/x-csrc;\n"));
        writeFile(apps + "imageview.desktop", application("ImageView", "MimeType=image/png;\n"));
        writeFile(apps + "paint.desktop", application("Paint", "MimeType=image/png;image/jpeg;\n"));
        writeFile(apps + "pdf.desktop", application("Pdf", "MimeType=application/x-pdf;\n"));
        writeFile(apps + "hexed.desktop",
                  application("HexEd", "MimeType=application/octet-stream;\n"));
        writeFile(userShare() + "/applications/local.desktop",
                  application("Local", "MimeType=image/png;\n"));
    }

    QString defaultFor(const QString& type) const
    {
        const auto entry = MimeAssociations().defaultApplication(type);
        return entry ? entry->id : QString();
    }
    QStringList applicationsFor(const QString& type) const
    {
        return idsOf(MimeAssociations().applicationsForMimeType(type));
    }
};

TEST_F(MimeAssociationsTest, WithoutListsEntriesAreAssociatedInFolderOrder)
{
    EXPECT_EQ(applicationsFor("image/png"),
              QStringList({"local.desktop", "imageview.desktop", "paint.desktop"}));
    EXPECT_EQ(defaultFor("image/png"), "local.desktop");
    EXPECT_EQ(applicationsFor("application/x-unknown-thing"), QStringList());
    EXPECT_EQ(defaultFor("application/x-unknown-thing"), QString());
}

TEST_F(MimeAssociationsTest, TheFirstInstalledDefaultOfTheMostImportantListWins)
{
    writeFile(userConfig() + "/mimeapps.list",
              "[Default Applications]\nimage/png=uninstalled.desktop;paint.desktop;\n");
    writeFile(
        systemConfig() + "/mimeapps.list",
        "[Default Applications]\nimage/png=imageview.desktop\nimage/jpeg=imageview.desktop\n");
    EXPECT_EQ(defaultFor("image/png"), "paint.desktop");
    // The default comes first, the other associations keep their order.
    EXPECT_EQ(applicationsFor("image/png"),
              QStringList({"paint.desktop", "local.desktop", "imageview.desktop"}));
    // A default need not list the type itself.
    EXPECT_EQ(defaultFor("image/jpeg"), "imageview.desktop");
    EXPECT_EQ(applicationsFor("image/jpeg"), QStringList({"imageview.desktop", "paint.desktop"}));

    // The current desktop's own list goes before the general one of the same folder.
    writeFile(userConfig() + "/test-mimeapps.list",
              "[Default Applications]\nimage/png=imageview.desktop\n");
    qputenv("XDG_CURRENT_DESKTOP", "Other:TEST");
    EXPECT_EQ(defaultFor("image/png"), "imageview.desktop");
}

// gio reads the lists with GLib's key-file reader, which refuses a whole list for one damaged
// line and a key for a value that is no UTF-8: a default it drops is dropped here too.
TEST_F(MimeAssociationsTest, ADefaultGioDropsForDamageIsDroppedHereToo)
{
    const QString list = userConfig() + "/mimeapps.list";
    writeFile(list, "[Default Applications]\nimage/png=paint.desktop\nimage/jpeg=paint.desktop\n");
    ASSERT_EQ(defaultFor("image/png"), "paint.desktop");
    const struct {
        const char* what;
        QByteArray list;
        const char* png;
        const char* jpeg;
    } cases[] = {
        {"a line that is no key",
         "[Default Applications]\nimage/png=paint.desktop\nthis line is damaged\n"
         "image/jpeg=imageview.desktop\n",
         "local.desktop", "paint.desktop"},
        {"a key before the first group",
         "image/jpeg=imageview.desktop\n[Default Applications]\nimage/png=paint.desktop\n",
         "local.desktop", "paint.desktop"},
        {"a group left open",
         "[Default Applications]\nimage/png=paint.desktop\n[Added Associations\n", "local.desktop",
         "paint.desktop"},
        {"a value that is no UTF-8",
         "[Default Applications]\nimage/png=pa\xffint.desktop;paint.desktop\n"
         "image/jpeg=imageview.desktop\n",
         "local.desktop", "imageview.desktop"},
    };
    for (const auto& [what, text, png, jpeg] : cases) {
        SCOPED_TRACE(what);
        writeFile(list, text);
        EXPECT_EQ(defaultFor("image/png"), png);
        EXPECT_EQ(defaultFor("image/jpeg"), jpeg);
    }
}

TEST_F(MimeAssociationsTest, AddedAndRemovedAssociationsChangeOnlyWhatLiesBelowThem)
{
    writeFile(userConfig() + "/mimeapps.list", "[Added Associations]\n"
                                               "image/png=textedit.desktop;\n"
                                               "image/jpeg=imageview.desktop;\n"
                                               "[Removed Associations]\n"
                                               "image/png=imageview.desktop;local.desktop;\n");
    writeFile(vendorShare() + "/applications/mimeapps.list",
              "[Removed Associations]\nimage/jpeg=imageview.desktop;paint.desktop;\n");

    EXPECT_EQ(applicationsFor("image/png"), QStringList({"textedit.desktop", "paint.desktop"}));
    EXPECT_EQ(defaultFor("image/png"), "textedit.desktop");
    // The vendor list cannot take back what the user added, only what lies in its own folder.
    EXPECT_EQ(applicationsFor("image/jpeg"), QStringList({"imageview.desktop"}));
}

TEST_F(MimeAssociationsTest, ATypeFallsBackToTheTypesItIsAKindOf)
{
    EXPECT_EQ(applicationsFor("text/x-csrc"), QStringList({"ide.desktop", "textedit.desktop"}));
    EXPECT_EQ(defaultFor("text/x-csrc"), "ide.desktop");
    // Aliases name the same type, in entries and in the lists alike.
    EXPECT_EQ(applicationsFor("application/pdf"), QStringList({"pdf.desktop"}));
    EXPECT_EQ(defaultFor("text/x-c"), "ide.desktop");
    // Raw data is no fallback for every type.
    EXPECT_EQ(applicationsFor("image/jpeg"), QStringList({"paint.desktop"}));
    EXPECT_EQ(applicationsFor("application/octet-stream"), QStringList({"hexed.desktop"}));

    writeFile(userConfig() + "/mimeapps.list",
              "[Default Applications]\ntext/plain=textedit.desktop\n"
              "application/x-pdf=textedit.desktop\n");
    // The exact type is looked up fully first: an application installed for C sources wins
    // over the default of plain text, which still opens types with nothing of their own.
    EXPECT_EQ(defaultFor("text/x-csrc"), "ide.desktop");
    EXPECT_EQ(applicationsFor("text/x-csrc"), QStringList({"ide.desktop", "textedit.desktop"}));
    EXPECT_EQ(defaultFor("text/markdown"), "textedit.desktop");
    EXPECT_EQ(defaultFor("application/pdf"), "textedit.desktop");

    // An added association of the exact type comes before the installed applications.
    writeFile(userConfig() + "/mimeapps.list",
              "[Default Applications]\ntext/plain=ide.desktop\n"
              "[Added Associations]\ntext/x-csrc=textedit.desktop\n");
    EXPECT_EQ(defaultFor("text/x-csrc"), "textedit.desktop");
    EXPECT_EQ(applicationsFor("text/x-csrc"), QStringList({"textedit.desktop", "ide.desktop"}));
}

TEST_F(MimeAssociationsTest, AFileIsJudgedByItsType)
{
    writeFile(path("notes.txt"), "plain words\n");
    writeFile(path("source.c"), "int main(void) { return 0; }\n");
    const MimeAssociations associations;
    EXPECT_EQ(associations.defaultApplicationForFile(path("notes.txt"))->id, "textedit.desktop");
    EXPECT_EQ(idsOf(associations.applicationsForFile(path("source.c"))),
              QStringList({"ide.desktop", "textedit.desktop"}));
}
