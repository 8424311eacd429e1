// The history keys pressed quickly while a folder's listing is held up, as on a slow disk: the
// pane ends in the folder the last key chose, with the history it walked, and the held listing
// lands over nothing newer.

#include "Platform/Files/FileSystem.h"
#include "SpaceView/VKLSpaceListModel.h"
#include "Support/EventDrain.h"
#include "Support/PaneWindowTest.h"
#include "UI/SpaceView/VKLSpaceListView.h"

#include <QTest>
#include <QToolButton>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace {

using platform::FileSystem;

// Holds every listing of one folder until released, as a slow disk would; counts the listings
// it let through.
class ListingGate {
public:
    // The hook holds its own share of the state, so a listing thread still inside it never touches
    // a destroyed gate. The folder is set before the hook is installed and not changed later,
    // which is why the hook compares it without the lock.
    explicit ListingGate(const QString& folder)
        : m_state(std::make_shared<State>())
    {
        m_state->folder = folder;
        FileSystem::shared().setFaultHook(
            [state = m_state](FileSystem::Step step, const QString& path) {
                if (step != FileSystem::Step::list || path != state->folder)
                    return 0;
                std::unique_lock lock(state->mutex);
                ++state->waiting;
                // Waiting gives up the mutex, so the test thread can still read the counts and
                // call release(). Once open is set it stays set, and later listings of the folder
                // pass straight through.
                state->changed.wait(lock, [&] { return state->open; });
                --state->waiting;
                ++state->passed;
                return 0;
            });
    }
    ~ListingGate()
    {
        // Released first, so that a case that ends early on a failed assertion leaves no listing
        // thread blocked.
        release();
        FileSystem::shared().setFaultHook({});
    }
    void release()
    {
        const std::lock_guard lock(m_state->mutex);
        m_state->open = true;
        m_state->changed.notify_all();
    }
    int waiting() const
    {
        const std::lock_guard lock(m_state->mutex);
        return m_state->waiting;
    }
    int passed() const
    {
        const std::lock_guard lock(m_state->mutex);
        return m_state->passed;
    }

private:
    // The mutex guards open and both counts, which the listing threads and the test thread share.
    struct State {
        QString folder;
        mutable std::mutex mutex;
        std::condition_variable changed;
        bool open = false;
        int waiting = 0;
        int passed = 0;
    };
    std::shared_ptr<State> m_state;
};

class VKLSpaceSquareSlowListingTest : public tarnix::test::PaneWindowTest {
protected:
    // Every case starts in top/b/c, at index 2 of a history of three folders. The cases install
    // their gate after this, so these first listings are not held up.
    void SetUp() override
    {
        PaneWindowTest::SetUp();
        writeFile(path("top/in-top.txt"), "x");
        writeFile(path("top/b/in-b.txt"), "x");
        writeFile(path("top/b/c/in-c.txt"), "x");
        ASSERT_NO_FATAL_FAILURE(openPane(path("top")));
        ASSERT_NO_FATAL_FAILURE(openFolder("b"));
        ASSERT_NO_FATAL_FAILURE(openFolder("c"));
        ASSERT_EQ(pane->history().paths(),
                  (QStringList{path("top"), path("top/b"), path("top/b/c")}));
    }

