#include "Model/VKLFolderReader.h"

#include "Model/EntryTestSupport.h"
#include "Model/VKLParallelSlices.h"
#include "Platform/FileTestHelpers.h"
#include "Support/TarnixTest.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace {

using tarnix::test::makeLink;
using tarnix::test::RawNamedFile;

// What a row shows of an entry, in the order the entries come.
QStringList factsOf(const std::vector<VKLFileEntryPtr>& entries)
{
    QStringList facts;
    for (const VKLFileEntryPtr& e : entries) {
        facts << QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8")
                     .arg(e->name, e->path(), e->link() ? e->link()->path() : QString())
                     .arg(e->isFolder())
                     .arg(e->isLink())
                     .arg(e->isHidden)
                     .arg(e->size)
                     .arg(e->modifiedMsecs().value_or(-1));
    }
    return facts;
}

class VKLFolderReaderTest : public tarnix::test::TarnixTest {
protected:
    void TearDown() override
    {
        VKLParallelSlices::setThreadLimit(8);
        rawFile.reset();
        TarnixTest::TearDown();
    }

    // A folder of `count` items, enough that the reading is split over several threads: files
    // of varied sizes and times, a folder now and then, items hidden by a leading dot or by the
    // folder's ".hidden" file, links to a file, to a folder and to nothing, and a name that is
    // not UTF-8. Answers the names of the items shown while hidden items are not.
    QSet<QString> makeBigFolder(int count)
    {
        const QByteArray folder = platform::encodeFileName(path("big/"));
        makeDir(path("big"));
        QSet<QString> shown;
        QByteArray hiddenList;
        for (int i = 0; i < count; ++i) {
            const QByteArray name = (i % 97 == 0 ? "." : "") + QByteArray("item ") +
                                    QByteArray::number((i * 7919) % count);
            if (i % 500 == 0) {
                EXPECT_EQ(::mkdir((folder + name).constData(), 0755), 0);
            } else {
                const int fd = ::open((folder + name).constData(), O_CREAT | O_WRONLY, 0644);
                EXPECT_GE(fd, 0);
                EXPECT_EQ(::write(fd, "xxxxxx", size_t(i % 7)), i % 7);
                ::close(fd);
                EXPECT_TRUE(tarnix::test::setTimes(platform::decodeFileName(folder + name),
                                                   1'600'000'000 + (i * 104729) % 10'000'000));
            }
            if (i % 89 == 1)
                hiddenList += name + '\n';
            else if (!name.startsWith('.'))
                shown << QString::fromUtf8(name);
        }
        writeFile(path("big/.hidden"), hiddenList);
        // For 6000 items: the second item, a file listed in ".hidden", and a folder.
        EXPECT_TRUE(makeLink(path("big/item 1919"), path("big/to-file")));
        EXPECT_TRUE(makeLink(path("big/item 5500"), path("big/to-folder")));
        EXPECT_TRUE(makeLink(path("big/nowhere"), path("big/dangling")));
        rawFile = std::make_unique<RawNamedFile>(path("big"), "raw\xff name");
        shown << "to-file"
              << "to-folder"
              << "dangling"
              << platform::decodeFileName(
                     rawFile->nativePath().mid(rawFile->nativePath().lastIndexOf('/') + 1));
        return shown;
    }

    QString canonical(const QString& relative) const
    {
        return QFileInfo(path(relative)).canonicalFilePath();
    }

    std::unique_ptr<RawNamedFile> rawFile;
};

// A big folder read on many threads, its items described while the folder is still being
// read, gives the entries a read on one thread gives, with every item, its facts, the sort and
// the index by name; hidden items only when shown.
TEST_F(VKLFolderReaderTest, ABigFolderReadOnManyThreadsMatchesOneThread)
{
    const QSet<QString> shown = makeBigFolder(6000);
    const VKLSortOptions sort{VKLSpaceViewColumnId::modified, true, false};
    for (const bool hiddenVisible : {false, true}) {
        SCOPED_TRACE(hiddenVisible ? "hidden items shown" : "hidden items not shown");
        VKLParallelSlices::setThreadLimit(1);
        const VKLFolderContents alone = VKLFolderReader::read(path("big"), hiddenVisible, sort);
        VKLParallelSlices::setThreadLimit(8);
        const VKLFolderContents threaded = VKLFolderReader::read(path("big"), hiddenVisible, sort);
        ASSERT_FALSE(threaded.error);
        EXPECT_EQ(factsOf(threaded.entries), factsOf(alone.entries));

        const QStringList names = tarnix::test::namesOf(threaded.entries);
        const QSet<QString> nameSet(names.begin(), names.end());
        EXPECT_EQ(names.size(), nameSet.size());
        if (hiddenVisible) {
            EXPECT_EQ(names.size(), 6000 + 4 + 1); // the items, the links, the raw name, .hidden
            EXPECT_TRUE(nameSet.contains(shown));
        } else {
            EXPECT_EQ(nameSet, shown);
        }
        ASSERT_EQ(threaded.byName.size(), names.size());
        for (const VKLFileEntryPtr& entry : threaded.entries)
            ASSERT_EQ(threaded.byName.value(entry->name), entry) << entry->name.toStdString();
        for (size_t i = 1; i < threaded.entries.size(); ++i) {
            ASSERT_LE(threaded.entries[i - 1]->modifiedMsecs().value_or(0),
                      threaded.entries[i]->modifiedMsecs().value_or(0))
                << i;
        }
    }
    const VKLFolderContents all = VKLFolderReader::read(path("big"), true, sort);
    const VKLFileEntryPtr raw = all.byName.value(platform::decodeFileName(
        rawFile->nativePath().mid(rawFile->nativePath().lastIndexOf('/') + 1)));
    ASSERT_TRUE(raw);
    EXPECT_EQ(platform::encodeFileName(raw->path()), rawFile->nativePath());
    EXPECT_TRUE(all.byName.value("item 1919")->isHidden);
    EXPECT_FALSE(all.byName.value("item 5500")->isHidden);
    EXPECT_TRUE(all.byName.value("item 5500")->isFolder());
    EXPECT_EQ(all.byName.value("to-file")->link()->path(), canonical("big/item 1919"));
    EXPECT_EQ(all.byName.value("to-folder")->link()->path(), canonical("big/item 5500"));
    EXPECT_TRUE(all.byName.value("to-folder")->isBrowsableFolder());
    EXPECT_FALSE(all.byName.value("dangling")->link());
}

// A big folder's entries, made in blocks of many by one load, each live on by itself: kept
// entries stay whole after their folder and the rest of its entries went, and each may be let
// go on any thread, in any order (a block freed early or never shows under the sanitizers).
TEST_F(VKLFolderReaderTest, EntriesOfABigLoadOutliveTheirFolderOnAnyThread)
{
    makeBigFolder(3000);
    for (const int threads : {1, 8}) {
        SCOPED_TRACE(threads);
        VKLParallelSlices::setThreadLimit(threads);
        VKLFileEntryPtr root = VKLFileEntry::make(path("big"), nullptr, true, false, true);
        ASSERT_GT(root->children().size(), 2000u);
        std::vector<VKLFileEntryPtr> kept;
        QStringList keptFacts;
        for (size_t i = 0; i < root->children().size(); i += 97) {
            kept.push_back(root->children()[i]);
            keptFacts << factsOf({kept.back()});
        }
        root.reset();
        QStringList facts;
        for (const VKLFileEntryPtr& entry : kept) {
            EXPECT_FALSE(entry->parent());
            facts << factsOf({entry});
        }
        EXPECT_EQ(facts, keptFacts);
        std::vector<VKLFileEntryPtr> elsewhere(kept.begin() + qsizetype(kept.size() / 2),
                                               kept.end());
        kept.resize(kept.size() / 2);
        std::thread other([entries = std::move(elsewhere)]() mutable { entries.clear(); });
        while (!kept.empty())
            kept.pop_back();
        other.join();
    }
}

// The index of a big folder's load finds every item by its name, a name that is not UTF-8
// too, and follows the changes after the load: renames (on the disk, through the entry), items
// taken out and put in, and a reload.
TEST_F(VKLFolderReaderTest, TheIndexOfABigLoadFollowsRenamesRemovalsAndReloads)
{
    makeBigFolder(3000);
    for (const int threads : {1, 8}) {
        SCOPED_TRACE(threads);
        VKLParallelSlices::setThreadLimit(threads);
        const VKLFileEntryPtr root = VKLFileEntry::make(path("big"), nullptr, true, false, true);
        const auto expectEveryChildFound = [&] {
            ASSERT_EQ(root->childMap().size(), qsizetype(root->children().size()));
            for (const VKLFileEntryPtr& child : root->children())
                ASSERT_EQ(root->childNamed(child->name), child) << child->name.toStdString();
        };
        ASSERT_NO_FATAL_FAILURE(expectEveryChildFound());

        const QString rawName = platform::decodeFileName(
            rawFile->nativePath().mid(rawFile->nativePath().lastIndexOf('/') + 1));
        const VKLFileEntryPtr raw = root->childNamed(rawName);
        ASSERT_TRUE(raw);
        // Three plain files of the folder, by whatever names they have.
        std::vector<VKLFileEntryPtr> files;
        for (const VKLFileEntryPtr& child : root->children()) {
            if (files.size() < 3 && child->name.startsWith("item ") && !child->isFolder())
                files.push_back(child);
        }
        ASSERT_EQ(files.size(), 3u);
        const VKLFileEntryPtr plain = files[0];
        const QString plainName = plain->name;
        ASSERT_TRUE(plain->rename(plainName + " renamed"));
        EXPECT_EQ(root->childNamed(plainName + " renamed"), plain);
        EXPECT_FALSE(root->childNamed(plainName));

        const QString goneName = files[1]->name;
        ASSERT_TRUE(QFile::remove(files[1]->path()));
        EXPECT_EQ(root->removeDescendants({files[1]->path()}), 1);
        EXPECT_FALSE(root->childNamed(goneName));
        writeFile(path("big/item new"));
        const VKLFileEntryPtr added = root->addChildForPath(path("big/item new"));
        ASSERT_TRUE(added);
        EXPECT_EQ(root->childNamed("item new"), added);
        EXPECT_EQ(root->childNamed(rawName), raw);
        ASSERT_NO_FATAL_FAILURE(expectEveryChildFound());

        const QString movedName = files[2]->name;
        ASSERT_TRUE(QFile::rename(path("big/" + movedName), path("big/" + movedName + " moved")));
        root->reload();
        EXPECT_FALSE(root->childNamed(movedName));
        EXPECT_TRUE(root->childNamed(movedName + " moved"));
        EXPECT_EQ(root->childNamed(plainName + " renamed"), plain);
        EXPECT_EQ(root->childNamed(rawName), raw);
        ASSERT_NO_FATAL_FAILURE(expectEveryChildFound());

        // Back as it was for the next round.
        ASSERT_TRUE(plain->rename(plainName));
        ASSERT_TRUE(QFile::rename(path("big/" + movedName + " moved"), path("big/" + movedName)));
        ASSERT_TRUE(QFile::rename(path("big/item new"), path("big/" + goneName)));
    }
}

// A big load after another was dropped takes the first one's memory again (its entries'
// blocks, its index, its sort's list): it shows its own items only, sorted, every one found by
// its name and none of the first folder's; entries of the first load still held keep their
// facts, as the blocks they sit in are not taken while they live.
TEST_F(VKLFolderReaderTest, ABigLoadAfterAnotherShowsOnlyItsOwnItems)
{
    makeBigFolder(3000);
    makeDir(path("other"));
    QSet<QString> otherNames;
    for (int i = 0; i < 2900; ++i) {
        const QString name = QStringLiteral("other %1").arg(i);
        writeFile(path("other/" + name), QByteArray(i % 5, 'x'));
        ASSERT_TRUE(tarnix::test::setTimes(path("other/" + name), 1'500'000'000 + (i * 7) % 9973));
        otherNames << name;
    }
    const VKLSortOptions byDate{VKLSpaceViewColumnId::modified, true, false};
    for (const int threads : {1, 8}) {
        SCOPED_TRACE(threads);
        VKLParallelSlices::setThreadLimit(threads);
        VKLFolderContents first = VKLFolderReader::read(path("big"), false, byDate);
        ASSERT_GT(first.entries.size(), 2000u);
        std::vector<VKLFileEntryPtr> held;
        QStringList heldFacts;
        for (size_t i = 0; i < first.entries.size(); i += 61) {
            held.push_back(first.entries[i]);
            heldFacts << factsOf({held.back()});
        }
        const QStringList firstNames = tarnix::test::namesOf(first.entries);
        first = {};

        const VKLFolderContents second = VKLFolderReader::read(path("other"), false, byDate);
        ASSERT_FALSE(second.error);
        const QStringList names = tarnix::test::namesOf(second.entries);
        EXPECT_EQ(QSet<QString>(names.begin(), names.end()), otherNames);
        EXPECT_EQ(second.byName.size(), qsizetype(second.entries.size()));
        for (const VKLFileEntryPtr& entry : second.entries)
            ASSERT_EQ(second.byName.value(entry->name), entry) << entry->name.toStdString();
        for (const QString& name : firstNames)
            ASSERT_FALSE(second.byName.value(name)) << name.toStdString();
        for (size_t i = 1; i < second.entries.size(); ++i) {
            ASSERT_LE(second.entries[i - 1]->modifiedMsecs(), second.entries[i]->modifiedMsecs())
                << i;
        }
        EXPECT_EQ(factsOf(held), heldFacts);
    }
}

// A read given up (the pane went elsewhere) answers no entries and no error, however far the
// threads had come.
TEST_F(VKLFolderReaderTest, AGivenUpReadAnswersNothing)
{
    makeBigFolder(5000);
    const std::atomic<bool> cancelled{true};
    const VKLFolderContents contents = VKLFolderReader::read(
        path("big"), false, {VKLSpaceViewColumnId::name, true, false}, &cancelled);
    EXPECT_TRUE(contents.entries.empty());
    EXPECT_TRUE(contents.byName.isEmpty());
    EXPECT_FALSE(contents.error);
}

} // namespace
