/*
 * Checks which attributes an entry keeps, reads again or takes from elsewhere when its item is
 * missing, unchanged, renamed or still being produced by an operation. The tests build real files
 * in the fixture's folder, make an entry over them, change the disk behind the entry's back, then
 * call prepare or prepareExtra and compare. Running operations are simulated through the shared
 * busy-check source, which reads the fixture's own list whenever it is asked, so emptying that
 * list or finishing an item changes what entries see. Checks that need a birth time or the
 * immutable attribute are skipped where the file system cannot give them.
 */
#include "Model/EntryTestSupport.h"
#include "Model/VKLBusyCheckSources.h"
#include "Model/VKLFileEntry.h"
#include "Operations/VKLFileOperationItem.h"
#include "Platform/FileTestHelpers.h"
#include "Support/TarnixTest.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <cmath>
#include <fcntl.h>
#include <limits>
#include <optional>
#include <sys/stat.h>

namespace {

using tarnix::test::setTimes;

// The item's birth time (`birth`) or status-change time in milliseconds, as the system tells
// them; none when the file system keeps no birth time.
std::optional<qint64> timeOf(const QString& path, bool birth)
{
    struct statx facts {};
    // Not following links makes a link report its own times instead of its target's.
    if (::statx(AT_FDCWD, QFile::encodeName(path).constData(), AT_SYMLINK_NOFOLLOW,
                STATX_BTIME | STATX_CTIME, &facts) != 0)
        return std::nullopt;
    // statx can succeed without a birth time, so the mask it fills in decides whether stx_btime
    // means anything.
    if (birth && !(facts.stx_mask & STATX_BTIME))
        return std::nullopt;
    const statx_timestamp& time = birth ? facts.stx_btime : facts.stx_ctime;
    // Widened before multiplying, and cut rather than rounded: 2 s and 1,999,999 ns give 2001 ms.
    return qint64(time.tv_sec) * 1000 + time.tv_nsec / 1000000;
}

class VKLFileEntryAttributesTest : public tarnix::test::TarnixTest {
protected:
    // The entry reads its attributes while it is made (the last flag) but neither lists children
    // nor has a parent.
    VKLFileEntryPtr entryAt(const QString& relative)
    {
        return VKLFileEntry::make(path(relative), nullptr, false, false, true);
    }

    // Makes an operation look as if it were running. Each size becomes one regular file to copy,
    // so {10, 20} stands for 30 bytes in all. The item is returned non-const so that a test can
    // set finished later.
    std::shared_ptr<VKLFileOperationItem> running(VKLFileOperation action, const QString& from,
                                                  const QString& target,
                                                  std::vector<quint64> sizes = {})
    {
        auto item = std::make_shared<VKLFileOperationItem>(action, from, target);
        item->setTarget(target);
        VKLFileOperationItem::CopyItems copies;
        for (quint64 size : sizes)
            copies.push_back({from, target, VKLFileCopyItemType::regular, size});
        item->setCopyItems(std::move(copies));
        items.push_back(item);
        // The lambda captures the fixture, not a copy of the list, so a later items.clear() or a
        // changed finished flag takes effect without registering again.
        VKLBusyCheckSources::shared().setSource([this] { return runningItemsOf(items); });
        return item;
    }

