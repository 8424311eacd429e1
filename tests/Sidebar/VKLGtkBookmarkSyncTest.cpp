#include "Sidebar/VKLGtkBookmarkSync.h"

#include "SidebarFixture.h"

#include <QDir>
#include <QFile>
#include <QTest>

using tarnix::test::SidebarTest;

namespace {

class VKLGtkBookmarkSyncTest : public SidebarTest {
protected:
    void SetUp() override
    {
        SidebarTest::SetUp();
        VKLConf::cachedFavoriteUrls().set({});
        for (const char* name : {"Work", "Photos", "Mine", "Later"})
            makeDir(home() + "/" + name);
    }
    QString folder(const QString& name) const { return home() + "/" + name; }
    QByteArray uri(const QString& name) const
    {
        return QUrl::fromLocalFile(folder(name)).toEncoded();
    }
    QString gtkFile() const { return VKLGtkBookmarkSync::defaultFilePath(); }
    QByteArray gtkBytes() const
    {
        QFile file(gtkFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Another program replaces the file as GTK does: a new file renamed over it.
    void writeGtk(const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(gtkFile()).absolutePath());
        writeFile(gtkFile() + ".new", bytes);
        ASSERT_EQ(::rename(QFile::encodeName(gtkFile() + ".new").constData(),
                           QFile::encodeName(gtkFile()).constData()),
                  0);
    }
    QStringList bookmarkNames()
    {
        places.rebuildEntries();
        QStringList names;
        for (const auto& entry : places.group(Type::bookmark).entries)
            names << entry->name;
        return names;
    }
};

} // namespace

// The folders bookmarked in GTK's file show in the sidebar beside ours, named by their labels;
// lines that are no local folders stay in the file untouched.
TEST_F(VKLGtkBookmarkSyncTest, GtkBookmarksShowAndOursAreWrittenBack)
{
    EXPECT_TRUE(gtkFile().startsWith(home())) << "not the test's config folder";
    VKLConf::cachedFavoriteUrls().set({fileUrl(folder("Mine"))});
    writeGtk(uri("Work") + " Office\nsftp://host/srv Server\n" + uri("Photos") + "\n");

    VKLGtkBookmarkSync sync;
    EXPECT_EQ(bookmarkNames(), (QStringList{"Mine", "Office", "Photos"}));

    // Bookmarked here: added to GTK's file, every other line kept.
    EXPECT_TRUE(VKLConf::toggleFavoriteURL(fileUrl(folder("Later"))));
    EXPECT_EQ(gtkBytes(), uri("Work") + " Office\nsftp://host/srv Server\n" + uri("Photos") + "\n" +
                              uri("Later") + "\n");
    // Taken out here: out of GTK's file too, so it does not come back.
    EXPECT_FALSE(VKLConf::toggleFavoriteURL(fileUrl(folder("Work"))));
    EXPECT_EQ(gtkBytes(), "sftp://host/srv Server\n" + uri("Photos") + "\n" + uri("Later") + "\n");
    EXPECT_EQ(bookmarkNames(), (QStringList{"Later", "Mine", "Photos"}));
}

// While the program runs, another program's change of the file shows: a new bookmark joins,
// one it took out leaves.
TEST_F(VKLGtkBookmarkSyncTest, ChangesOfAnotherProgramAreFollowed)
{
    writeGtk(uri("Work") + "\n");
    VKLGtkBookmarkSync sync;
    ASSERT_EQ(bookmarkNames(), QStringList{"Work"});

    writeGtk(uri("Photos") + " Pictures\n");
    EXPECT_TRUE(QTest::qWaitFor([&] { return bookmarkNames() == QStringList{"Pictures"}; }, 5000))
        << bookmarkNames().join(", ").toStdString();
}
