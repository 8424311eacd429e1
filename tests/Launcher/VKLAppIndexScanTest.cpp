/*
 * Writes desktop entry files into the user's and the vendor's applications folders, scans them,
 * and checks which become records, what the records hold and what a repeated scan keeps. The
 * fixture passes the records of one scan and a shared memo on to the next, so a second scan() in a
 * test is a rescan. A test that needs files read afresh empties that state first. Records are held
 * by pointer, so many checks compare pointers to tell a kept record from a rebuilt one.
 */
#include "Launcher/VKLAppIndexScan.h"

#include "Launcher/VKLAppIndexDataCache.h"
#include "Platform/Desktop/DesktopEntryIndex.h"
#include "Platform/Runtime/WorkerPool.h"
#include "Platform/Runtime/XdgDirectories.h"
#include "Platform/XdgFoldersTest.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <array>
#include <fcntl.h>
#include <sys/stat.h>

using tarnix::test::XdgFoldersTest;

// GoogleTest builds a new fixture object for each test, so both the memo and the previous records
// start out empty and nothing carries over between tests.
class VKLAppIndexScanTest : public XdgFoldersTest {
protected:
    // An entry here wins over one with the same identifier in vendorApps(), even when it only says
    // Hidden=true.
    QString userApps() const { return userShare() + "/applications"; }
    QString vendorApps() const { return vendorShare() + "/applications"; }

    // Runs one scan and keeps its records as the starting point of the next. Without a pool, no
    // readers are handed to the scan.
    VKLAppIndexScan::Output scan(const QStringList& remembered = {},
                                 const QString& locale = QStringLiteral("C"),
                                 const QStringList& desktops = {},
                                 platform::WorkerPool* readers = nullptr)
    {
        // The fields are filled by position, so a change to the order in Input must be followed
        // here. The folders are asked for again at each call.
        VKLAppIndexScan::Input input{platform::xdgApplicationFolders(), remembered, locale,
                                     desktops, m_previous};
        auto output = VKLAppIndexScan::run(input, m_memo, {}, readers);
        m_previous = output.apps;
        return output;
    }

    // Returns the first record with this identifier, or null if the scan made none. Tests use null
    // to check that an entry was left out, so a caller that goes on to use the record has to rule
    // null out first.
    static VKLAppIndexDataPtr find(const VKLAppIndexScan::Output& output, const QString& id)
    {
        for (const auto& app : output.apps) {
            if (app->identifier == id)
                return app;
        }
        return nullptr;
    }

    // The order matters as well as the content: a rescan keeps the surviving records in this order
    // and puts new ones behind them.
    std::vector<VKLAppIndexDataPtr> m_previous;
    // Assigning {} makes the next scan read each file again.
    VKLDesktopEntryMemo m_memo;
};

