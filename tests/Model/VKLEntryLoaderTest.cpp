/*
 * Checks that loading and reloading folders in the background gives the same tree as the
 * synchronous calls. A request returns at once, and the children and the answer arrive later on
 * the main thread, so the tests run the event loop until a callback has set a flag or value. In
 * between, some of them change the entry, the tree or the disk to pin down which state the result
 * must respect. Two tests use thousands of files so that reading in parallel is covered, and the
 * last destroys the loader with requests still open.
 */
#include "Model/VKLEntryLoader.h"

#include "Model/EntryTestSupport.h"
#include "Model/VKLFileEntry.h"
#include "Model/VKLParallelSlices.h"
#include "Platform/FileTestHelpers.h"
#include "Platform/Runtime/Collation.h"
#include "Support/TarnixTest.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QThread>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using tarnix::test::namesOf;

// What a view shows of one child, to compare two loads of the same folder.
QStringList factsOf(const std::vector<VKLFileEntryPtr>& children)
{
    // The lines follow the order of the children, so comparing two lists compares the sorting as
    // well.
    QStringList facts;
    for (const VKLFileEntryPtr& child : children) {
        // Tags without a value print as a dash, which keeps them apart from an empty list, which
        // prints nothing.
        facts << QStringLiteral("%1 %2 %3 %4 %5 %6")
                     .arg(child->name)
                     .arg(child->size)
                     .arg(child->isFolder())
                     .arg(child->isHidden)
                     .arg(child->modifiedDate()->toMSecsSinceEpoch())
                     .arg(child->tags.value_or(QStringList{"-"}).join(','));
    }
    return facts;
}

// Gives each test a small folder with one item of each sort: plain files, a hidden one, a tagged
// one, a subfolder and a link.
class VKLEntryLoaderTest : public tarnix::test::TarnixTest {
protected:
    void SetUp() override
    {
        // Shown by name, root reads a.txt, b.txt, link, sub. Several tests rely on these four,
        // with .hidden as a fifth only where hidden items are visible.
        TarnixTest::SetUp();
        writeFile(path("root/b.txt"), "bb");
        writeFile(path("root/a.txt"), "a");
        writeFile(path("root/.hidden"), "h");
        writeFile(path("root/sub/x"));
        ASSERT_TRUE(tarnix::test::setTagAttribute(path("root/a.txt"), "Work"));
        ASSERT_TRUE(tarnix::test::makeLink(path("root/a.txt"), path("root/link")));
        loader = std::make_unique<VKLEntryLoader>();
    }

    VKLFileEntryPtr unloaded(const QString& relative, bool hiddenVisible = false)
    {
        // The entry is made from what is on disk now, but its children are not read. Setting the
        // sort options here means a later load has an order to use.
        auto entry = VKLFileEntry::make(path(relative), nullptr, false, hiddenVisible, true);
        entry->sortChildren(VKLSpaceViewColumnId::name, true, false);
        return entry;
    }

    // Waits for the answer of one load and checks it arrived on the main thread.
    std::optional<bool> loadAsync(const VKLFileEntryPtr& entry, bool force = false)
    {
        // Empty until the callback runs, so that "no answer yet" differs from the answer false.
        std::optional<bool> answer;
        loader->loadChildren(entry, force, [&](bool loaded) {
            EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
            answer = loaded;
        });
        // Waiting this way keeps the event loop running. Blocking the main thread instead would
        // hold back the very answer it waits for.
        EXPECT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }));
        return answer;
    }

    // Held by pointer so that a test can destroy the loader in the middle of its work.
    std::unique_ptr<VKLEntryLoader> loader;
};

TEST_F(VKLEntryLoaderTest, LoadsOnTheMainThreadWhatTheSynchronousLoadGives)
{
    for (const bool hiddenVisible : {false, true}) {
        const auto expected = unloaded("root", hiddenVisible);
        // The synchronous load of a second entry for the same folder serves as the expected
        // result.
        ASSERT_TRUE(expected->loadChildren(false));

        const auto entry = unloaded("root", hiddenVisible);
        std::optional<bool> answer;
        loader->loadChildren(entry, false, [&](bool loaded) { answer = loaded; });
        // Nothing half-done is visible: the children appear in one step.
        EXPECT_TRUE(entry->expanded);
        EXPECT_TRUE(entry->children().empty());
        ASSERT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }));
        EXPECT_EQ(answer, true);
        EXPECT_EQ(factsOf(entry->children()), factsOf(expected->children()));
        for (const VKLFileEntryPtr& child : entry->children()) {
            EXPECT_EQ(child->parent(), entry);
            // The list and the lookup by name must lead to the same object, not merely to equal
            // ones.
            EXPECT_EQ(entry->childNamed(child->name), child);
        }
    }
}

