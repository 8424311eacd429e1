#include "Launcher/VKLAppIndexScan.h"

#include "Platform/Desktop/DesktopEntryIndex.h"
#include "Platform/Runtime/XdgDirectories.h"
#include "Platform/XdgFoldersTest.h"

#include <QFile>

using tarnix::test::XdgFoldersTest;

class VKLAppIndexScanTest : public XdgFoldersTest {
protected:
    QString userApps() const { return userShare() + "/applications"; }
    QString vendorApps() const { return vendorShare() + "/applications"; }

    VKLAppIndexScan::Output scan(const QStringList& remembered = {},
                                 const QString& locale = QStringLiteral("C"),
                                 const QStringList& desktops = {})
    {
        VKLAppIndexScan::Input input{platform::xdgApplicationFolders(), remembered, locale,
                                     desktops, m_previous};
        auto output = VKLAppIndexScan::run(input, m_memo);
        m_previous = output.apps;
        return output;
    }

    static VKLAppIndexDataPtr find(const VKLAppIndexScan::Output& output, const QString& id)
    {
        for (const auto& app : output.apps) {
            if (app->identifier == id)
                return app;
        }
        return nullptr;
    }

    std::vector<VKLAppIndexDataPtr> m_previous;
    VKLDesktopEntryMemo m_memo;
};

TEST_F(VKLAppIndexScanTest, WhichEntriesBecomeRecordsAndWhichAreShown)
{
    struct Case {
        const char* file;
        QByteArray extra;
        bool indexed;
        bool shown;
    } cases[] = {
        {"plain.desktop", "", true, true},
        {"hidden.desktop", "Hidden=true\n", false, false},
        {"nodisplay.desktop", "NoDisplay=true\n", true, false},
        {"onlykde.desktop", "OnlyShowIn=KDE;\n", true, false},
        {"onlygnome.desktop", "OnlyShowIn=GNOME;XFCE;\n", true, true},
        {"notgnome.desktop", "NotShowIn=GNOME;\n", true, false},
        {"tryexec.desktop", "TryExec=/nonexistent/program\n", false, false},
    };
    for (const Case& c : cases)
        writeFile(vendorApps() + "/" + c.file, application("App", c.extra));
    writeFile(vendorApps() + "/noexec.desktop", "[Desktop Entry]\nType=Application\nName=X\n");
    writeFile(vendorApps() + "/link.desktop", "[Desktop Entry]\nType=Link\nName=L\nURL=x\n");

    const auto output = scan({}, "C", {"gnome"});
    for (const Case& c : cases) {
        const auto app = find(output, c.file);
        EXPECT_EQ(app != nullptr, c.indexed) << c.file;
        if (app) {
            EXPECT_EQ(app->shown, c.shown) << c.file;
        }
    }
    EXPECT_FALSE(find(output, "noexec.desktop"));
    EXPECT_FALSE(find(output, "link.desktop"));
    // Entries not shown still open files through the desktop layer.
    EXPECT_TRUE(output.entries->contains("nodisplay.desktop"));
    EXPECT_FALSE(output.entries->contains("hidden.desktop"));
}

TEST_F(VKLAppIndexScanTest, RecordFieldsNamesAndActions)
{
    writeFile(vendorApps() + "/org.example.Viewer.desktop",
              "[Desktop Entry]\nType=Application\nName=Viewer\nName[de]=Betrachter\n"
              "Name[fr]=Visionneuse\nIcon=viewer\nExec=viewer %U\nMimeType=image/png;image/gif;\n"
              "Actions=edit;window;missing;\n\n"
              "[Desktop Action edit]\nName=Edit\nName[de]=Bearbeiten\nExec=viewer --edit %f\n\n"
              "[Desktop Action window]\nName=New Window\nExec=viewer --new-window\n");
    const auto german = scan({}, "de_DE.UTF-8");
    const auto app = find(german, "org.example.Viewer.desktop");
    ASSERT_TRUE(app);
    EXPECT_EQ(app->name, "Viewer");
    EXPECT_EQ(app->localName, "Betrachter");
    EXPECT_EQ(app->displayName(), "Betrachter");
    EXPECT_EQ(app->filename, "org.example.Viewer.desktop");
    EXPECT_EQ(app->path, vendorApps() + "/org.example.Viewer.desktop");
    EXPECT_EQ(app->icon, "viewer");
    EXPECT_EQ(app->exec, "viewer %U");
    EXPECT_EQ(app->utis, QStringList({"image/png", "image/gif"}));
    EXPECT_TRUE(app->exts.isEmpty());
    EXPECT_EQ(app->version, "");
    // Only the action whose command takes files is a Service.
    ASSERT_EQ(app->services.size(), 1u);
    EXPECT_EQ(app->services[0].id, "org.example.Viewer.desktop/edit");
    EXPECT_EQ(app->services[0].title(), "Bearbeiten");
    EXPECT_EQ(app->services[0].sendFileTypes, QStringList({"image/png", "image/gif"}));
    EXPECT_FALSE(app->services[0].keyEquivalent.has_value());

    m_memo = {};
    const auto plain = find(scan(), "org.example.Viewer.desktop");
    EXPECT_FALSE(plain->localName.has_value());
    EXPECT_EQ(plain->displayName(), "Viewer");
}

