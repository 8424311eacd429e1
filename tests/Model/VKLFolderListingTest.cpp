#include "Model/VKLFolderListing.h"

#include "Platform/Files/OwnTemporaries.h"
#include "Support/TarnixTest.h"

namespace tarnix::test {
namespace {

using platform::OwnTemporaries;

class VKLFolderListingTest : public TarnixTest {};

QStringList namesIn(const QString& folder, bool hiddenVisible)
{
    const VKLFolderListing listing(folder, hiddenVisible);
    QStringList names;
    for (qsizetype i = 0; i < listing.size(); ++i)
        names << listing.name(i);
    names.sort();
    return names;
}

// A folder never lists what our copies and archives write in flight, hidden files shown or not;
// a user's files with like names are listed, and libzip's file only counts as ours while the
// archive beside it is being written.
TEST_F(VKLFolderListingTest, LeavesOutOurOwnTemporaryFilesInFlight)
{
    writeFile(path("f/photo.jpg"));
    writeFile(path("f/") + OwnTemporaries::newPartName(), "half a copy");
    writeFile(path("f/.tarnix-notours.part"));
    writeFile(path("f/Archive.zip"));
    writeFile(path("f/Archive.zip.a1B2c3"));
    writeFile(path("f/notes.zip.backup"));

    OwnTemporaries::archiveStarted(path("f/Archive.zip"));
    EXPECT_EQ(namesIn(path("f"), true), QStringList({".tarnix-notours.part", "Archive.zip",
                                                     "notes.zip.backup", "photo.jpg"}));
    EXPECT_EQ(namesIn(path("f/"), false),
              QStringList({"Archive.zip", "notes.zip.backup", "photo.jpg"}));
    OwnTemporaries::archiveEnded(path("f/Archive.zip"));
    EXPECT_EQ(namesIn(path("f"), false),
              QStringList({"Archive.zip", "Archive.zip.a1B2c3", "notes.zip.backup", "photo.jpg"}));
}

} // namespace
} // namespace tarnix::test
