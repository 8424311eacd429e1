/*
 * Drives the sidebar's drag and drop without a view: the tests build drop targets and mime data by
 * hand and ask the drops object to validate or accept them. A drag of sidebar rows is announced
 * through setDraggingItems() and reorders the stored bookmarks, while a drag with mime data adds
 * bookmarks or starts a file operation. Results are read from the stored list, the shared
 * operation manager and the disk. Two tests go through the sidebar model as well, to check that
 * Qt's rows and parents reach the same targets and that dragged rows carry the right data.
 */
#include "Sidebar/VKLSidebarDrops.h"

#include "Operations/VKLFileOperationManager.h"
#include "Platform/Files/FileName.h"
#include "Sidebar/VKLSidebarModel.h"
#include "SidebarFixture.h"
#include "Support/InstallFake.h"
#include "Support/RecordingAlertPresenter.h"
#include "Support/RecordingConflictPresenter.h"
#include "Support/Unprivileged.h"

#include <QAbstractItemModelTester>
#include <QMimeData>

namespace {

using namespace tarnix::test;
using Type = VKLTarnixSidebarEntryType;

class VKLSidebarDropsTest : public SidebarTest {
protected:
    void SetUp() override
    {
        SidebarTest::SetUp();
        for (const char* name : {"A", "B", "C", "D", "target", "src"})
            makeDir(home() + '/' + name);
        // The fixture holds the presenter that answers a copy's questions; FilesDroppedOntoEntries
        // lets go of it to see what happens without one.
        drops.setController(conflicts);
    }

    // The operation manager is shared by the tests, so a task still running would reach into the
    // next one and into folders being torn down. The wait is an EXPECT and not an ASSERT, so the
    // base class is torn down even when five seconds were not enough.
    void TearDown() override
    {
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return VKLFileOperationManager::shared().tasks()->empty(); }, 5000));
        SidebarTest::TearDown();
    }

    // The caller keeps the data: the dragging info gets its raw pointer, so the returned object
    // has to live through each validate and accept that uses it.
    std::unique_ptr<QMimeData> filesData(const QStringList& paths)
    {
        auto data = std::make_unique<QMimeData>();
        QList<QUrl> urls;
        for (const QString& path : paths)
            urls << platform::fileUrlFromPath(path);
        data->setUrls(urls);
        return data;
    }

    QString url(const char* name) const { return fileUrl(home() + '/' + name); }

    // A target is a group, an entry and an index. With a group, the index is the gap between its
    // rows, and -1 means the group's header itself.
    VKLSidebarDropTarget onGroup(Type type, int childIndex)
    {
        return {&places.group(type), nullptr, childIndex};
    }
    VKLSidebarDropTarget onEntry(const VKLTarnixSidebarEntryPtr& entry)
    {
        return {nullptr, entry, -1};
    }
    // With neither group nor entry, the index counts the gaps between the top-level groups.
    VKLSidebarDropTarget gap(int row) { return {nullptr, nullptr, row}; }

    // Drags the bookmark `index` of the Bookmarks group to the target.
    bool reorder(int index, const VKLSidebarDropTarget& target)
    {
        // The dragging items alone make this a reorder; the info passed to accept() is empty.
        drops.setDraggingItems({entry(Type::bookmark, index)});
        const bool accepted = drops.accept({}, target);
        // Cleared again, or a later drop of files would meet the items of a drag that is over.
        drops.setDraggingItems({});
        return accepted;
    }

    VKLSidebarDrops drops{places};
    std::shared_ptr<RecordingConflictPresenter> conflicts =
        std::make_shared<RecordingConflictPresenter>();
};

