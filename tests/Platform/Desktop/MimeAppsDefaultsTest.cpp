#include "Platform/Desktop/MimeAppsDefaults.h"

#include "Platform/XdgFoldersTest.h"
#include "Support/Unprivileged.h"

#include <QProcess>

namespace {

class MimeAppsDefaultsTest : public tarnix::test::XdgFoldersTest {
protected:
    void SetUp() override
    {
        XdgFoldersTest::SetUp();
        // xdg-mime names a default only when its entry runs an installed program.
        for (const char* name : {"viewer", "paint"})
            writeFile(userShare() + "/applications/" + name + ".desktop",
                      "[Desktop Entry]\nType=Application\nName=" + QByteArray(name) +
                          "\nExec=true %F\n");
    }
    QString listPath() const { return userConfig() + "/mimeapps.list"; }
    QByteArray list() const
    {
        QFile file(listPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // What the desktop's own tool reads back, on its generic path (no desktop named).
    static QString queried(const QString& type)
    {
        QProcess process;
        process.start(QStringLiteral("xdg-mime"),
                      {QStringLiteral("query"), QStringLiteral("default"), type});
        if (!process.waitForFinished(20000))
            return QStringLiteral("(xdg-mime did not answer)");
        return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    }
};

// Written as xdg-mime writes it: the type's line in [Default Applications] replaced or added,
// every other line and group kept in place.
TEST_F(MimeAppsDefaultsTest, TheDefaultIsWhatXdgMimeReadsAndTheRestOfTheFileStays)
{
    ASSERT_EQ(QProcess::execute(QStringLiteral("xdg-mime"), {QStringLiteral("--version")}), 0)
        << "xdg-mime (xdg-utils) is needed: scripts/setup installs it";
    const struct {
        const char* name;
        QByteArray before;
        QByteArray after;
    } cases[] = {
        {"no file", {}, "[Default Applications]\ntext/plain=paint.desktop;\n"},
        {"other groups kept",
         "# mine\n[Added Associations]\ntext/plain=viewer.desktop;\n\n[Default Applications]\n"
         "image/png=viewer.desktop;\n\n[Removed Associations]\nimage/gif=paint.desktop;\n",
         "# mine\n[Added Associations]\ntext/plain=viewer.desktop;\n\n[Default Applications]\n"
         "image/png=viewer.desktop;\ntext/plain=paint.desktop;\n\n[Removed Associations]\n"
         "image/gif=paint.desktop;\n"},
        {"earlier default replaced",
         "[Default Applications]\ntext/plain=viewer.desktop;\ntext/html=viewer.desktop\n",
         "[Default Applications]\ntext/plain=paint.desktop;\ntext/html=viewer.desktop\n"},
        {"group added after the others", "[Added Associations]\nimage/png=paint.desktop;",
         "[Added Associations]\nimage/png=paint.desktop;\n\n[Default Applications]\n"
         "text/plain=paint.desktop;\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(listPath());
        if (!c.before.isNull())
            writeFile(listPath(), c.before);
        QString error;
        ASSERT_TRUE(platform::setDefaultApplication("text/plain", "paint.desktop", &error))
            << error.toStdString();
        EXPECT_EQ(list(), c.after);
        EXPECT_EQ(queried("text/plain"), "paint.desktop");
    }
    // Another type joins the same group.
    ASSERT_TRUE(platform::setDefaultApplication("image/png", "paint.desktop"));
    EXPECT_EQ(queried("image/png"), "paint.desktop");
    EXPECT_EQ(queried("text/plain"), "paint.desktop");
}

// A link is followed, so a list kept elsewhere (a dotfiles folder) stays linked; a folder that
// cannot be written leaves the file as it was and says why.
TEST_F(MimeAppsDefaultsTest, ALinkIsFollowedAndAFailureChangesNothing)
{
    if (tarnix::test::rerunUnprivileged())
        return;
    const QString kept = path("dotfiles/mimeapps.list");
    writeFile(kept, "[Default Applications]\ntext/plain=viewer.desktop;\n");
    makeDir(userConfig());
    ASSERT_TRUE(QFile::link(kept, listPath()));
    ASSERT_TRUE(platform::setDefaultApplication("text/plain", "paint.desktop"));
    EXPECT_TRUE(QFileInfo(listPath()).isSymLink());
    EXPECT_EQ(queried("text/plain"), "paint.desktop");

    QFile::remove(listPath());
    writeFile(listPath(), "[Default Applications]\ntext/plain=viewer.desktop;\n");
    QFile::setPermissions(userConfig(), QFile::ReadOwner | QFile::ExeOwner);
    QString error;
    EXPECT_FALSE(platform::setDefaultApplication("text/plain", "paint.desktop", &error));
    QFile::setPermissions(userConfig(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(list(), "[Default Applications]\ntext/plain=viewer.desktop;\n");
}

} // namespace
