#include "Model/EntryTestSupport.h"
#include "Support/Eventually.h"
#include "UI/PathView/VKLPathExpandButton.h"
#include "UI/PathView/VKLSpaceSquarePathFavoriteButton.h"
#include "UI/SpaceView/SpaceSquareFixture.h"

#include <QDropEvent>
#include <QMimeData>

namespace {

using namespace tarnix::test;

class VKLSpacePathBarControllerTest : public SpaceSquareFixture {};

// Leaving the path field, with Escape or with a typed folder that does not exist, keeps the
// keyboard in its pane: the field hides, and the next pane must not take the keyboard (and with
// it the active pane), also while this pane's view is hidden behind its message.
TEST_F(VKLSpacePathBarControllerTest, LeavingThePathFieldKeepsTheKeyboardInItsPane)
{
    struct Case {
        const char* start;
        const char* typed; // nothing: Escape
    };
    for (const Case& c : {Case{"missing", nullptr}, Case{"missing", "elsewhere"},
                          Case{"top", nullptr}, Case{"top", "elsewhere"}}) {
        SCOPED_TRACE(std::string(c.start) + " " + (c.typed ? c.typed : "Escape"));
        RecordingWindow other;
        QWidget container;
        auto* layout = new QHBoxLayout(&container);
        VKLSpaceSquareView* square = makePane(path(c.start)).release();
        auto* next = new VKLSpaceSquareView(path("top"), false);
        next->setSquareDelegate(&other);
        layout->addWidget(square);
        layout->addWidget(next);
        square->switchViewType(Type::list);
        next->switchViewType(Type::list);
        container.resize(900, 400);
        container.show();
        container.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&container));
        waitLoaded(*next);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return square->contentView()->spaceStatus() != VKLSpaceStatus::empty; }));
        EXPECT_EQ(square->messageView()->isVisible(), QString(c.start) == "missing");

        // A click on the free part of the breadcrumb opens the field.
        VKLPathSegmentsView* crumbs = square->pathView()->segmentsView();
        QTest::mouseClick(crumbs, Qt::LeftButton, {},
                          QPoint(crumbs->width() - 4, crumbs->height() / 2));
        VKLPathTextField* field = square->pathView()->textField();
        ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasFocus(); }));
        other.activations.clear();
        if (c.typed) {
            QTest::keyClicks(field, path(c.typed));
            QTest::keyClick(field, Qt::Key_Return);
        } else {
            QTest::keyClick(field, Qt::Key_Escape);
        }
        EXPECT_FALSE(square->isPathEditing());
        QApplication::processEvents();
        QWidget* focus = QApplication::focusWidget();
        EXPECT_TRUE(focus == square || square->isAncestorOf(focus));
        EXPECT_FALSE(next->isAncestorOf(focus));
        EXPECT_TRUE(other.activations.isEmpty());
        EXPECT_TRUE(square->isActivated());
    }
}

// A tag that files carry but the tag list does not know (another program wrote it): typed, its
// folder opens and shows the file, not a missing folder.
TEST_F(VKLSpacePathBarControllerTest, ATypedTagOutsideTheTagListOpensItsFolder)
{
    writeFile(home() + "/zeta.txt", "z");
    if (!setTagAttribute(home() + "/zeta.txt", "Zeta"))
        GTEST_SKIP() << "the test folder's file system keeps no user extended attributes";
    auto pane = makePane(path("top"));
    pane->switchViewType(Type::list);
    pane->show();
    pane->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(pane.get()));
    waitLoaded(*pane);
    pane->setPathSegmentsVisible(false);
    VKLPathTextField* field = pane->pathView()->textField();
    field->clear();
    QTest::keyClicks(field, "tag:Zeta");
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(pane->root()->path(), "tag:Zeta");
    EXPECT_FALSE(pane->isPathEditing());
    waitLoaded(*pane);
    EXPECT_EQ(pane->contentView()->spaceStatus(), VKLSpaceStatus::normal);
    EXPECT_FALSE(pane->messageView()->isVisible());
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return pane->root()->childNamed("zeta.txt") != nullptr; }, 10000))
        << "the tagged file is not shown";
}