TEST_F(VKLSidebarDropsTest, DropPositionsToGroups)
{
    VKLConf::cachedFavoriteUrls().set({url("A")});
    VKLConf::pinHomeUrls().set({fileUrl(home())});
    VKLConf::pinTags().set({"tag:Red"});
    places.rebuildEntries(); // Bookmarks, Home, Locations (the Trash), Tags
    const auto* bookmarks = &places.group(Type::bookmark);
    const auto* homeGroup = &places.group(Type::home);
    // A gap between groups belongs to the group above it: gap 1 lies under Bookmarks (row 0), gap
    // 2 under Home and gap 3 under Locations. Gap 0 has no group above it, and gap 4, at the very
    // end, takes no drop. A header or an entry names no group either, since neither is a position
    // between rows.
    const struct {
        VKLSidebarDropTarget target;
        const VKLTarnixSidebarGroup* group;
    } cases[] = {
        {onGroup(Type::bookmark, 0), bookmarks},
        {onGroup(Type::bookmark, 1), bookmarks},
        {onGroup(Type::bookmark, -1), nullptr},
        {onEntry(entry(Type::bookmark, 0)), nullptr},
        {gap(0), nullptr},
        {gap(1), bookmarks},
        {gap(2), homeGroup},
        {gap(3), &places.group(Type::location)},
        {gap(4), nullptr},
        {gap(-1), nullptr},
    };
    for (const auto& test : cases)
        EXPECT_EQ(drops.dropGroup(test.target), test.group);

    // Qt's (row, parent) reach the same targets through the model.
    VKLSidebarModel model(places, drops);
    // The tester watches the model from here on and aborts on an inconsistent answer, which covers
    // the lookups below and the reset at the end.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    const QModelIndex group = model.index(0, 0);
    // Row 1 without a parent is gap 1, a row under the group is a position among its entries, and
    // row -1 means the drop is on the parent itself, be it a header or an entry.
    EXPECT_EQ(drops.dropGroup(model.dropTarget(1, QModelIndex())), bookmarks);
    EXPECT_EQ(drops.dropGroup(model.dropTarget(0, group)), bookmarks);
    EXPECT_EQ(drops.dropGroup(model.dropTarget(-1, group)), nullptr);
    EXPECT_EQ(model.dropTarget(-1, model.index(0, 0, group)).entry, entry(Type::bookmark, 0));
    places.rebuildEntries(); // the tester watches a reset
}