TEST_F(VKLEntryLoaderTest, AnswersInTheOrderOfTheRequests)
{
    // Each callback notes how many children it can see. Were the second answered ahead of the
    // first load, it would note 0 instead of 4. The third request is for a file, which has nothing
    // to list yet answers true, noted as 100.
    const auto entry = unloaded("root");
    std::vector<size_t> seen;
    loader->loadChildren(entry, false, [&](bool) { seen.push_back(entry->children().size()); });
    // Already expanded: answered at once, yet after the first load is in place.
    loader->loadChildren(entry, false, [&](bool) { seen.push_back(entry->children().size()); });
    const auto file = unloaded("root/a.txt");
    loader->loadChildren(file, false, [&](bool loaded) { seen.push_back(loaded ? 100 : 0); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen.size() == 3; }));
    EXPECT_EQ(seen, (std::vector<size_t>{4, 4, 100}));
}

TEST_F(VKLEntryLoaderTest, SortsByTheOptionsTheEntryHasWhenTheResultArrives)
{
    const auto entry = unloaded("root");
    std::optional<bool> answer;
    loader->loadChildren(entry, false, [&](bool loaded) { answer = loaded; });
    // Only the field is set, with no call to sort again. The loader must read it when the result
    // arrives, not when the request was made.
    entry->sortAscend = false;
    ASSERT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }));
    EXPECT_EQ(namesOf(entry->children()), (QStringList{"sub", "link", "b.txt", "a.txt"}));
    // The children take on the changed option too, not just the places it gives them.
    EXPECT_FALSE(entry->children().front()->sortAscend);
}

TEST_F(VKLEntryLoaderTest, AFailedListingIsReported)
{
    // Made while "sub" is still a folder, so the entry goes on treating the path as one after the
    // swap below.
    const auto gone = unloaded("root/sub");
    // A file in the folder's place passes the permission check; its listing fails.
    ASSERT_TRUE(QDir(path("root/sub")).removeRecursively());
    writeFile(path("root/sub"), "x");
    EXPECT_EQ(loadAsync(gone), false);
    ASSERT_TRUE(gone->prepareError());
    // The error code shows that the listing itself failed, since a refused permission would give a
    // different one.
    EXPECT_EQ(gone->prepareError()->errnoValue(), ENOTDIR);
}

TEST_F(VKLEntryLoaderTest, ReloadsInTheBackgroundKeepingTheEntries)
{
    const auto root = unloaded("root");
    ASSERT_TRUE(root->loadChildren(false));
    const auto a = root->childNamed("a.txt");
    const auto sub = root->childNamed("sub");
    // The subfolder is opened as well, because the reload is expected to reach into it and find
    // "y".
    ASSERT_TRUE(sub->loadChildren(false));
    const auto x = sub->childNamed("x");

    QFile::remove(path("root/b.txt"));
    writeFile(path("root/c.txt"), "ccc");
    writeFile(path("root/sub/y"));
    ASSERT_TRUE(tarnix::test::setTimes(path("root/a.txt"), 1'000'000'000));
    bool done = false;
    loader->reload(root, [&] { done = true; });
    // Checked straight after the request: b.txt is gone from the disk but still in the tree, and
    // c.txt is not there yet. The change shows only once the answer comes.
    EXPECT_EQ(namesOf(root->children()), (QStringList{"a.txt", "b.txt", "link", "sub"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }));

    EXPECT_EQ(namesOf(root->children()), (QStringList{"a.txt", "c.txt", "link", "sub"}));
    EXPECT_EQ(root->childNamed("a.txt"), a);
    EXPECT_EQ(a->modifiedDate()->toSecsSinceEpoch(), 1'000'000'000);
    EXPECT_EQ(root->childNamed("sub"), sub);
    EXPECT_EQ(namesOf(sub->children()), (QStringList{"x", "y"}));
    EXPECT_EQ(sub->childNamed("x"), x);
    EXPECT_EQ(root->childNamed("c.txt")->parent(), root);

    // A child the tree gained while the worker read stays the same object.
    writeFile(path("root/d.txt"));
    done = false;
    loader->reload(root, [&] { done = true; });
    const auto d = VKLFileEntry::make(path("root/d.txt"), root, false, false, true);
    // The new file is on disk before the reload starts, so the worker may list it while the tree
    // gets its own entry for it here. The two must be merged by name: a, c, d, link and sub make
    // five, and a sixth child would be a duplicate.
    root->insertChildren({d});
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }));
    EXPECT_EQ(root->childNamed("d.txt"), d);
    EXPECT_EQ(root->children().size(), 5u);
}