// The trailing expand button comes with the folder's children, after the row was built.
TEST_F(VKLSpacePathBarControllerTest, TheLastSegmentGetsItsExpandButtonWhenTheChildrenArrive)
{
    auto pane = makePane(std::nullopt);
    pane->switchViewType(Type::list);
    pane->show();
    auto* crumbs = pane->pathView()->segmentsView();
    for (const char* folder : {"top", "top/a"}) {
        pane->go(path(folder));
        waitLoaded(*pane);
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return crumbs->contentView()->expandButtons.size() ==
                   qsizetype(crumbs->segments().size()) + 1;
        })) << folder;
    }
    pane->go(path("top/d")); // no subfolders: none
    waitLoaded(*pane);
    QApplication::processEvents();
    EXPECT_EQ(crumbs->contentView()->expandButtons.size(), qsizetype(crumbs->segments().size()));
}

// A pane made narrow still names the folder it shows in its path bar: its ancestors go behind
// the first arrow, whose list starts with them, before any name is cut, and its own name is
// cut, in the middle, only where it alone does not fit the bar. Widened again, all comes back.
TEST_F(VKLSpacePathBarControllerTest, ANarrowPaneKeepsTheShownFoldersName)
{
    const char* tooLong = "top/Projects/Quarterly Reports of the Regional Offices, Second Half";
    makeDir(path("top/Projects/Quarterly Reports"));
    makeDir(path(tooLong));
    for (const char* folder : {"top/Projects", "top/Projects/Quarterly Reports", tooLong}) {
        auto pane = makePane(path(folder));
        pane->switchViewType(Type::list);
        pane->resize(700, 300);
        pane->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(pane.get()));
        waitLoaded(*pane);
        VKLPathSegmentsView* crumbs = pane->pathView()->segmentsView();
        VKLPathSegmentsContentView* row = crumbs->contentView();
        const QString name = QFileInfo(path(folder)).fileName();
        int narrowCollapsed = 0;
        for (const int width : {165, 220, 700}) {
            SCOPED_TRACE(std::to_string(width) + " " + folder);
            pane->resize(width, 300);
            ASSERT_TRUE(QTest::qWaitFor([&] { return crumbs->width() < width; }));
            ASSERT_FALSE(row->segmentButtons.isEmpty());
            VKLPathSegmentButton* shown = row->segmentButtons.last();
            ASSERT_TRUE(shown->isVisible());
            EXPECT_EQ(shown->text(), name);
            EXPECT_LE(shown->mapTo(pane.get(), QPoint(shown->width(), 0)).x(), width);
            int ancestors = 0;
            for (const VKLPathSegmentButton* ancestor : std::as_const(row->segmentButtons)) {
                if (ancestor == shown || !ancestor->isVisible())
                    continue;
                ++ancestors;
                EXPECT_GE(ancestor->width(), ancestor->sizeHint().width())
                    << "cut: " << ancestor->text().toStdString();
            }
            // What the button draws: whole where the name fits the bar alone, else cut in the
            // middle with the bar to itself.
            const int nameWidth = shown->sizeHint().width();
            const QString drawn =
                shown->fontMetrics().elidedText(name, Qt::ElideMiddle, shown->width());
            if (nameWidth <= crumbs->width() - 10) {
                EXPECT_EQ(drawn, name);
            } else {
                EXPECT_EQ(ancestors, 0);
                EXPECT_GE(shown->width(), crumbs->width() - 10);
                EXPECT_TRUE(drawn.startsWith(name.front()) && drawn.endsWith(name.back()) &&
                            drawn.contains(u'…'))
                    << drawn.toStdString();
            }
            if (width == 165) {
                narrowCollapsed = row->collapsedCount();
            } else if (width == 700 && folder != tooLong && narrowCollapsed > 0) {
                EXPECT_LT(row->collapsedCount(), narrowCollapsed) << "no ancestor came back";
            }
            // The hidden ancestors stay one click away, nearest first.
            VKLPathExpandButton* first = row->expandButtons.value(0);
            if (row->collapsedCount() == 0 || !first || !first->isVisible())
                continue;
            QTest::mouseClick(first, Qt::LeftButton);
            ASSERT_TRUE(QTest::qWaitFor([&] { return crumbs->popup() != nullptr; }));
            ASSERT_GE(crumbs->expandingSegments().size(), size_t(row->collapsedCount()));
            EXPECT_EQ(crumbs->expandingSegments().front().path,
                      crumbs->segments()[size_t(row->collapsedCount() - 1)].path);
            crumbs->hidePop();
        }
    }
}

