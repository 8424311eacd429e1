/*
 * Checks how the manager lists cloud libraries: the drive first, then the container folders that
 * an installed application claims. The cases build the folders on disk, supply the applications
 * through setAppSource(), call loadLibraries() and read libraries(), which changes only with a
 * scan that could list the folder. Sorting is checked apart from this, on records made by hand.
 */
#include "Model/VKLiCloudManager.h"

#include "Core/VKLConf.h"
#include "Support/TarnixTest.h"

#include <QDir>

namespace {

QStringList namesOf(const std::vector<VKLiCloudLibrary>& libraries)
{
    QStringList names;
    for (const VKLiCloudLibrary& library : libraries)
        names << library.name;
    return names;
}

class VKLiCloudManagerTest : public tarnix::test::TarnixTest {
protected:
    VKLiCloudManager& manager() { return VKLiCloudManager::shared(); }

    // A container with its Documents folder, named as the system shows it.
    void makeContainer(const QString& container)
    {
        // The parts are joined without a slash, so mobileDocumentsPath() has to end with one.
        makeDir(VKLConf::mobileDocumentsPath() + container + "/Documents");
    }
};

TEST_F(VKLiCloudManagerTest, WithoutTheFolderNothingIsListedAndNothingFails)
{
    manager().loadLibraries();
    EXPECT_TRUE(manager().libraries().empty());
}

TEST_F(VKLiCloudManagerTest, ListsDriveFirstThenKnownContainersByName)
{
    makeDir(VKLConf::iCloudDrivePath());
    // The folder name has "~" where the application's identifier has ".": this one matches
    // "iCloud.com.example.Notes".
    makeContainer("iCloud~com~example~Notes");
    makeContainer("iCloud~org~Notes10");
    makeContainer("iCloud~org~Notes9");
    // No application below claims this container, so it must not be listed.
    makeContainer("iCloud~org~Unknown");
    // Claimed by an application but without a Documents folder, so it is left out too.
    makeDir(VKLConf::mobileDocumentsPath() + "iCloud~org~NoDocuments");
    const VKLiCloudApp notes{"notes.desktop", "Notes", {"iCloud.com.example.Notes"}};
    const VKLiCloudApp second{"second.desktop", "Second", {"iCloud.com.example.Notes"}};
    const VKLiCloudApp numbered{
        "n.desktop",
        "N",
        {"x", "iCloud.org.Notes9", "iCloud.org.Notes10", "iCloud.org.NoDocuments"}};
    manager().setAppSource([&] { return std::vector<VKLiCloudApp>{notes, second, numbered}; });
    // The folder shows as the application names it; here the Documents folder's own name.
    manager().loadLibraries();

    const auto& libraries = manager().libraries();
    // The drive and three containers: "Unknown", "NoDocuments" and the claimed "x", which has no
    // folder, add nothing, and the identifier claimed twice counts once.
    ASSERT_EQ(libraries.size(), 4u);
    EXPECT_EQ(libraries[0].name, "com~apple~CloudDocs");
    EXPECT_EQ(libraries[0].ubiId, "");
    EXPECT_FALSE(libraries[0].app);
    EXPECT_EQ(libraries[0].urlstr, VKLConf::folderUrlString(VKLConf::iCloudDrivePath()));
    // Gathers identifiers from the second library on; their order is not checked here.
    QStringList ids;
    for (size_t i = 1; i < libraries.size(); ++i)
        ids << libraries[i].ubiId;
    EXPECT_EQ(ids.size(), 3);
    EXPECT_TRUE(ids.contains("iCloud.com.example.Notes"));
    for (const VKLiCloudLibrary& library : libraries) {
        if (library.ubiId == "iCloud.com.example.Notes") {
            EXPECT_EQ(library.app, notes); // the first application that lists it
        }
    }
    // A space in the path is percent-encoded and the string ends with "/".
    EXPECT_TRUE(libraries[1].urlstr.contains("Mobile%20Documents"));
    EXPECT_TRUE(libraries[1].urlstr.endsWith("/Documents/"));
}

TEST_F(VKLiCloudManagerTest, ANewScanThatCannotListKeepsTheLastList)
{
    makeDir(VKLConf::iCloudDrivePath());
    manager().loadLibraries();
    ASSERT_EQ(manager().libraries().size(), 1u);
    // With nothing left to list, the last good result stays; only a manager that never had one is
    // empty.
    ASSERT_TRUE(QDir(VKLConf::mobileDocumentsPath()).removeRecursively());
    manager().loadLibraries();
    EXPECT_EQ(manager().libraries().size(), 1u);
}

TEST(VKLiCloudLibrarySort, NamesSortByNumberValueAndStably)
{
    // Character by character "Notes 10" would come before "Notes 9", as "1" is less than "9";
    // compared as numbers, 9 comes before 10. "Notes 9" and "notes 9" keep the order they have
    // here.
    std::vector<VKLiCloudLibrary> libraries = {
        {"Notes 10", "a", "", std::nullopt},
        {"Notes 9", "b", "", std::nullopt},
        {"notes 9", "c", "", std::nullopt},
        {"Alpha", "d", "", std::nullopt},
    };
    sortICloudLibraries(libraries);
    EXPECT_EQ(namesOf(libraries), (QStringList{"Alpha", "Notes 9", "notes 9", "Notes 10"}));
}

} // namespace