TEST_F(VKLEntryLoaderTest, ABigFolderReadsTheSameOnEveryPath)
{
    // Enough items that the reading is split over several threads.
    const int count = 5000;
    makeDir(path("big"));
    const QByteArray folder = platform::encodeFileName(path("big/"));
    // The number decides the item: multiples of 500 are folders, other multiples of 10 have no
    // extension, and the rest end in .txt. Item 4321 is thus "item 4321.txt" with 4321 % 7 = 2
    // bytes.
    for (int i = 0; i < count; ++i) {
        const QByteArray name = folder + "item " + QByteArray::number(i) + (i % 10 ? ".txt" : "");
        if (i % 500 == 0) {
            ASSERT_EQ(::mkdir(name.constData(), 0755), 0);
            continue;
        }
        const int fd = ::open(name.constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0);
        // Sizes run from 0 to 6, and the six letters are just enough for the longest.
        ASSERT_EQ(::write(fd, "xxxxxx", i % 7), i % 7);
        ::close(fd);
        // Tags 50 files, the numbers 1, 101 and so on up to 4901. None of them is a folder, as
        // those were dealt with above.
        if (i % 100 == 1) {
            ASSERT_TRUE(tarnix::test::setTagAttribute(platform::decodeFileName(name), "Work"));
        }
    }
    const auto expected = unloaded("big");
    ASSERT_TRUE(expected->loadChildren(false));
    ASSERT_EQ(expected->children().size(), size_t(count));
    // The lookup holds as many names as there are children, so none was lost or entered twice when
    // the parts were put together.
    EXPECT_EQ(expected->childMap().size(), count);
    // Comparing the two loads would miss a mistake they share, so the order of the expected one is
    // checked by itself, pair by neighbouring pair.
    for (size_t i = 1; i < expected->children().size(); ++i) {
        EXPECT_LE(platform::localizedStandardCompare(expected->children()[i - 1]->name,
                                                     expected->children()[i]->name),
                  0);
    }

    const auto entry = unloaded("big");
    EXPECT_EQ(loadAsync(entry), true);
    EXPECT_EQ(factsOf(entry->children()), factsOf(expected->children()));

    const auto kept = entry->childNamed("item 4321.txt");
    writeFile(path("big/item new.txt"));
    bool done = false;
    loader->reload(entry, [&] { done = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }));
    EXPECT_EQ(entry->children().size(), size_t(count + 1));
    EXPECT_EQ(entry->childNamed("item 4321.txt"), kept);
    // The expected tree takes in the new file by the synchronous reload, so this compares the two
    // ways of reloading as well.
    expected->reload();
    EXPECT_EQ(factsOf(entry->children()), factsOf(expected->children()));
}

// The children of a big folder are made knowing their folder, on one thread or on several, and
// take the folder's order when it changed while they were read: each is found by its name,
// under its folder, in that order, whichever way the folder was loaded.
TEST_F(VKLEntryLoaderTest, EveryChildOfABigFolderKnowsItsFolderAndItsOrder)
{
    // Past the share of a folder one thread reads alone before the rest is read beside it.
    const int count = 3000;
    makeDir(path("big"));
    const QByteArray folder = platform::encodeFileName(path("big/"));
    for (int i = 0; i < count; ++i) {
        const QByteArray name = folder + "item " + QByteArray::number(i);
        const int fd = ::open(name.constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0);
        ::close(fd);
    }
    // One way to load the folder: how many threads may read, whether the loader does it, and
    // whether the order is turned round before the result arrives.
    struct Case {
        int threads;
        bool inBackground;
        bool orderChangedMeanwhile;
    };
    // Six of the eight combinations. A synchronous load leaves no moment between request and
    // result in which the order could change, so those two are left out.
    for (const Case& c : {Case{1, false, false}, Case{8, false, false}, Case{1, true, false},
                          Case{8, true, false}, Case{1, true, true}, Case{8, true, true}}) {
        SCOPED_TRACE(QStringLiteral("threads %1, background %2, order changed %3")
                         .arg(c.threads)
                         .arg(c.inBackground)
                         .arg(c.orderChangedMeanwhile)
                         .toStdString());
        // The limit belongs to no loader or entry and outlasts a pass of this loop, so each case
        // sets its own before it loads.
        VKLParallelSlices::setThreadLimit(c.threads);
        const auto entry = unloaded("big");
        if (c.inBackground) {
            std::optional<bool> answer;
            loader->loadChildren(entry, false, [&](bool loaded) { answer = loaded; });
            // The main thread has not gone back to its event loop since the request, so this
            // change comes before the answer.
            if (c.orderChangedMeanwhile)
                entry->sortAscend = false;
            ASSERT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }));
            ASSERT_EQ(answer, true);
        } else {
            ASSERT_TRUE(entry->loadChildren(false));
        }
        ASSERT_EQ(entry->children().size(), size_t(count));
        EXPECT_EQ(entry->childMap().size(), count);
        for (const VKLFileEntryPtr& child : entry->children()) {
            ASSERT_EQ(child->parent(), entry) << child->name.toStdString();
            // Compared with the options the folder has now, which in the changed cases are not
            // those the request started with.
            ASSERT_EQ(child->sortOptions(), entry->sortOptions()) << child->name.toStdString();
            ASSERT_EQ(entry->childNamed(child->name), child);
        }
        const auto& children = entry->children();
        for (size_t i = 1; i < children.size(); ++i) {
            const int order =
                platform::localizedStandardCompare(children[i - 1]->name, children[i]->name);
            // The names all differ, so neighbours can never compare equal: a repeated or misplaced
            // child fails here. With the order turned round, each name must sort after the next.
            ASSERT_TRUE(c.orderChangedMeanwhile ? order > 0 : order < 0);
        }
    }
    VKLParallelSlices::setThreadLimit(8);
}