// The active path bar's backdrop follows the look, so its texts stay readable in the dark one.
TEST_F(VKLSpacePathBarControllerTest, TheActivePathBarBackdropFollowsTheLook)
{
    auto pane = makePane(path("top"));
    pane->show();
    pane->setActivated(true);
    const QColor light = *pane->pathView()->backgroundColor();
    EXPECT_EQ(light, QColor("#F1F3F4"));
    const QPalette before = QApplication::palette();
    QApplication::setPalette(VKLAppearance::darkPalette());
    QApplication::processEvents();
    const QColor dark = *pane->pathView()->backgroundColor();
    EXPECT_LT(dark.lightness(), 80);
    EXPECT_GT(pane->palette().color(QPalette::WindowText).lightness() - dark.lightness(), 120);
    QApplication::setPalette(before);
}

// Files dragged onto the breadcrumb or the path field: a copy is offered, and the drop shows the
// folder of the first file (a folder itself); a drag without a file leaves the pane where it is.
TEST_F(VKLSpacePathBarControllerTest, ADropOnThePathBarShowsTheDroppedItemsFolder)
{
    auto pane = makePane(path("top"));
    pane->switchViewType(Type::list);
    pane->show();
    waitLoaded(*pane);
    const auto drop = [](QWidget* target, const QList<QUrl>& urls) {
        QMimeData data;
        data.setUrls(urls);
        const QPoint at(5, 5);
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(target, &enter);
        QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(target, &move);
        EXPECT_EQ(move.dropAction(), Qt::CopyAction);
        QDropEvent event(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(target, &event);
        return event.isAccepted();
    };
    QWidget* crumbs = pane->pathView()->segmentsView();
    EXPECT_FALSE(drop(crumbs, {QUrl("https://example.org/x")}));
    EXPECT_EQ(pane->root()->path(), path("top"));
    EXPECT_TRUE(
        drop(crumbs, {QUrl("https://example.org/x"), QUrl::fromLocalFile(path("top/a/note.txt"))}));
    waitLoaded(*pane);
    EXPECT_EQ(pane->root()->path(), path("top/a"));

    pane->setPathSegmentsVisible(false);
    EXPECT_TRUE(drop(pane->pathView()->textField(), {QUrl::fromLocalFile(path("top/d"))}));
    waitLoaded(*pane);
    EXPECT_EQ(pane->root()->path(), path("top/d"));
    EXPECT_FALSE(pane->isPathEditing());
}

// The bookmark button follows the shown folder: a click bookmarks it, the next one removes it,
// and a bookmark made elsewhere (the sidebar) shows at once.
TEST_F(VKLSpacePathBarControllerTest, TheBookmarkButtonTogglesTheShownFoldersBookmark)
{
    auto pane = makePane(path("top/a"));
    pane->switchViewType(Type::list);
    pane->show();
    waitLoaded(*pane);
    VKLSpaceSquarePathFavoriteButton* button = pane->pathView()->favoriteButton();
    const QString url = pane->root()->urlString();
    EXPECT_FALSE(button->state());

    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(button->state());
    EXPECT_TRUE(VKLConf::cachedFavoriteUrls().value().contains(url));
    EXPECT_TRUE(pane->isBookmarked());

    pane->go(path("top/d"));
    waitLoaded(*pane);
    EXPECT_FALSE(button->state());
    pane->goBack();
    waitLoaded(*pane);
    EXPECT_TRUE(button->state());

    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_FALSE(button->state());
    EXPECT_FALSE(VKLConf::cachedFavoriteUrls().value().contains(url));

    VKLConf::toggleFavoriteURL(url);
    ASSERT_EVENTUALLY(button->state());
}

} // namespace