// Reorders land where the rows show it, whatever the stored list holds besides.
TEST_F(VKLSidebarDropsTest, ReordersMapShownPositionsToStoredOnes)
{
    const QString a = url("A"), b = url("B"), c = url("C");
    const QString bad = QStringLiteral("not a bookmark");
    // The positions count shown rows, while the stored list may also hold strings that no row
    // stands for.
    struct Case {
        const char* name;
        QStringList stored;
        int dragged;    // shown index
        int childIndex; // in the Bookmarks group
        QStringList expected;
    };
    // In the second case the rows are A, B, C, so position 2 is the gap before C; A is stored
    // right before C and the skipped string keeps its place. In the third, position 2 is the end
    // of the rows, which lies directly after B and still before the trailing string. In the
    // fourth, the last A is put before B, giving A, A, B, and the repeat is dropped.
    const Case cases[] = {
        {"to the top", {a, b, c}, 2, 0, {c, a, b}},
        {"down past a skipped string", {a, bad, b, c}, 0, 2, {bad, b, a, c}},
        {"to the end past a trailing skipped string", {a, b, bad}, 0, 2, {b, a, bad}},
        {"the second copy of a repeat moves", {a, b, a}, 2, 1, {a, b}},
        {"directly below itself", {a, b, c}, 0, 1, {a, b, c}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        VKLConf::cachedFavoriteUrls().set(test.stored);
        places.rebuildEntries();
        // A drop that leaves the order as it was, as in the last case, still counts as accepted.
        EXPECT_TRUE(reorder(test.dragged, onGroup(Type::bookmark, test.childIndex)));
        EXPECT_EQ(VKLConf::cachedFavoriteUrls().value(), test.expected);
    }

    // Into the gap below the group: to the end.
    VKLConf::cachedFavoriteUrls().set({a, b, c, bad});
    VKLConf::pinHomeUrls().set({fileUrl(home())});
    places.rebuildEntries();
    // Gap 1 appends to Bookmarks, but the end is the one the rows show: A lands after C and before
    // the string without a row.
    EXPECT_TRUE(reorder(0, gap(1)));
    EXPECT_EQ(VKLConf::cachedFavoriteUrls().value(), QStringList({b, c, a, bad}));
}

TEST_F(VKLSidebarDropsTest, ReordersStayInTheirOwnGroup)
{
    VKLConf::cachedFavoriteUrls().set({url("A"), url("B")});
    VKLConf::pinHomeUrls().set({fileUrl(home())});
    VKLDataCenter::shared().setFileVolumes({volume("/")});
    places.rebuildEntries();
    places.setStartPath(home() + "/A");

    drops.setDraggingItems({entry(Type::bookmark, 0)});
    // Position 2 is below the last of the two bookmarks and so still inside the group.
    EXPECT_EQ(drops.validate({}, onGroup(Type::bookmark, 2)), Qt::MoveAction);
    EXPECT_EQ(drops.validate({}, onGroup(Type::home, 0)), Qt::IgnoreAction);
    EXPECT_EQ(drops.validate({}, onEntry(entry(Type::home, 0))), Qt::IgnoreAction);
    // accept() refuses on its own and does not rely on validate() having been asked before.
    EXPECT_FALSE(drops.accept({}, onGroup(Type::home, 0)));
    // Locations and the start path cannot be reordered even within their own group.
    for (Type kind : {Type::location, Type::startpath}) {
        drops.setDraggingItems({entry(kind, 0)});
        EXPECT_EQ(drops.validate({}, onGroup(kind, 0)), Qt::IgnoreAction);
        EXPECT_FALSE(drops.accept({}, onGroup(kind, 0)));
    }
    drops.setDraggingItems({});
    EXPECT_EQ(VKLConf::cachedFavoriteUrls().value(), QStringList({url("A"), url("B")}));
}

TEST_F(VKLSidebarDropsTest, FoldersDroppedOnBookmarksBecomeBookmarks)
{
    writeFile(home() + "/file.txt");
    const QString bad = QStringLiteral("not a bookmark");
    VKLConf::cachedFavoriteUrls().set({url("A"), bad, url("B")});
    places.rebuildEntries();

    const auto files = filesData({home() + "/file.txt"});
    // The one dragged item is a plain file, and a file makes no bookmark, so there is nothing to
    // accept.
    EXPECT_EQ(
        drops.validate({files.get(), Qt::CopyAction | Qt::MoveAction}, onGroup(Type::bookmark, 0)),
        Qt::IgnoreAction);
    EXPECT_EQ(drops.validate({files.get(), Qt::CopyAction}, onGroup(Type::bookmark, -1)),
              Qt::IgnoreAction);

    // One drag with every kind of item: C and D are new folders, the file is skipped and A is
    // bookmarked already. A single usable folder is enough for the drop to be taken, and C and D
    // keep their order.
    const auto mixed =
        filesData({home() + "/C", home() + "/file.txt", home() + "/A", home() + "/D"});
    const VKLDraggingInfo info{mixed.get(), Qt::CopyAction | Qt::MoveAction};
    // Copy is answered although the source offers a move too, because bookmarking a folder leaves
    // it where it is.
    EXPECT_EQ(drops.validate(info, onGroup(Type::bookmark, 1)), Qt::CopyAction);
    EXPECT_TRUE(drops.accept(info, onGroup(Type::bookmark, 1)));
    // At the shown row 1 (B), after the string no row shows; A is there already.
    EXPECT_EQ(VKLConf::cachedFavoriteUrls().value(),
              QStringList({url("A"), bad, url("C"), url("D"), url("B")}));
}

TEST_F(VKLSidebarDropsTest, FilesDroppedOntoEntries)
{
    writeFile(home() + "/src/one.txt");
    writeFile(home() + "/target/two.txt");
    VKLConf::cachedFavoriteUrls().set({url("target"), url("src"), "tag:Red"});
    VKLDataCenter::shared().setFileVolumes({volume(mediaRoot("Disc"), std::nullopt, false, true)});
    places.rebuildEntries();
    const auto target = entry(Type::bookmark, 0);
    auto& manager = VKLFileOperationManager::shared();

    const auto own = filesData({home() + "/src"});
    const VKLDraggingInfo moveFromSource{own.get(), Qt::CopyAction | Qt::MoveAction};
    // Three refusals: a folder onto itself, files onto a tag, and files onto a volume that is
    // read-only.
    EXPECT_EQ(drops.validate(moveFromSource, onEntry(entry(Type::bookmark, 1))), Qt::IgnoreAction);
    EXPECT_EQ(drops.validate(moveFromSource, onEntry(entry(Type::bookmark, 2))), Qt::IgnoreAction);
    EXPECT_EQ(drops.validate(moveFromSource, onEntry(entry(Type::location, 0))), Qt::IgnoreAction);
    // With both actions on offer this drop is a move; where the source allows just copying, it
    // becomes a copy.
    EXPECT_EQ(drops.validate(moveFromSource, onEntry(target)), Qt::MoveAction);
    EXPECT_EQ(drops.validate({own.get(), Qt::CopyAction}, onEntry(target)), Qt::CopyAction);

    // A file moved onto the folder that holds it: accepted, no task.
    const auto inPlace = filesData({home() + "/target/two.txt"});
    EXPECT_TRUE(drops.accept({inPlace.get(), Qt::MoveAction}, onEntry(target)));
    EXPECT_TRUE(manager.tasks()->empty());

    const auto one = filesData({home() + "/src/one.txt"});
    EXPECT_TRUE(drops.accept({one.get(), Qt::CopyAction}, onEntry(target)));
    // The task is listed by the time accept() returns. The wait for an empty list below therefore
    // means that the copy has ended, not that it has yet to begin.
    EXPECT_EQ(manager.tasks()->size(), 1u);
    EXPECT_TRUE(QTest::qWaitFor([&] { return manager.tasks()->empty(); }, 5000));
    EXPECT_TRUE(QFile::exists(home() + "/target/one.txt"));
    EXPECT_TRUE(QFile::exists(home() + "/src/one.txt"));

    // Without a window to answer questions nothing is copied.
    conflicts.reset();
    // Calls the operation directly, past validation. As a started task would be listed at once,
    // the empty list right after the call shows that none was made.
    drops.dropFiles({home() + "/src/one.txt"}, home() + "/A", true);
    EXPECT_TRUE(manager.tasks()->empty());
}

TEST_F(VKLSidebarDropsTest, ADropIntoAFolderWithoutWriteAccessIsRefusedWithAnAlert)
{
    // Permission bits do not stop a process running as root, so the refusal can be seen only
    // without that privilege. When the helper answers true, this run has nothing left to check.
    if (rerunUnprivileged())
        return;
    auto& alerts = installFake<RecordingAlertPresenter>();
    // The folder can still be listed and entered; just writing into it is denied.
    QFile::setPermissions(home() + "/target", QFile::ReadOwner | QFile::ExeOwner);
    VKLConf::cachedFavoriteUrls().set({url("target")});
    places.rebuildEntries();
    const auto one = filesData({home() + "/src"});
    EXPECT_FALSE(drops.accept({one.get(), Qt::CopyAction}, onEntry(entry(Type::bookmark, 0))));
    ASSERT_EQ(alerts.messages.size(), 1u);
    EXPECT_EQ(alerts.messages[0].text, "Requires access to “target”.");
    EXPECT_TRUE(VKLFileOperationManager::shared().tasks()->empty());
    // Gives the write permission back, so that cleaning up meets an ordinary folder.
    QFile::setPermissions(home() + "/target",
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(VKLSidebarDropsTest, DraggedEntriesCarryTheirPlace)
{
    VKLConf::cachedFavoriteUrls().set({url("A"), "tag:Red"});
    VKLDataCenter::shared().setFileVolumes({volume(mediaRoot("Stick"))});
    places.rebuildEntries();
    VKLSidebarModel model(places, drops);
    const QModelIndex bookmarks = model.index(0, 0);
    // mimeData() hands a new object to its caller, so each result is put into a unique_ptr.
    std::unique_ptr<QMimeData> folder(model.mimeData({model.index(0, 0, bookmarks)}));
    ASSERT_TRUE(folder);
    EXPECT_EQ(folder->urls(), QList<QUrl>({platform::fileUrlFromPath(home() + "/A")}));
    std::unique_ptr<QMimeData> tag(model.mimeData({model.index(1, 0, bookmarks)}));
    // A tag has no file URL; it travels under its own mime type as the stored text.
    EXPECT_EQ(tag->data("application/x-tarnix-file-tag"), "tag:Red");
    // Groups without entries have no row, so Locations follows Bookmarks directly at row 1.
    std::unique_ptr<QMimeData> volume(model.mimeData({model.index(0, 0, model.index(1, 0))}));
    EXPECT_EQ(volume->urls(), QList<QUrl>({platform::fileUrlFromPath(mediaRoot("Stick"))}));
    // A group header stands for no place and cannot be dragged.
    EXPECT_EQ(model.mimeData({bookmarks}), nullptr);
}

} // namespace