    std::vector<std::shared_ptr<const VKLFileOperationItem>> items;
};

// Existence and the loaded time follow the disk, while size and date stay at the last values read,
// so a vanished item can still be described.
TEST_F(VKLFileEntryAttributesTest, AMissingItemKeepsWhatWasReadBefore)
{
    const auto missing = entryAt("nothing/here.txt");
    EXPECT_FALSE(missing->isExists);
    EXPECT_FALSE(missing->loadedModifiedTime());
    EXPECT_EQ(missing->name, "here.txt");

    writeFile(path("file"), "12345");
    ASSERT_TRUE(setTimes(path("file"), 1'500'000'000, 250'000'000));
    const auto entry = entryAt("file");
    EXPECT_TRUE(entry->isExists);
    EXPECT_EQ(entry->size, 5u);
    // 1,500,000,000 s and 250,000,000 ns make 1,500,000,000,250 ms.
    EXPECT_EQ(entry->modifiedDate()->toMSecsSinceEpoch(), 1'500'000'000'250);
    ASSERT_TRUE(entry->loadedModifiedTime());
    EXPECT_EQ(entry->loadedModifiedTime()->tv_nsec, 250'000'000);

    QFile::remove(path("file"));
    // prepare reports the loss and clears the loaded time, which is what forces a full read should
    // the item come back.
    EXPECT_FALSE(entry->prepare());
    EXPECT_FALSE(entry->isExists);
    EXPECT_FALSE(entry->loadedModifiedTime());
    EXPECT_EQ(entry->size, 5u);
    EXPECT_TRUE(entry->modifiedDate());
}

TEST_F(VKLFileEntryAttributesTest, AttributesAreReadAgainOnlyWhenTheModificationTimeChanged)
{
    writeFile(path("file"), "abc");
    ASSERT_TRUE(setTimes(path("file"), 1'600'000'000));
    const auto entry = entryAt("file");
    entry->prepareExtra();
    EXPECT_EQ(entry->size, 3u);

    // Same time, new contents and tags: the tags are read on every call, the rest is not.
    writeFile(path("file"), "abcdef");
    // Writing moved the modification time, so it is put back. With the time equal, size stays at 3
    // although the file now holds six bytes.
    ASSERT_TRUE(setTimes(path("file"), 1'600'000'000));
    ASSERT_TRUE(tarnix::test::setTagAttribute(path("file"), "Red,Blue"));
    EXPECT_TRUE(entry->prepare());
    entry->prepareExtra();
    EXPECT_EQ(entry->size, 3u);
    EXPECT_EQ(entry->tags, (QStringList{"Red", "Blue"}));

    // A nanosecond is enough.
    ASSERT_TRUE(setTimes(path("file"), 1'600'000'000, 1));
    // The main and the extra attributes each remember the time they were read at. prepare renews
    // only the main ones, and the extra ones count as unread until prepareExtra runs.
    EXPECT_TRUE(entry->prepare());
    EXPECT_EQ(entry->size, 6u);
    EXPECT_FALSE(entry->loadedExtraModifiedTime()) << "read at another time: to be read again";
    entry->prepareExtra();
    ASSERT_TRUE(entry->loadedExtraModifiedTime());
    EXPECT_EQ(entry->loadedExtraModifiedTime()->tv_nsec, 1);
}

// "Created" is when the item was made: a chmod, a rename and a tag, written by another program,
// move the item's status-change time but never its creation date.
TEST_F(VKLFileEntryAttributesTest, TheCreationDateIsTheBirthTimeThatStatusChangesLeaveAlone)
{
    writeFile(path("made.txt"), "x");
    const std::optional<qint64> birth = timeOf(path("made.txt"), true);
    if (!birth)
        GTEST_SKIP() << "the test folder's file system keeps no birth time";
    const auto made = entryAt("made.txt");
    ASSERT_TRUE(made->creationDate());
    EXPECT_EQ(made->creationDate()->toMSecsSinceEpoch(), *birth);

    // Changed until the change time has left the birth time's millisecond behind.
    bool readable = true;
    // Each round flips the owner's read permission, which moves the change time. An empty optional
    // compares less than any value, so a failed read of the time just means another round.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        readable = !readable;
        QFile::setPermissions(path("made.txt"),
                              readable ? QFile::ReadOwner | QFile::WriteOwner : QFile::WriteOwner);
        return timeOf(path("made.txt"), false) > birth;
    }));
    ASSERT_TRUE(QFile::rename(path("made.txt"), path("renamed.txt")));
    // The loop may end with the file write-only, so reading is allowed again before the entry is
    // made.
    ASSERT_TRUE(QFile::setPermissions(path("renamed.txt"), QFile::ReadOwner | QFile::WriteOwner));
    tarnix::test::setTagAttribute(path("renamed.txt"), "Red"); // where extended attributes are kept
    const auto renamed = entryAt("renamed.txt");
    ASSERT_TRUE(renamed->creationDate());
    EXPECT_EQ(renamed->creationDate()->toMSecsSinceEpoch(), *birth);
    // Confirms that the change time did move on; otherwise equal dates above would prove nothing.
    EXPECT_GT(*timeOf(path("renamed.txt"), false), *birth);
}

// While a copy or move is unfinished, the entry at its target answers with the source's kind and
// date and the sum of the copy items' sizes, even before anything exists at the target.
TEST_F(VKLFileEntryAttributesTest, AnItemARunningCopyProducesIsReadFromItsSource)
{
    writeFile(path("source/inside"), "x");
    ASSERT_TRUE(setTimes(path("source"), 1'400'000'000));
    makeDir(path("target"));
    for (const auto action : {VKLFileOperation::copy, VKLFileOperation::move}) {
        // Drops the finished item of the round before, so that only this round's action can supply
        // a source.
        items.clear();
        const auto item = running(action, path("source"), path("target/source"), {10, 20});
        const auto entry = entryAt("target/source");
        EXPECT_EQ(entry->sourcePath(), path("source"));
        EXPECT_TRUE(entry->isExists);
        EXPECT_TRUE(entry->isFolder());
        EXPECT_EQ(entry->size, 30u);
        EXPECT_EQ(entry->modifiedDate()->toSecsSinceEpoch(), 1'400'000'000);
        ASSERT_TRUE(entry->addedDate());
        // Only the upper bound is checked: the added date may be at most 60 seconds old.
        EXPECT_LE(entry->addedDate()->secsTo(QDateTime::currentDateTimeUtc()), 60);
        EXPECT_FALSE(entry->isExpandable());
        // A reload refreshes it but does not list what the copy is still writing.
        writeFile(path("target/source/partial"));
        // Marked open by hand, so the empty list after the reload is due to the running copy and
        // not to a closed folder.
        entry->expanded = true;
        entry->reload();
        EXPECT_TRUE(entry->children().empty());
        EXPECT_EQ(entry->size, 30u);
        // The partial folder has to go before the operation is finished, or the entry would be
        // found on disk and isExists would stay true.
        ASSERT_TRUE(QDir(path("target/source")).removeRecursively());

        // Once finished, the item no longer supplies a source; the next prepare looks at the
        // target path itself and finds nothing.
        item->finished = true;
        entry->prepare();
        EXPECT_EQ(entry->sourcePath(), std::nullopt);
        EXPECT_FALSE(entry->isExists);
    }

    const tarnix::test::ImmutableFlag locked(path("source"));
    if (!locked.isSet())
        GTEST_SKIP() << "the immutable attribute needs root and a file system that keeps it";
    items.clear();
    running(VKLFileOperation::copy, path("source"), path("target/source"));
    // The immutable attribute is the one thing here not taken over from the source: the copy being
    // made is not locked, the source is.
    EXPECT_FALSE(entryAt("target/source")->isLocked());
    EXPECT_TRUE(entryAt("source")->isLocked());
}

TEST_F(VKLFileEntryAttributesTest, ExtraAttributesFindLinkTargetsAndNamesOfHomeFolders)
{
    makeDir(home() + "/Desktop/Inner");
    ASSERT_TRUE(tarnix::test::makeLink(home() + "/Desktop", home() + "/desk-link"));
    const struct {
        QString path;
        bool link;
        bool localName;
    } cases[] = {
        {home() + "/Desktop", false, true},
        {home() + "/Desktop/Inner", false, false},
        {home() + "/desk-link", true, false},
    };
    for (const auto& c : cases) {
        // Only the Desktop folder itself has a stored local name; a folder inside it and a link
        // pointing at it have none.
        const auto entry = VKLFileEntry::make(c.path, nullptr, false, false, true);
        entry->prepareExtra();
        EXPECT_EQ(entry->isLink(), c.link) << c.path.toStdString();
        EXPECT_EQ(entry->storedLocalName().has_value(), c.localName) << c.path.toStdString();
    }
}

TEST_F(VKLFileEntryAttributesTest, DurationTextRoundsHalfSecondsUp)
{
    // Rounding comes before the split into units: 3599.6 becomes 3600 and so 01:00:00, never
    // 59:60. Hours appear from 3600 s on and are not wrapped into days, so 450000 s is 125:00:00.
    // Negative values and NaN read as zero.
    const struct {
        double seconds;
        QString text;
    } cases[] = {
        {0.4, "00:00"},          {0.5, "00:01"},       {59.0, "00:59"},
        {3599.0, "59:59"},       {3599.6, "01:00:00"}, {36000.0, "10:00:00"},
        {450000.0, "125:00:00"}, {-3.0, "00:00"},      {std::nan(""), "00:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VKLFileEntry::durationText(c.seconds), c.text) << c.seconds;
    // For infinity the exact text is left open; the call only has to return something.
    EXPECT_FALSE(VKLFileEntry::durationText(std::numeric_limits<double>::infinity()).isEmpty());
}

} // namespace