TEST_F(VKLAppIndexScanTest, WhichEntriesBecomeRecordsAndWhichAreShown)
{
    struct Case {
        const char* file;
        QByteArray extra;
        // Whether a record exists at all. Being indexed and being shown are separate:
        // NoDisplay=true leaves a record that is not shown, while Hidden=true leaves none.
        bool indexed;
        // Checked only for rows that have a record, so its value does not matter where indexed is
        // false.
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
    // Neither an application without Exec nor an entry of Type=Link may get a record.
    writeFile(vendorApps() + "/noexec.desktop", "[Desktop Entry]\nType=Application\nName=X\n");
    writeFile(vendorApps() + "/link.desktop", "[Desktop Entry]\nType=Link\nName=L\nURL=x\n");

    // The desktop is given in lower case while the files say GNOME, and the two must still match:
    // onlygnome.desktop is shown, notgnome.desktop is not, and onlykde.desktop is not because KDE
    // is not in the list.
    const auto output = scan({}, "C", {"gnome"});
    for (const Case& c : cases) {
        const auto app = find(output, c.file);
        EXPECT_EQ(app != nullptr, c.indexed) << c.file;
        // A failed EXPECT does not end the test, so a null record has to be skipped here.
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

// Scans one entry under a German locale and then under C, to tell the fields that depend on the
// locale from those that do not.
TEST_F(VKLAppIndexScanTest, RecordFieldsNamesAndActions)
{
    // Of the three actions listed, edit takes a file through %f, window takes none, and missing
    // has no group of its own. Only edit may become a service.
    writeFile(vendorApps() + "/org.example.Viewer.desktop",
              "[Desktop Entry]\nType=Application\nName=Viewer\nName[de]=Betrachter\n"
              "Name[fr]=Visionneuse\nIcon=viewer\nExec=viewer %U\nMimeType=image/png;image/gif;\n"
              "Actions=edit;window;missing;\n\n"
              "[Desktop Action edit]\nName=Edit\nName[de]=Bearbeiten\nExec=viewer --edit %f\n\n"
              "[Desktop Action window]\nName=New Window\nExec=viewer --new-window\n");
    // The file has no Name[de_DE], so the locale has to fall back to its bare language, de.
    const auto german = scan({}, "de_DE.UTF-8");
    const auto app = find(german, "org.example.Viewer.desktop");
    ASSERT_TRUE(app);
    EXPECT_EQ(app->name, "Viewer");
    // The translation is kept beside the untranslated name instead of replacing it, and
    // displayName() prefers it when there is one.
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
    // A service's id is the entry's identifier, a slash and the action's key.
    EXPECT_EQ(app->services[0].id, "org.example.Viewer.desktop/edit");
    EXPECT_EQ(app->services[0].title(), "Bearbeiten");
    // The action group names no types, so the service takes those of its application.
    EXPECT_EQ(app->services[0].sendFileTypes, QStringList({"image/png", "image/gif"}));
    EXPECT_FALSE(app->services[0].keyEquivalent.has_value());

    // Empties the memo so the file is read again for the new locale. The German record is still in
    // m_previous, and its translation must not reach the new one.
    m_memo = {};
    const auto plain = find(scan(), "org.example.Viewer.desktop");
    EXPECT_FALSE(plain->localName.has_value());
    EXPECT_EQ(plain->displayName(), "Viewer");
}

// A desktop entry the desktop's own tools refuse is left out of the index, and one they accept
// is in it: each file's fate is checked against `gio launch` of the same file.
TEST_F(VKLAppIndexScanTest, DamagedEntriesAreRefusedAsGioRefusesThem)
{
    // A missing gio fails the test instead of skipping it, because the comparison would otherwise
    // go unmade without notice.
    ASSERT_FALSE(QStandardPaths::findExecutable("gio").isEmpty())
        << "gio is missing: scripts/setup installs it (libglib2.0-bin)";
    // The command is true, which does nothing and exits with 0, so the exit code of gio reflects
    // whether it took the entry and not how a program fared.
    const QByteArray body = "Type=Application\nName=App\nExec=true %f\n";
    const struct {
        const char* file;
        QByteArray text;
        bool accepted;
    } cases[] = {
        {"plain.desktop", "[Desktop Entry]\n" + body, true},
        {"commented.desktop", "# made by hand\n\n[Desktop Entry]\n" + body, true},
        {"windows.desktop", "[Desktop Entry]\r\nType = Application\r\n  Name=App\r\nExec=true\r\n",
         true},
        {"stray-line.desktop", "[Desktop Entry]\n" + body + "this line is damaged\n", false},
        {"key-first.desktop", "Name=Early\n[Desktop Entry]\n" + body, false},
        {"translation-first.desktop", "Name[fr]=Appli\n[Desktop Entry]\n" + body, false},
        {"bad-translation.desktop", "[Desktop Entry]\n" + body + "Name[fr=Appli\n", false},
        {"bad-key.desktop", "[Desktop Entry]\n" + body + "Name[=x\n", false},
        {"no-key.desktop", "[Desktop Entry]\n" + body + "=value\n", false},
        {"latin1.desktop", "[Desktop Entry]\nEncoding=Latin1\n" + body, false},
        {"other-first.desktop", "[Other]\nX=1\n[Desktop Entry]\n" + body, false},
        {"half.desktop", "[Desktop Entry]\n" + body + "[Desktop Action", false},
        // Keys the index never reads are not handed to GLib; what GLib refuses among them still
        // refuses the file.
        {"unread-keys.desktop",
         "[Desktop Entry]\n" + body + "Keywords=a;b;\nKeywords[fr]=c;\nX-Vendor-Id = 7\n", true},
        {"unread-bad-key.desktop", "[Desktop Entry]\n" + body + "Keywords[fr=c\n", false},
        {"unread-spaced-key.desktop", "[Desktop Entry]\n" + body + "X Vendor=1\n", true},
        {"late-latin1.desktop", "[Desktop Entry]\n" + body + "Encoding=Latin1\n", false},
    };
    for (const auto& c : cases)
        writeFile(userApps() + "/" + c.file, c.text);

    // One scan covers all the files; gio is then started once for each.
    const auto output = scan();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        QProcess gio;
        gio.start("gio", {"launch", userApps() + "/" + c.file});
        // False if gio could not be started or ran longer than ten seconds; the test stops there,
        // since no verdict can be read.
        ASSERT_TRUE(gio.waitForFinished(10000));
        // The exit code means something only after a normal exit, so both are checked.
        const bool gioAccepts = gio.exitStatus() == QProcess::NormalExit && gio.exitCode() == 0;
        // Tests the table's expectation against gio itself, and the next check tests the index
        // against the same value, so the two must agree.
        EXPECT_EQ(gioAccepts, c.accepted) << gio.readAllStandardError().toStdString();
        EXPECT_EQ(find(output, c.file) != nullptr, c.accepted);
    }
}

// Covers precedence between folders, identifiers of entries in subfolders, symbolic links and the
// user's association lists in one scan.
TEST_F(VKLAppIndexScanTest, FoldersLinksAndTheListsOfAssociations)
{
    writeFile(userApps() + "/editor.desktop", application("User Editor"));
    writeFile(vendorApps() + "/editor.desktop", application("System Editor"));
    // The hidden entry in the user's folder must also suppress the vendor's visible one of the
    // same name.
    writeFile(userApps() + "/gone.desktop", application("Gone", "Hidden=true\n"));
    writeFile(vendorApps() + "/gone.desktop", application("Gone"));
    // A subfolder becomes part of the identifier with a dash: kde/konsole.desktop is
    // kde-konsole.desktop, the name mimeapps.list uses for it below.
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
    // The entry's own text/plain is removed by the list and text/x-csrc is added, which leaves
    // just the added type.
    EXPECT_EQ(konsole->utis, QStringList({"text/x-csrc"}));
    const auto exported = find(output, "exported.desktop");
    ASSERT_TRUE(exported);
    // The record keeps the path of the link, not that of the file it points to.
    EXPECT_EQ(exported->path, vendorApps() + "/exported.desktop");
    // An entry reached through the link would carry it in its identifier, such as
    // kde-loop-editor.desktop.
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

    // The new text is longer, so the file differs in size and not just in its modification time.
    writeFile(vendorApps() + "/a.desktop", application("A2", "Comment=longer now\n"));
    QFile::remove(vendorApps() + "/b.desktop");
    writeFile(vendorApps() + "/d.desktop", application("D"));
    const auto second = scan();
    // From a, b, c the rescan gives a, c, d: removing b moves c from index 2 to 1, and the new d
    // comes last.
    ASSERT_EQ(second.apps.size(), 3u);
    EXPECT_EQ(second.apps[0]->name, "A2");    // replaced in its place
    EXPECT_EQ(second.apps[1], first.apps[2]); // unchanged: the same record
    EXPECT_EQ(second.apps[2]->identifier, "d.desktop");
    EXPECT_TRUE(second.changed);

    const auto third = scan();
    EXPECT_FALSE(third.changed);
    // Compares pointers, so the records must be the same objects and not merely equal ones.
    EXPECT_EQ(third.apps, second.apps);
    // A file read again with the same content gives the same record object.
    writeFile(vendorApps() + "/c.desktop", application("C"));
    ::utimensat(AT_FDCWD, QFile::encodeName(vendorApps() + "/c.desktop").constData(),
                std::array<timespec, 2>{timespec{0, UTIME_OMIT}, timespec{1, 0}}.data(), 0);
    const auto touched = scan();
    EXPECT_TRUE(touched.changed); // its time changed
    // The modification time is part of a record, so a new time alone replaces the object even
    // though the text is the same.
    EXPECT_NE(touched.apps[1], third.apps[1]);
    EXPECT_EQ(touched.apps[1]->metaModifiedTime, 1);
    // The association lists change a record without its file changing.
    writeFile(userConfig() + "/mimeapps.list", "[Added Associations]\ntext/plain=c.desktop;\n");
    const auto associated = scan();
    EXPECT_TRUE(associated.changed);
    EXPECT_EQ(associated.apps[1]->utis, QStringList({"text/plain"}));
    // Only the record whose associations changed is replaced; its neighbour stays the same object.
    EXPECT_EQ(associated.apps[0], touched.apps[0]);
}

// Hundreds of entries are read on the readers' pool beside the scan's own thread: the records,
// their order and the launchable entries are those one thread finds, and a rescan beside the
// pool keeps every unchanged record.
TEST_F(VKLAppIndexScanTest, ManyEntriesReadBesideTheScanGiveWhatOneThreadGives)
{
    size_t hidden = 0;
    for (int i = 0; i < 300; ++i) {
        // Multiples of 7 are tested first, so 0, 77, 154 and 231 get NoDisplay and not Hidden. Of
        // the 28 multiples of 11 below 300 that leaves 24 hidden entries, and so 276 records.
        const QByteArray extra = i % 7 == 0    ? "NoDisplay=true\n"
                                 : i % 11 == 0 ? "Hidden=true\n"
                                               : "";
        hidden += extra.startsWith("Hidden") ? 1 : 0;
        writeFile(vendorApps() + QStringLiteral("/app%1.desktop").arg(i, 3, 10, QLatin1Char('0')),
                  application("App " + QByteArray::number(i), extra));
    }
    const auto alone = scan();
    // Without clearing both, the second scan could reuse what the first one found, and the
    // comparison would say nothing about reading on the pool.
    m_previous.clear();
    m_memo = {};
    platform::WorkerPool readers(QStringLiteral("test.app-read"), 3);
    const auto beside = scan({}, QStringLiteral("C"), {}, &readers);
    ASSERT_EQ(beside.apps.size(), alone.apps.size());
    ASSERT_EQ(alone.apps.size(), 300u - hidden); // hidden ones are no records
    for (size_t i = 0; i < alone.apps.size(); ++i) {
        EXPECT_EQ(beside.apps[i]->identifier, alone.apps[i]->identifier);
        // The two scans built separate objects, so content is compared here and not pointers.
        EXPECT_TRUE(beside.apps[i]->sameContent(*alone.apps[i])) << i;
    }
    EXPECT_EQ(beside.entries->applications().size(), alone.entries->applications().size());
    // This time the state is left in place, so the records must come back as the same objects.
    const auto again = scan({}, QStringLiteral("C"), {}, &readers);
    EXPECT_FALSE(again.changed);
    EXPECT_EQ(again.apps, beside.apps);
}

// Takes records through encode() and decode() and then rescans. A field lost or altered on the way
// would make the decoded record differ from the fresh one, and the scan would replace it.
TEST_F(VKLAppIndexScanTest, RecordsReadBackFromTheCacheEqualFreshOnes)
{
    writeFile(vendorApps() + "/org.example.Viewer.desktop",
              "[Desktop Entry]\nType=Application\nName=Viewer\nName[de]=Betrachter\n"
              "GenericName=Picture Viewer\nIcon=viewer\nExec=viewer %U\nTryExec=sh\n"
              "MimeType=image/png;image/gif;image/png;\nActions=edit;window;\n\n"
              "[Desktop Action edit]\nName=Edit\nName[de]=Bearbeiten\nExec=viewer --edit %f\n\n"
              "[Desktop Action window]\nName=New Window\nExec=viewer --new-window\n");
    writeFile(vendorApps() + "/plain.desktop", application("Plain"));
    writeFile(vendorApps() + "/sub/nested.desktop",
              application("Nested", "Icon=/opt/nested/icon.png\nMimeType=text/plain;\n"));
    writeFile(vendorApps() + "/quiet.desktop", application("Quiet", "NoDisplay=true\n"));
    // Makes the cached types differ from those in the files: the viewer gains image/jpeg and the
    // nested entry loses its only type.
    writeFile(userConfig() + "/mimeapps.list",
              "[Added Associations]\nimage/jpeg=org.example.Viewer.desktop;\n"
              "[Removed Associations]\ntext/plain=sub-nested.desktop;\n");

    for (const char* locale : {"C", "de_DE.UTF-8"}) {
        // Each round starts empty, so the German one does not build on records made under C.
        m_memo = {};
        m_previous.clear();
        const auto first = scan({}, locale);
        VKLAppIndexDataCache cache = VKLAppIndexDataCache::empty();
        cache.apps = first.apps;
        const auto loaded = VKLAppIndexDataCache::decode(cache.encode());
        ASSERT_TRUE(loaded.has_value());
        ASSERT_EQ(loaded->apps.size(), 3u); // the one not shown stays out of the file

        // The next run starts from the file and reads every entry afresh.
        m_memo = {};
        // Stands in for a program start: the only earlier records are the decoded ones, and there
        // is no memo.
        m_previous = loaded->apps;
        const auto next = scan({}, locale);
        ASSERT_EQ(next.apps.size(), 4u) << locale;
        for (size_t i = 0; i < loaded->apps.size(); ++i)
            EXPECT_EQ(next.apps[i], loaded->apps[i]) << locale << " " << i;
        // The entry missing from the cache counts as new, so it follows the three that were
        // loaded.
        EXPECT_EQ(next.apps[3]->identifier, "quiet.desktop");
    }
}

// Remembered paths add applications from outside the folders, but must not repeat or displace what
// the folders gave.
TEST_F(VKLAppIndexScanTest, RememberedDesktopFilesJoinOnceAfterTheFolders)
{
    writeFile(vendorApps() + "/a.desktop", application("A"));
    writeFile(path("picked/tool.desktop"), application("Tool"));
    writeFile(path("picked/a.desktop"), application("Other A"));
    // Of the four paths only the tool adds a record. The second was already found in its folder,
    // the third has the identifier a.desktop that is already taken, and the last does not exist.
    const auto output = scan({path("picked/tool.desktop"), vendorApps() + "/a.desktop",
                              path("picked/a.desktop"), path("picked/missing.desktop")});
    ASSERT_EQ(output.apps.size(), 2u);
    EXPECT_EQ(output.apps[0]->name, "A");
    EXPECT_EQ(output.apps[1]->path, path("picked/tool.desktop"));
}