    // A click on the folder's row, then Ctrl+Down opens it.
    void openFolder(const QString& name)
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return pane->root()->childNamed(name) != nullptr; }));
        auto* listView = qobject_cast<VKLSpaceListView*>(pane->contentView());
        VKLSpaceListOutlineView* outline = listView->outlineView();
        const QModelIndex row = listView->model()->indexOf(*pane->root()->childNamed(name));
        QTest::mouseClick(outline->viewport(), Qt::LeftButton, {},
                          outline->visualRect(row).center());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down, Qt::ControlModifier);
        // Waits for whatever folder the pane is at after the key; SetUp's check of the history
        // proves that it was the right one.
        ASSERT_TRUE(showsLoaded(pane->root()->path()));
    }

    // The path alone changes as soon as a key is handled, even while the listing is held. The view
    // must also have taken over the pane's present root, be visible and have the normal status.
    bool showsLoaded(const QString& folder) const
    {
        return QTest::qWaitFor(
            [&] {
                VKLSpaceView* view = pane->contentView();
                return pane->root()->path() == folder && view->root() == pane->root() &&
                       view->isVisible() && view->spaceStatus() == VKLSpaceStatus::normal;
            },
            10000);
    }

    // The key goes to the widget that has the focus, as a real one would, so this also fails if a
    // folder change loses the keyboard.
    void historyKey(Qt::Key key)
    {
        QWidget* target = QApplication::focusWidget();
        ASSERT_TRUE(target) << "nothing holds the keyboard";
        QTest::keyClick(target, key, Qt::AltModifier);
    }

    // Once the held listing went through, everything it queued has had its turn.
    void releaseAndSettle(ListingGate& gate)
    {
        gate.release();
        // Asks for passed, not for waiting to be zero, which would also be true before any listing
        // had arrived.
        ASSERT_TRUE(QTest::qWaitFor([&] { return gate.passed() > 0; }, 10000));
        ASSERT_TRUE(tarnix::test::drainPostedEvents(4));
    }
};

TEST_F(VKLSpaceSquareSlowListingTest, BackTwiceWhileTheFirstFolderIsStillListing)
{
    ListingGate gate(path("top/b"));
    historyKey(Qt::Key_Left);
    // Without this wait the second key could come before b's listing has begun, and the gate would
    // hold nothing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return gate.waiting() > 0; })) << "b was not listed again";
    historyKey(Qt::Key_Left);
    // Checked with the gate still closed: the pane must not need b's listing to move on to top.
    EXPECT_EQ(pane->root()->path(), path("top"));
    ASSERT_NO_FATAL_FAILURE(releaseAndSettle(gate));
    EXPECT_TRUE(showsLoaded(path("top")));
    EXPECT_EQ(shownNames(), (QStringList{"b", "in-top.txt"}));
    // Going back only moves the index, 2 to 1 to 0; the three paths stay, which is what lets
    // forward work below.
    EXPECT_EQ(pane->history().index(), 0);
    EXPECT_EQ(pane->history().paths(), (QStringList{path("top"), path("top/b"), path("top/b/c")}));
    EXPECT_FALSE(pane->backButton()->isEnabled());
    EXPECT_TRUE(pane->forwardButton()->isEnabled());

    // Forward twice goes back down through the same history.
    historyKey(Qt::Key_Right);
    // The gate is still installed but open, so b lists without being held.
    ASSERT_TRUE(showsLoaded(path("top/b")));
    historyKey(Qt::Key_Right);
    ASSERT_TRUE(showsLoaded(path("top/b/c")));
    EXPECT_EQ(shownNames(), QStringList{"in-c.txt"});
}

TEST_F(VKLSpaceSquareSlowListingTest, BackThenForwardWhileTheFolderIsStillListing)
{
    ListingGate gate(path("top/b"));
    historyKey(Qt::Key_Left);
    ASSERT_TRUE(QTest::qWaitFor([&] { return gate.waiting() > 0; })) << "b was not listed again";
    historyKey(Qt::Key_Right);
    // Forward returns to c while b is still held. The checks after the release show that b's late
    // rows do not replace c's.
    EXPECT_EQ(pane->root()->path(), path("top/b/c"));
    ASSERT_NO_FATAL_FAILURE(releaseAndSettle(gate));
    EXPECT_TRUE(showsLoaded(path("top/b/c")));
    EXPECT_EQ(shownNames(), QStringList{"in-c.txt"});
    // The index went 2 to 1 and back to 2, so this is the end of the history again and forward is
    // disabled.
    EXPECT_EQ(pane->history().index(), 2);
    EXPECT_EQ(pane->history().paths(), (QStringList{path("top"), path("top/b"), path("top/b/c")}));
    EXPECT_TRUE(pane->backButton()->isEnabled());
    EXPECT_FALSE(pane->forwardButton()->isEnabled());

    // The pane takes the keys as before: back shows b's own rows.
    historyKey(Qt::Key_Left);
    ASSERT_TRUE(showsLoaded(path("top/b")));
    EXPECT_EQ(shownNames(), (QStringList{"c", "in-b.txt"}));
}

} // namespace
