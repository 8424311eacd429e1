#include "Model/VKLEntryFactsLoader.h"

#include "Model/EntryTestSupport.h"
#include "Model/RecordingListener.h"
#include "Model/VKLFileEntry.h"
#include "Support/TarnixTest.h"

#include <QImage>
#include <QTest>

namespace {

using tarnix::test::namesOf;

class VKLEntryFactsLoaderTest : public tarnix::test::TarnixTest {
protected:
    void writeImage(const QString& name, QSize size)
    {
        makeDir(path("root"));
        QImage pixels(size, QImage::Format_RGB32);
        pixels.fill(Qt::blue);
        ASSERT_TRUE(pixels.save(path("root/" + name)));
    }

    void readFacts(const std::vector<VKLFileEntryPtr>& entries,
                   const std::shared_ptr<VKLEntryChangeListener>& listener = {})
    {
        bool done = false;
        loader.request(entries, listener, [&] { done = true; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return done; }));
    }

    VKLEntryFactsLoader loader;
};

TEST_F(VKLEntryFactsLoaderTest, FactsAreNotKnownUntilReadAndThenReportedAsChangedRows)
{
    writeImage("a.png", {30, 10});
    writeImage("b.png", {20, 10});
    writeFile(path("root/c.txt"));
    writeFile(path("root/d/inner"));
    auto root = VKLFileEntry::make(path("root"), nullptr, false, false, true);
    root->sortChildren(VKLSpaceViewColumnId::name, true, false);
    ASSERT_TRUE(root->loadChildren(false));
    const VKLFileEntryPtr a = root->childNamed("a.png");
    EXPECT_FALSE(a->mediaFactsKnown());
    EXPECT_EQ(a->dimensions(), std::nullopt);
    EXPECT_EQ(root->childNamed("d")->itemCount(), std::nullopt);
    // A listing leaves every item's tags to read; the text file's are known here.
    EXPECT_TRUE(root->childNamed("c.txt")->tags.isPending());
    root->childNamed("c.txt")->tags = QStringList();

    auto listener = std::make_shared<tarnix::test::RecordingListener>();
    listener->follow(*root);
    // One batch, however slow the machine: the ranges are then as long as they can be.
    loader.setTimeBudget(std::chrono::seconds(60));
    readFacts(root->children(), listener);
    EXPECT_EQ(a->dimensions(), QSizeF(30, 10));
    EXPECT_EQ(root->childNamed("d")->itemCount(), 1);
    // The text file has nothing to read: only the other rows changed.
    EXPECT_EQ(listener->reports, (QStringList{"changed root 0-1", "changed root 3-3"}));

    // Read once: a second request reads and reports nothing.
    listener->reports.clear();
    readFacts(root->children(), listener);
    EXPECT_TRUE(listener->reports.isEmpty());
}

// The tags a listing left pending are read like the other facts; tags set on the entry while
// the read was on its way (our own tag editor's change) are newer and stay.
TEST_F(VKLEntryFactsLoaderTest, PendingTagsAreReadAndNewerTagsStay)
{
    for (const char* name : {"a.txt", "b.txt"}) {
        writeFile(path(QString("root/") + name));
        ASSERT_TRUE(tarnix::test::setTagAttribute(path(QString("root/") + name), "Red"));
    }
    auto root = VKLFileEntry::make(path("root"), nullptr, true, false, true);
    const VKLFileEntryPtr a = root->childNamed("a.txt");
    const VKLFileEntryPtr b = root->childNamed("b.txt");
    ASSERT_TRUE(a->tags.isPending());
    ASSERT_FALSE(a->tags.has_value());

    bool done = false;
    loader.request(root->children(), {}, [&] { done = true; });
    b->tags = QStringList{"Blue"};
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }));
    EXPECT_EQ(a->tags, QStringList{"Red"});
    EXPECT_EQ(b->tags, QStringList{"Blue"});
}

TEST_F(VKLEntryFactsLoaderTest, AFolderSortedByDimensionsSortsAgainAsTheyArrive)
{
    writeImage("wide.png", {40, 10});
    writeImage("narrow.png", {10, 10});
    writeFile(path("root/notes.txt"));
    auto root = VKLFileEntry::make(path("root"), nullptr, false, false, true);
    root->sortChildren(VKLSpaceViewColumnId::name, true, false);
    ASSERT_TRUE(root->loadChildren(false));
    // Not known yet counts as missing: every row keeps its order.
    root->sortChildren(VKLSpaceViewColumnId::dimensions, true, false);
    EXPECT_EQ(namesOf(root->children()), (QStringList{"narrow.png", "notes.txt", "wide.png"}));

    auto listener = std::make_shared<tarnix::test::RecordingListener>();
    listener->follow(*root);
    loader.setTimeBudget(std::chrono::seconds(60));
    readFacts({root->childNamed("wide.png"), root->childNamed("narrow.png")}, listener);

    EXPECT_EQ(namesOf(root->children()), (QStringList{"narrow.png", "wide.png", "notes.txt"}));
    EXPECT_EQ(listener->reports, (QStringList{"move root 2-2 to 1", "changed root 0-1"}));
}