// A folder just opened must know its links at once, not only after a reload: whether a link
// leads to a folder decides what a double click, the menu and the Kind column do.
TEST_F(VKLEntryLoaderTest, EveryRoadThatMakesAnEntryKnowsItsLinks)
{
    makeDir(path("links/folder"));
    writeFile(path("links/file.txt"));
    ASSERT_TRUE(tarnix::test::makeLink(path("links/folder"), path("links/to-folder")));
    ASSERT_TRUE(tarnix::test::makeLink(path("links/file.txt"), path("links/to-file")));
    // The target is not created at any point. The item must still count as a link, but one that
    // leads to no entry and cannot be browsed.
    ASSERT_TRUE(tarnix::test::makeLink(path("links/nowhere"), path("links/dangling")));
    // Run once for each way of getting the children, with the road's name in the messages to tell
    // which one failed. A failed ASSERT leaves only this function, so the other roads are still
    // tried.
    const auto check = [&](const VKLFileEntryPtr& parent, const char* road) {
        const struct {
            QString name;
            QString target; // empty: no target entry
            bool browsable;
        } cases[] = {
            {"to-folder", path("links/folder"), true},
            {"to-file", path("links/file.txt"), false},
            {"dangling", {}, false},
        };
        for (const auto& c : cases) {
            const auto child = parent->childNamed(c.name);
            ASSERT_TRUE(child) << road << " " << c.name.toStdString();
            EXPECT_TRUE(child->isLink()) << road << " " << c.name.toStdString();
            // A link without a target entry gives an empty path here, which matches the empty
            // target in the table.
            EXPECT_EQ(child->link() ? child->link()->path() : QString(), c.target)
                << road << " " << c.name.toStdString();
            EXPECT_EQ(child->isBrowsableFolder(), c.browsable)
                << road << " " << c.name.toStdString();
        }
        EXPECT_FALSE(parent->childNamed("file.txt")->isLink()) << road;
    };

    const auto synchronous = unloaded("links");
    ASSERT_TRUE(synchronous->loadChildren(false));
    check(synchronous, "synchronous load");

    const auto loaded = unloaded("links");
    EXPECT_EQ(loadAsync(loaded), true);
    check(loaded, "background load");

    // Links that appear later come in through the reload's new children.
    const auto reloaded = unloaded("links");
    // The folder is emptied and loaded with nothing in it, so every child found later must have
    // been made by the reload and not by the first load.
    ASSERT_TRUE(QDir(path("links")).removeRecursively());
    makeDir(path("links"));
    ASSERT_TRUE(reloaded->loadChildren(false));
    makeDir(path("links/folder"));
    writeFile(path("links/file.txt"));
    ASSERT_TRUE(tarnix::test::makeLink(path("links/folder"), path("links/to-folder")));
    ASSERT_TRUE(tarnix::test::makeLink(path("links/file.txt"), path("links/to-file")));
    ASSERT_TRUE(tarnix::test::makeLink(path("links/nowhere"), path("links/dangling")));
    bool done = false;
    loader->reload(reloaded, [&] { done = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }));
    check(reloaded, "reload");

    // Made straight from its path, with no parent and no listing to learn about the link from.
    const auto single = VKLFileEntry::make(path("links/to-folder"), nullptr, false, false, true);
    EXPECT_TRUE(single->isLink());
    EXPECT_TRUE(single->isBrowsableFolder());
}

TEST_F(VKLEntryLoaderTest, ADestroyedLoaderGivesNoAnswer)
{
    bool answered = false;
    // Both callbacks write to a local variable, and the test keeps no entry of its own, so only
    // the loader's side holds what is needed to finish the requests.
    loader->loadChildren(unloaded("root"), false, [&](bool) { answered = true; });
    loader->reload(unloaded("root"), [&] { answered = true; });
    // Destroyed without waiting, while neither request has been answered.
    loader.reset();
    // Gives an answer that was already queued the chance to arrive. The second pass catches one
    // that was queued only while the first ran.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_FALSE(answered);
}

} // namespace