TEST_F(VKLAppIndexScanTest, FoldersLinksAndTheListsOfAssociations)
{
    writeFile(userApps() + "/editor.desktop", application("User Editor"));
    writeFile(vendorApps() + "/editor.desktop", application("System Editor"));
    writeFile(userApps() + "/gone.desktop", application("Gone", "Hidden=true\n"));
    writeFile(vendorApps() + "/gone.desktop", application("Gone"));
    writeFile(vendorApps() + "/kde/konsole.desktop",
              application("Konsole", "MimeType=text/plain;\n"));
    writeFile(path("elsewhere/exported.desktop"), application("Exported"));
    ASSERT_TRUE(
        QFile::link(path("elsewhere/exported.desktop"), vendorApps() + "/exported.desktop"));
    // A link back to a parent folder must not make the walk endless.
    ASSERT_TRUE(QFile::link(vendorApps(), vendorApps() + "/kde/loop"));
    writeFile(userConfig() + "/mimeapps.list",
              "[Added Associations]\ntext/x-csrc=kde-konsole.desktop;\n"
              "[Removed Associations]\ntext/plain=kde-konsole.desktop;\n");

    const auto output = scan();
    EXPECT_EQ(find(output, "editor.desktop")->name, "User Editor");
    EXPECT_FALSE(find(output, "gone.desktop"));
    const auto konsole = find(output, "kde-konsole.desktop");
    ASSERT_TRUE(konsole);
    EXPECT_EQ(konsole->utis, QStringList({"text/x-csrc"}));
    const auto exported = find(output, "exported.desktop");
    ASSERT_TRUE(exported);
    EXPECT_EQ(exported->path, vendorApps() + "/exported.desktop");
    for (const auto& app : output.apps)
        EXPECT_FALSE(app->identifier.contains("loop")) << app->identifier.toStdString();
}

TEST_F(VKLAppIndexScanTest, ARescanKeepsUnchangedRecordsAndReadsChangedOnes)
{
    writeFile(vendorApps() + "/a.desktop", application("A"));
    writeFile(vendorApps() + "/b.desktop", application("B"));
    writeFile(vendorApps() + "/c.desktop", application("C"));
    const auto first = scan();
    ASSERT_EQ(first.apps.size(), 3u);

    writeFile(vendorApps() + "/a.desktop", application("A2", "Comment=longer now\n"));
    QFile::remove(vendorApps() + "/b.desktop");
    writeFile(vendorApps() + "/d.desktop", application("D"));
    const auto second = scan();
    ASSERT_EQ(second.apps.size(), 3u);
    EXPECT_EQ(second.apps[0]->name, "A2");    // replaced in its place
    EXPECT_EQ(second.apps[1], first.apps[2]); // unchanged: the same record
    EXPECT_EQ(second.apps[2]->identifier, "d.desktop");
}

TEST_F(VKLAppIndexScanTest, RememberedDesktopFilesJoinOnceAfterTheFolders)
{
    writeFile(vendorApps() + "/a.desktop", application("A"));
    writeFile(path("picked/tool.desktop"), application("Tool"));
    writeFile(path("picked/a.desktop"), application("Other A"));
    const auto output = scan({path("picked/tool.desktop"), vendorApps() + "/a.desktop",
                              path("picked/a.desktop"), path("picked/missing.desktop")});
    ASSERT_EQ(output.apps.size(), 2u);
    EXPECT_EQ(output.apps[0]->name, "A");
    EXPECT_EQ(output.apps[1]->path, path("picked/tool.desktop"));
}
