#include "Model/VKLFolderListing.h"

#include "Platform/Files/OwnTemporaries.h"
#include "Support/TarnixTest.h"

#include <thread>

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
    writeFile(path("f/") + OwnTemporaries::newAsideName(), "the item being replaced");
    // Set aside by a run that ended before it could put the item back: the user's to find.
    writeFile(path("f/.tarnix-0123456789abcdef.aside"));
    writeFile(path("f/.tarnix-notours.part"));
    writeFile(path("f/Archive.zip"));
    writeFile(path("f/Archive.zip.a1B2c3"));
    writeFile(path("f/notes.zip.backup"));

    OwnTemporaries::archiveStarted(path("f/Archive.zip"));
    EXPECT_EQ(namesIn(path("f"), true),
              QStringList({".tarnix-0123456789abcdef.aside", ".tarnix-notours.part", "Archive.zip",
                           "notes.zip.backup", "photo.jpg"}));
    EXPECT_EQ(namesIn(path("f/"), false),
              QStringList({"Archive.zip", "notes.zip.backup", "photo.jpg"}));
    OwnTemporaries::archiveEnded(path("f/Archive.zip"));
    EXPECT_EQ(namesIn(path("f"), false),
              QStringList({"Archive.zip", "Archive.zip.a1B2c3", "notes.zip.backup", "photo.jpg"}));
}

// A reading stopped after some parts goes on from another thread where it stopped: every item
// comes once, in whole parts up to the stop, and nothing is handed out twice at the end; the
// hidden ones stay out either way.
TEST_F(VKLFolderListingTest, AReadingStoppedAfterSomePartsGoesOnFromAnotherThread)
{
    QStringList all;
    for (int i = 0; i < 1000; ++i) {
        const QString name = (i % 10 == 0 ? "." : "") + QStringLiteral("item %1").arg(i);
        writeFile(path("f/") + name);
        if (!name.startsWith(u'.'))
            all << name;
    }
    all.sort();
    const struct {
        const char* name;
        qsizetype partSize;
        qsizetype stopAfter;
        qsizetype expectedFirst; // the items handed out before the stop
    } cases[] = {
        {"parts of 64, stop after 200", 64, 200, 256},
        {"parts of 100, stop after 300", 100, 300, 300},
        {"stop after more than there are", 64, 5000, 900},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VKLFolderListing listing(path("f"), false, VKLFolderListing::Reading::inParts);
        std::vector<std::unique_ptr<VKLFolderListing::Part>> parts;
        const auto keep = [&](std::unique_ptr<VKLFolderListing::Part> part) {
            parts.push_back(std::move(part));
        };
        const bool ended = listing.readInParts(c.partSize, keep, c.stopAfter);
        qsizetype first = 0;
        for (const auto& part : parts) {
            first += qsizetype(part->names.size());
            EXPECT_LE(qsizetype(part->names.size()), c.partSize);
        }
        EXPECT_EQ(first, c.expectedFirst);
        EXPECT_EQ(ended, c.expectedFirst == all.size());
        bool endedThere = false;
        std::thread([&] { endedThere = listing.readInParts(c.partSize, keep); }).join();
        EXPECT_TRUE(endedThere);
        QStringList names;
        for (const auto& part : parts) {
            EXPECT_FALSE(part->names.empty());
            for (const char* name : part->names)
                names << QString::fromUtf8(name);
        }
        names.sort();
        EXPECT_EQ(names, all);
        EXPECT_EQ(listing.size(), all.size());
    }
}

} // namespace
} // namespace tarnix::test
