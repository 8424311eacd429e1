/*
 * Checks how the sidebar settings lists are ordered, pinned and edited, from plain list arithmetic
 * up to the models that show them. A model takes its rows from VKLConf on reload(), and toggles,
 * drops, additions and removals go back to VKLConf, where the tests read the result. Changes are
 * announced through the shared VKLSidebarListChanges object, which record() listens to. A drop
 * position is the gap before a row, counted before the dragged rows are taken out.
 */
#include "Core/VKLConf.h"
#include "Core/VKLSidebarListChanges.h"
#include "Core/VKLTableRowDrag.h"
#include "Services/VKLSidebarSettingsLists.h"
#include "Services/VKLSidebarSettingsModel.h"
#include "Support/TarnixTest.h"

#include <QMimeData>
#include <QUrl>

namespace {

using Lists = VKLSidebarSettingsLists;
using Model = VKLSidebarSettingsModel;

class VKLSidebarSettingsTest : public tarnix::test::TarnixTest {
protected:
    QStringList m_posts;
    // Receiver of the connections made by record(). The announcing object is shared and may
    // outlive the test, so the connection has to end with the fixture. Declared after m_posts,
    // this is destroyed first, and no announcement can reach a list that is gone.
    QObject m_context;
    // Counts announcements from the moment of the call, so a test calls it after its setup to
    // leave earlier changes out.
    void record(VKLSidebarListChanges::Signal changed)
    {
        QObject::connect(&VKLSidebarListChanges::shared(), changed, &m_context,
                         [this] { m_posts.append(QStringLiteral("changed")); });
    }
};

TEST_F(VKLSidebarSettingsTest, ListArithmetic)
{
    const QStringList abcd{"A", "B", "C", "D"};
    // Gap 3 lies between C and D. Taking A out shifts the rest up by one, so A lands at index 2.
    EXPECT_EQ(VKLTableRowDrag::moved(abcd, {0}, 3), (QStringList{"B", "C", "A", "D"}));
    EXPECT_EQ(VKLTableRowDrag::moved(abcd, {3}, 1), (QStringList{"A", "D", "B", "C"}));
    // Rows dragged together keep their order among themselves.
    EXPECT_EQ(VKLTableRowDrag::moved(abcd, {1, 3}, 0), (QStringList{"B", "D", "A", "C"}));
    EXPECT_EQ(Lists::inserted(abcd, {"F"}, 2), (QStringList{"A", "B", "F", "C", "D"}));
    // D is already in the list, so it moves to index 1 instead of appearing twice.
    EXPECT_EQ(Lists::inserted(abcd, {"D"}, 1), (QStringList{"A", "D", "B", "C"}));
    // Toggling takes out the first match only, so the second A stays. An absent item is added at
    // the end.
    EXPECT_EQ(Lists::toggled({"A", "B", "A"}, "A"), (QStringList{"B", "A"}));
    EXPECT_EQ(Lists::toggled({"A"}, "B"), (QStringList{"A", "B"}));
    // Pinned items come first in their stored order, X included although it is not among the
    // available ones; what is left, here A, follows.
    EXPECT_EQ(Lists::pinnedFirst({"C", "X"}, {"A", "C"}), (QStringList{"C", "X", "A"}));
    // With two pinned rows, gaps up to 2, the end of the block, are open to a pinned row. Gap 3
    // lies beyond the block, and row 2 is not pinned, so it cannot be moved in.
    EXPECT_TRUE(Lists::canReorderPinned(2, {0}, 2));
    EXPECT_FALSE(Lists::canReorderPinned(2, {0}, 3));
    EXPECT_FALSE(Lists::canReorderPinned(2, {2}, 0));
}

TEST_F(VKLSidebarSettingsTest, HomeFoldersDefaultPinnedAndTogglesMoveThem)
{
    Model home(Model::Kind::home);
    home.reload();
    const QStringList defaults = VKLConf::defaultPinnedHomeURLs();
    ASSERT_EQ(home.entries(), defaults);
    EXPECT_EQ(home.index(0).data(Qt::CheckStateRole), Qt::Checked);
    record(&VKLSidebarListChanges::pinHomeUrlsChanged);
    home.togglePin(1); // Downloads
    EXPECT_EQ(m_posts.size(), 1);
    // Unpinning sends the row to the end of the whole list, where it shows unchecked as row 7.
    EXPECT_EQ(home.entries().back(), defaults.at(1));
    EXPECT_EQ(home.index(7).data(Qt::CheckStateRole), Qt::Unchecked);
    home.togglePin(7);
    // Pinning again puts the folder at the end of the pinned ones; its earlier place is not
    // remembered.
    EXPECT_EQ(VKLConf::pinHomeUrls().value().back(), defaults.at(1));
}

TEST_F(VKLSidebarSettingsTest, PinnedRowsReorderOnlyWithinTheirBlock)
{
    VKLConf::pinTags().set({"tag:Red", "tag:Gone"});
    Model tags(Model::Kind::tags);
    tags.reload();
    // The rows read below must exist, so a shorter list has to stop the test here.
    ASSERT_GE(tags.rowCount(), 2);
    EXPECT_EQ(tags.index(1).data(), "Gone");
    // The caller owns the object that mimeData() returns, hence the unique_ptr.
    std::unique_ptr<QMimeData> drag(tags.mimeData({tags.index(0)}));
    EXPECT_FALSE(tags.canDropMimeData(drag.get(), Qt::MoveAction, 3, 0, {}));
    if (tags.rowCount() > 2) {
        std::unique_ptr<QMimeData> unpinned(tags.mimeData({tags.index(2)}));
        EXPECT_FALSE(tags.canDropMimeData(unpinned.get(), Qt::MoveAction, 0, 0, {}));
    }
    // A second model of the same kind with the same rows: a drag is accepted only by the model it
    // started from.
    Model other(Model::Kind::tags);
    other.reload();
    std::unique_ptr<QMimeData> foreign(other.mimeData({other.index(0)}));
    EXPECT_FALSE(tags.canDropMimeData(foreign.get(), Qt::MoveAction, 2, 0, {}));
    // Gap 2 is the end of the pinned block, so Red moves behind Gone.
    ASSERT_TRUE(tags.dropMimeData(drag.get(), Qt::MoveAction, 2, 0, {}));
    EXPECT_EQ(VKLConf::pinTags().value(), (QStringList{"tag:Gone", "tag:Red"}));
}

TEST_F(VKLSidebarSettingsTest, BookmarkReorderKeepsMissingFoldersAndDropsAddOnlyFolders)
{
    makeDir(path("present"));
    writeFile(path("plain.txt"));
    const QString missing = QStringLiteral("file:///media/unmounted/Photos/");
    // Three spellings of an entry: a folder URL that leads nowhere, a tag, and a plain path.
    // Reordering must write each back unchanged, whether or not the folder exists.
    VKLConf::cachedFavoriteUrls().set({missing, "tag:Red", path("old") + "/"});
    Model bookmarks(Model::Kind::bookmarks);
    bookmarks.reload();
    record(&VKLSidebarListChanges::favoriteUrlsChanged);

    std::unique_ptr<QMimeData> drag(bookmarks.mimeData({bookmarks.index(0)}));
    ASSERT_TRUE(bookmarks.dropMimeData(drag.get(), Qt::MoveAction, 3, 0, {}));
    EXPECT_EQ(VKLConf::cachedFavoriteUrls().value(),
              (QStringList{"tag:Red", path("old") + "/", missing}));
    EXPECT_TRUE(m_posts.isEmpty()); // announced on the next turn
    // Runs the queued announcement; before this the setting has changed but no listener has been
    // told.
    QCoreApplication::processEvents();
    EXPECT_EQ(m_posts.size(), 1);
    EXPECT_EQ(bookmarks.entries().back(), missing);

    QMimeData dropped;
    // One folder and one plain file are dropped together: only the folder becomes a bookmark, and
    // the file does not make the drop fail.
    dropped.setUrls({QUrl::fromLocalFile(path("present")), QUrl::fromLocalFile(path("plain.txt"))});
    ASSERT_TRUE(bookmarks.dropMimeData(&dropped, Qt::LinkAction, 1, 0, {}));
    EXPECT_EQ(VKLConf::cachedFavoriteUrls().value(),
              (QStringList{"tag:Red", VKLConf::folderUrlString(path("present")), path("old") + "/",
                           missing}));
    // A valid parent index means a drop onto a bookmark, not between two, and that is refused.
    EXPECT_FALSE(bookmarks.canDropMimeData(&dropped, Qt::MoveAction, -1, -1, bookmarks.index(0)));
}

TEST_F(VKLSidebarSettingsTest, AddingAndRemovingBookmarks)
{
    makeDir(path("Projects"));
    const QString entry = VKLConf::folderUrlString(path("Projects"));
    VKLConf::cachedFavoriteUrls().set({path("Projects") + "/"});
    // The alias is stored under the URL form, so it names the second bookmark and not the plain
    // path to the same folder.
    VKLConf::setFavoriteAlias(entry, QStringLiteral("Work"));
    Model bookmarks(Model::Kind::bookmarks);
    bookmarks.addBookmarks({path("Projects")});
    // The second call finds the URL form already listed and adds nothing.
    bookmarks.addBookmarks({path("Projects")});
    // The plain-path form and the URL form stay two bookmarks.
    EXPECT_EQ(bookmarks.entries(), (QStringList{path("Projects") + "/", entry}));
    EXPECT_EQ(bookmarks.index(1).data(), "Work");
    bookmarks.removeBookmarks({1});
    EXPECT_EQ(VKLConf::cachedFavoriteUrls().value(), (QStringList{path("Projects") + "/"}));
    // Removing a bookmark also drops its alias, so adding the folder again would not bring the old
    // name back.
    EXPECT_FALSE(VKLConf::cachedFavoriteUrlAlias().value().contains(entry));
}

} // namespace