TEST_F(VKLEntryFactsLoaderTest, ResultsArriveInBatchesWithinTheTimeBudget)
{
    for (int i = 0; i < 6; ++i)
        writeImage(QStringLiteral("%1.png").arg(i), {i + 1, 1});
    auto root = VKLFileEntry::make(path("root"), nullptr, true, false, true);
    auto listener = std::make_shared<tarnix::test::RecordingListener>();
    listener->follow(*root);
    // A budget of nothing hands over each fact as soon as it is read, in the order asked.
    loader.setTimeBudget(std::chrono::milliseconds(0));
    std::vector<VKLFileEntryPtr> backwards(root->children().rbegin(), root->children().rend());
    readFacts(backwards, listener);
    ASSERT_EQ(listener->reports.size(), 6);
    EXPECT_EQ(listener->reports.front(), QStringLiteral("changed root %1-%1").arg(5));
    EXPECT_EQ(listener->reports.back(), "changed root 0-0");
}

TEST_F(VKLEntryFactsLoaderTest, CancelledRequestsAndGoneEntriesChangeNothing)
{
    writeImage("a.png", {5, 5});
    auto entry = VKLFileEntry::make(path("root/a.png"), nullptr, false, false, true);
    loader.cancelPending();
    bool done = false;
    loader.request({entry}, {}, [&] { done = true; });
    loader.cancelPending();
    // Requests are served in order: once a later one is answered, the cancelled one had its turn.
    bool later = false;
    loader.request({}, {}, [&] { later = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return later; }));
    EXPECT_FALSE(done);
    EXPECT_FALSE(entry->mediaFactsKnown());

    std::weak_ptr<VKLFileEntry> weak = entry;
    loader.request({entry}, {}, [&] { done = true; });
    entry.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }));
    EXPECT_TRUE(weak.expired());
}

} // namespace

// A name that does not tell the type: the first bytes do, once read, and a picture found so
// gets its pixel size too. A new name or new content is read again; a known extension never.
TEST_F(VKLEntryFactsLoaderTest, TheFirstBytesTellTheTypeWhereTheNameDoesNot)
{
    makeDir(path("root"));
    QImage image(12, 8, QImage::Format_RGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(path("root/picture"), "PNG"));
    writeFile(path("root/run"), "#!/bin/sh\necho hi\n");
    writeFile(path("root/notes.txt"), "\x89PNG\r\n\x1a\n");
    auto root = VKLFileEntry::make(path("root"), nullptr, false, false, true);
    root->sortChildren(VKLSpaceViewColumnId::name, true, false);
    ASSERT_TRUE(root->loadChildren(false));
    const VKLFileEntryPtr picture = root->childNamed("picture");
    const VKLFileEntryPtr run = root->childNamed("run");
    const VKLFileEntryPtr notes = root->childNamed("notes.txt");
    EXPECT_TRUE(picture->wantsContentType());
    EXPECT_EQ(picture->kindText(), "Unknown");
    EXPECT_FALSE(notes->wantsContentType());
    // Its tags, which the listing left to read, are known here: nothing else is to be read.
    notes->tags = QStringList();

    auto listener = std::make_shared<tarnix::test::RecordingListener>();
    listener->follow(*root);
    loader.setTimeBudget(std::chrono::seconds(60));
    readFacts(root->children(), listener);
    EXPECT_EQ(picture->mimeType().name(), "image/png");
    EXPECT_EQ(picture->kindText(), "PNG Image");
    EXPECT_EQ(picture->dimensions(), QSizeF(12, 8));
    EXPECT_EQ(run->mimeType().name(), "application/x-shellscript");
    EXPECT_EQ(notes->mimeType().name(), "text/plain");
    EXPECT_EQ(listener->reports, (QStringList{"changed root 1-2"}));

    // The same content under a name that tells its type: the name goes; read anew when the
    // name no longer tells.
    VKLFileEntry::Failure failure;
    ASSERT_TRUE(run->rename("run.txt", &failure));
    EXPECT_EQ(run->mimeType().name(), "text/plain");
    ASSERT_TRUE(run->rename("run", &failure));
    EXPECT_TRUE(run->wantsContentType());
    readFacts({run});
    EXPECT_EQ(run->mimeType().name(), "application/x-shellscript");

    // New content is read again: an image written over the script.
    QImage pixels(4, 4, QImage::Format_RGB32);
    pixels.fill(Qt::red);
    ASSERT_TRUE(pixels.save(path("root/run"), "PNG"));
    ASSERT_TRUE(tarnix::test::setTimes(path("root/run"), 2'000'000'000));
    ASSERT_TRUE(run->prepare());
    EXPECT_TRUE(run->wantsContentType());
    readFacts({run});
    EXPECT_EQ(run->mimeType().name(), "image/png");
}
