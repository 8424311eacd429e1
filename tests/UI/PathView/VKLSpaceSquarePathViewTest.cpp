#include "UI/SpaceView/VKLSpaceSquarePathView.h"

#include "Core/VKLConf.h"
#include "Model/VKLEntryPointManager.h"
#include "Model/VKLTagEntry.h"
#include "PathView/VKLPathSegmentPopModel.h"
#include "Platform/Runtime/WorkerPool.h"
#include "Support/EventDrain.h"
#include "Support/TarnixTest.h"
#include "UI/PathView/VKLPathCompletionList.h"
#include "UI/PathView/VKLPathExpandButton.h"
#include "UI/PathView/VKLPathSegmentButton.h"
#include "UI/PathView/VKLPathSegmentPopTableView.h"
#include "UI/PathView/VKLPathSegmentPopup.h"
#include "UI/PathView/VKLPathSegmentsContentView.h"
#include "UI/PathView/VKLPathSegmentsView.h"
#include "UI/PathView/VKLPathTextField.h"
#include "UI/PathView/VKLSpaceSquarePathFavoriteButton.h"

#include <QApplication>
#include <QCursor>
#include <QFile>
#include <QGraphicsOpacityEffect>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QListView>
#include <QPropertyAnimation>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// The pane as the path bar sees it. Like the pane, going or cancelling hides the field.
class RecordingPane : public VKLPathTextFieldDelegate, public VKLPathSegmentsViewDelegate {
public:
    explicit RecordingPane(VKLSpaceSquarePathView& bar)
        : bar(bar)
    {}

    void pathEntered() override
    {
        ++entered;
        typed = bar.textField()->text();
        bar.textField()->resignFirstResponder();
        setPathSegmentsVisible(true);
    }
    void pathFieldDidCancel() override
    {
        ++cancelled;
        setPathSegmentsVisible(true);
    }
    void pathFieldDidBeginEditing() override { ++began; }
    void pathFieldDidEndEditing() override { ++ended; }
    void setPathSegmentsVisible(bool visible) override
    {
        bar.segmentsView()->setVisible(visible);
        bar.textField()->setVisible(!visible);
        if (!visible)
            bar.textField()->setFocus();
    }
    void pathSegmentsNavigate(const QString& path) override { navigated << path; }

    VKLSpaceSquarePathView& bar;
    int entered = 0;
    int cancelled = 0;
    int began = 0;
    int ended = 0;
    QString typed;
    QStringList navigated;
};

class VKLSpaceSquarePathViewTest : public tarnix::test::TarnixTest {
protected:
    void SetUp() override
    {
        TarnixTest::SetUp();
        VKLEntryPointManager::shared().refreshHomePoints();
        bar = new VKLSpaceSquarePathView(&window);
        bar->resize(700, 28);
        pane = std::make_unique<RecordingPane>(*bar);
        bar->textField()->setPathDelegate(pane.get());
        bar->segmentsView()->setDelegate(pane.get());
        window.resize(720, 400);
    }

    void showActive()
    {
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    VKLFileEntryPtr folder(const QString& relative)
    {
        makeDir(home() + "/" + relative);
        auto entry = VKLFileEntry::make(home() + "/" + relative, nullptr, true, false, true);
        entry->prepareExtra();
        return entry;
    }

    void startEditing()
    {
        bar->textField()->clearFocus();
        pane->entered = pane->cancelled = pane->began = pane->ended = 0;
        pane->setPathSegmentsVisible(false);
        ASSERT_TRUE(bar->textField()->hasFocus());
    }

    QWidget window;
    VKLSpaceSquarePathView* bar = nullptr;
    std::unique_ptr<RecordingPane> pane;
};

TEST_F(VKLSpaceSquarePathViewTest, UpdateShowsPathAndOwnBookmarkState)
{
    const auto plain = folder("Work");
    ASSERT_TRUE(QFile::link(home() + "/Work", home() + "/Shortcut"));
    const auto alias = VKLFileEntry::make(home() + "/Shortcut", nullptr, false, false, true);
    alias->prepareExtra();
    ASSERT_TRUE(alias->link());
    const auto tag = VKLTagEntry::make("tag:Red", false, false);
    const QString workKey = plain->urlString();

    struct Case {
        const char* label;
        VKLFileEntryPtr entry;
        QStringList bookmarks;
        QString text;
        bool on;
    };
    const std::vector<Case> cases = {
        {"bookmarked folder", plain, {workKey}, home() + "/Work", true},
        {"a missing trailing slash does not count",
         plain,
         {workKey.chopped(1)},
         home() + "/Work",
         false},
        {"an alias shows its target but not the target's bookmark",
         alias,
         {workKey},
         home() + "/Work",
         false},
        {"an alias bookmarked itself", alias, {alias->urlString()}, home() + "/Work", true},
        {"tag", tag, {"tag:Red"}, "tag:Red", true},
        {"no entry", nullptr, {workKey}, "", false},
    };
    for (const auto& c : cases) {
        VKLConf::cachedFavoriteUrls().set(c.bookmarks);
        bar->favoriteButton()->setState(!c.on);
        bar->update(c.entry);
        EXPECT_EQ(bar->textField()->text(), c.text) << c.label;
        EXPECT_EQ(bar->favoriteButton()->state(), c.on) << c.label;
    }
    // Without an entry the breadcrumb offers the roots list and "Choose directory".
    auto* content = bar->segmentsView()->contentView();
    EXPECT_TRUE(bar->segmentsView()->segments().empty());
    EXPECT_EQ(content->expandButtons.size(), 1);
    ASSERT_TRUE(content->chooseLabel);
    EXPECT_EQ(VKLPathSegmentsContentView::tagOf(content->chooseLabel), 0);
    bar->update(plain);
    EXPECT_FALSE(content->chooseLabel);
    EXPECT_EQ(content->segmentButtons.size(), int(bar->segmentsView()->segments().size()));
}

TEST_F(VKLSpaceSquarePathViewTest, AtMostOnePopupAndItsRowsNavigate)
{
    for (const char* name : {"Work/Folder 10", "Work/Folder 2", "Work/.dot"})
        makeDir(home() + "/" + name);
    writeFile(home() + "/Work/file.txt");
    const auto work = folder("Work");
    showActive();
    bar->update(work);
    auto* crumbs = bar->segmentsView();
    auto* content = crumbs->contentView();
    ASSERT_EQ(crumbs->segments().back().path, home() + "/Work");
    // One expand button per segment and one after the last: Work has subfolders.
    ASSERT_EQ(content->expandButtons.size(), int(crumbs->segments().size()) + 1);

    crumbs->expand(*content->expandButtons.last());
    ASSERT_TRUE(QTest::qWaitFor([&] { return crumbs->popup() && crumbs->popup()->isVisible(); }));
    VKLPathSegmentPopup* popup = crumbs->popup();
    const auto& rows = popup->model().items();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].name, "Folder 2");
    EXPECT_EQ(rows[1].name, "Folder 10");
    EXPECT_TRUE(content->expandButtons.last()->activated());

    // The expand button in front of Work lists Work's folder with Work drawn bold.
    const int workIndex = int(crumbs->segments().size()) - 1;
    crumbs->expand(*content->expandButtons[workIndex]);
    ASSERT_TRUE(QTest::qWaitFor([&] { return crumbs->expandingIndex() == workIndex; }));
    EXPECT_EQ(crumbs->popup(), popup);
    EXPECT_EQ(popup->model().currentName(), "Work");
    EXPECT_FALSE(content->expandButtons.last()->activated());
    crumbs->expand(*content->expandButtons[0]); // the roots list, at once
    EXPECT_EQ(crumbs->expandingIndex(), 0);
    int shown = 0;
    for (QWidget* top : QApplication::topLevelWidgets())
        shown += qobject_cast<VKLPathSegmentPopup*>(top) && top->isVisible() ? 1 : 0;
    EXPECT_EQ(shown, 1);

    crumbs->expand(*content->expandButtons.last());
    ASSERT_TRUE(QTest::qWaitFor([&] { return crumbs->expandingIndex() == workIndex + 1; }));
    crumbs->navigateToSegment(workIndex); // the shown folder: nothing, the pop-up stays
    EXPECT_TRUE(crumbs->popup());
    crumbs->navigateToPopRow(1);
    EXPECT_EQ(pane->navigated, QStringList{home() + "/Work/Folder 10"});
    EXPECT_FALSE(crumbs->popup());
    EXPECT_EQ(crumbs->expandingIndex(), -1);

    // A listing that arrives after the breadcrumb moved on is dropped.
    crumbs->expand(*content->expandButtons.last());
    bar->update(folder("Elsewhere"));
    // The listing's end: the workers' work done, then the answers they queued delivered.
    platform::WorkerPool::joinAll();
    ASSERT_TRUE(tarnix::test::drainPostedEvents());
    EXPECT_FALSE(crumbs->popup());
}

// The pop-up is as wide as its widest name, also when more names than are shaped exactly have
// more characters than that one.
TEST_F(VKLSpaceSquarePathViewTest, APopupFitsItsWidestName)
{
    const QString wide = QString(18, u'W');
    makeDir(home() + "/Many/" + wide);
    for (int i = 0; i < 60; ++i)
        makeDir(home() + "/Many/" + QString(24, u'i') + QString::number(i));
    showActive();
    bar->update(folder("Many"));
    auto* crumbs = bar->segmentsView();
    QTest::mouseClick(crumbs->contentView()->expandButtons.last(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return crumbs->popup() && crumbs->popup()->isVisible(); }));
    QListView& list = crumbs->popup()->tableView();
    const auto& rows = crumbs->popup()->model().items();
    const auto found = std::find_if(rows.begin(), rows.end(),
                                    [&](const VKLPathSegment& row) { return row.name == wide; });
    ASSERT_NE(found, rows.end());
    const QModelIndex index = list.model()->index(int(found - rows.begin()), 0);
    const int needed = list.itemDelegate()->sizeHint(QStyleOptionViewItem(), index).width();
    EXPECT_GE(list.viewport()->width(), needed);
}

// The pointer moving over the buttons themselves, as a user moves it: the row watches its
// buttons.
TEST_F(VKLSpaceSquarePathViewTest, HoverOverTheButtonsOpensByTheSetting)
{
    const auto work = folder("Work/Inner");
    showActive();
    bar->update(work);
    // As the pane does: the breadcrumb shows, the field (which lies over it) is hidden.
    pane->setPathSegmentsVisible(true);
    auto* crumbs = bar->segmentsView();
    auto* content = crumbs->contentView();
    // Moves as the window system reports them to the window.
    const auto moveTo = [&](QWidget* target, QPoint at) {
        QTest::mouseMove(window.windowHandle(), target->mapTo(&window, at));
    };
    const auto hover = [&](QWidget* target) {
        // From outside the bar, so every case starts with the pointer off the buttons.
        moveTo(&window, QPoint(10, 300));
        moveTo(target, target->rect().center());
        moveTo(target, target->rect().center() + QPoint(1, 0));
    };
    struct Case {
        qlonglong mode;
        int tag;
        bool isExpander;
        bool opens;
    };
    const std::vector<Case> cases = {
        {0, 0, true, false}, {1, 0, true, true},  {1, 0, false, false},
        {1, 1, true, false}, {2, 1, false, true}, {2, 0, false, true},
    };
    for (const auto& c : cases) {
        crumbs->hidePop();
        VKLConf::addressSegmentAutoExpand().set(c.mode);
        QWidget* target = c.isExpander ? static_cast<QWidget*>(content->expandButtons[c.tag])
                                       : content->segmentButtons[c.tag];
        ASSERT_TRUE(target->isVisible());
        hover(target);
        if (c.opens)
            EXPECT_TRUE(QTest::qWaitFor([&] { return crumbs->expandingIndex() == c.tag; }))
                << c.mode << " " << c.tag;
        else
            EXPECT_FALSE(QTest::qWaitFor([&] { return crumbs->popup() != nullptr; }, 100))
                << c.mode << " " << c.tag;
    }
    // With a pop-up open every mode moves it to the hovered control.
    VKLConf::addressSegmentAutoExpand().set(0);
    crumbs->hidePop();
    QTest::mouseClick(content->expandButtons[0], Qt::LeftButton);
    ASSERT_EQ(crumbs->expandingIndex(), 0);
    moveTo(content->segmentButtons[1], content->segmentButtons[1]->rect().center());
    EXPECT_TRUE(QTest::qWaitFor([&] { return crumbs->expandingIndex() == 1; }));
}

// Escape typed in the window while a breadcrumb's pop-up is open (the roots list) or still
// waiting for its rows (a folder's) closes it and goes no further: the focused view, as a menu
// would have it, does not take it. With no pop-up, Escape reaches the view as before.
TEST_F(VKLSpaceSquarePathViewTest, EscapeClosesAPopupOpenOrWaitingAndGoesNoFurther)
{
    struct EscapeCounter : QWidget {
        using QWidget::QWidget;
        void keyPressEvent(QKeyEvent* event) override
        {
            escapes += event->key() == Qt::Key_Escape;
            QWidget::keyPressEvent(event);
        }
        int escapes = 0;
    };
    auto* view = new EscapeCounter(&window);
    view->setFocusPolicy(Qt::StrongFocus);
    view->setGeometry(0, 100, 300, 200);
    showActive();
    const auto work = folder("Work/Inner");
    bar->update(work);
    auto* crumbs = bar->segmentsView();
    auto* content = crumbs->contentView();
    view->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->hasFocus(); }));

    QTest::mouseClick(content->expandButtons[0], Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return crumbs->popup() && crumbs->popup()->isVisible(); }));
    QTest::keyClick(view, Qt::Key_Escape);
    EXPECT_EQ(crumbs->expandingIndex(), -1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !crumbs->popup(); }));
    EXPECT_EQ(view->escapes, 0);

    // A folder's list is read on a worker: Escape comes before it is in.
    const int last = int(content->expandButtons.size()) - 1;
    QTest::mouseClick(content->expandButtons[last], Qt::LeftButton);
    ASSERT_FALSE(crumbs->popup());
    QTest::keyClick(view, Qt::Key_Escape);
    EXPECT_EQ(view->escapes, 0);
    // The answer to the listing that was asked for, once in, is dropped.
    EXPECT_FALSE(QTest::qWaitFor([&] { return crumbs->popup() != nullptr; }, 300));

    QTest::keyClick(view, Qt::Key_Escape);
    EXPECT_EQ(view->escapes, 1);
}

// The bookmark star shows only while the pointer is over the bar.
TEST_F(VKLSpaceSquarePathViewTest, TheBookmarkStarShowsOnlyUnderThePointer)
{
    // The pointer is elsewhere when the bar first shows.
    QCursor::setPos(QPoint(3000, 3000));
    showActive();
    bar->update(folder("Work"));
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(bar->favoriteButton()->graphicsEffect());
    ASSERT_TRUE(effect);
    // The window system's notices of the new window (an enter among them, were the pointer
    // taken to be over it) are handled here; a fade they started would be running now.
    QCoreApplication::processEvents();
    for (const auto* fade : bar->findChildren<QPropertyAnimation*>())
        EXPECT_NE(fade->state(), QAbstractAnimation::Running);
    EXPECT_EQ(effect->opacity(), 0.0);
    QTest::mouseMove(bar, QPoint(bar->width() - 40, bar->height() / 2));
    EXPECT_TRUE(QTest::qWaitFor([&] { return effect->opacity() == 1.0; }));
    QTest::mouseMove(&window, QPoint(10, 300));
    EXPECT_TRUE(QTest::qWaitFor([&] { return effect->opacity() == 0.0; }));
}

// Shows, resizes and moves away from the pointer leave the hidden star as it is: no fade runs
// (one would keep every pane's program busy for its length after the window shows).
TEST_F(VKLSpaceSquarePathViewTest, TheHiddenStarStaysStillWhileThePointerIsAway)
{
    QCursor::setPos(QPoint(3000, 3000));
    const auto fading = [&] {
        const auto fades = bar->findChildren<QPropertyAnimation*>();
        return std::any_of(fades.begin(), fades.end(), [](QPropertyAnimation* fade) {
            return fade->state() == QAbstractAnimation::Running;
        });
    };
    showActive();
    bar->update(folder("Work"));
    QApplication::processEvents();
    EXPECT_FALSE(fading());
    bar->resize(600, 28);
    bar->move(5, 5);
    QApplication::processEvents();
    EXPECT_FALSE(fading());
    // The pointer coming and going still fades the star in and out.
    QTest::mouseMove(bar, QPoint(bar->width() - 40, bar->height() / 2));
    EXPECT_TRUE(fading());
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(bar->favoriteButton()->graphicsEffect());
    EXPECT_TRUE(QTest::qWaitFor([&] { return effect->opacity() == 1.0; }));
    bar->resize(650, 28);
    QApplication::processEvents();
    EXPECT_FALSE(fading());
}

// Only the left button on the free area opens the path field.
TEST_F(VKLSpaceSquarePathViewTest, OnlyALeftClickOnTheFreeAreaEditsThePath)
{
    showActive();
    bar->update(folder("Work"));
    pane->setPathSegmentsVisible(true);
    auto* crumbs = bar->segmentsView();
    const QPoint free(crumbs->width() - 5, crumbs->height() / 2);
    ASSERT_FALSE(crumbs->contentView()->geometry().contains(free));
    for (const Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        QTest::mouseClick(crumbs, button, {}, free);
        EXPECT_FALSE(bar->textField()->isVisible()) << int(button);
    }
    QTest::mouseClick(crumbs, Qt::LeftButton, {}, free);
    EXPECT_TRUE(bar->textField()->isVisible());
}

// The roots list leaves out pinned cloud folders that do not exist here (the default pin
// names one that only a cloud client makes), as the sidebar does.
TEST_F(VKLSpaceSquarePathViewTest, TheRootsListHidesMissingPinnedCloudFolders)
{
    makeDir(home() + "/Cloud");
    VKLConf::pinIcloudUrls().set({VKLConf::pinIcloudUrls().value().value(0),
                                  QUrl::fromLocalFile(home() + "/Cloud/").toString()});
    showActive();
    bar->update(folder("Work"));
    auto* crumbs = bar->segmentsView();
    QTest::mouseClick(crumbs->contentView()->expandButtons[0], Qt::LeftButton);
    ASSERT_TRUE(crumbs->popup());
    QStringList paths;
    for (const VKLPathSegment& row : crumbs->expandingSegments())
        paths << row.path;
    EXPECT_FALSE(paths.join(',').contains("com~apple~CloudDocs")) << paths.join(',').toStdString();
    EXPECT_TRUE(paths.join(',').contains(home() + "/Cloud")) << paths.join(',').toStdString();
}

TEST_F(VKLSpaceSquarePathViewTest, CompletionListKeepsTheFocus)
{
    for (const char* name : {"Docs", "Downloads", "Music"})
        makeDir(home() + "/" + name);
    showActive();
    bar->update(folder("Music"));
    startEditing();
    bar->textField()->clear();
    QTest::keyClicks(bar->textField(), "~/D");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return bar->completionList() && bar->completionList()->isVisible(); }));
    EXPECT_EQ(bar->filteredPaths(), (QStringList{home() + "/Docs", home() + "/Downloads"}));
    // Listed as Tab completes them, with their "/".
    const QAbstractItemModel& rows = *bar->completionList()->listView().model();
    ASSERT_EQ(rows.rowCount(), 2);
    EXPECT_EQ(rows.index(0, 0).data().toString(), home() + "/Docs/");
    EXPECT_EQ(rows.index(1, 0).data().toString(), home() + "/Downloads/");
    EXPECT_EQ(QApplication::focusWidget(), bar->textField());
    EXPECT_EQ(bar->completionList()->listView().focusPolicy(), Qt::NoFocus);

    // A completed folder ends in "/"; Tab goes on through the folders found.
    QTest::keyClick(bar->textField(), Qt::Key_Tab);
    QTest::keyClick(bar->textField(), Qt::Key_Tab);
    EXPECT_EQ(bar->textField()->text(), home() + "/Downloads/");
    EXPECT_EQ(bar->completionList()->selectedRow(), 1);
    QTest::keyClick(bar->textField(), Qt::Key_Tab);
    EXPECT_EQ(bar->textField()->text(), home() + "/Docs/");
    QTest::keyClick(bar->textField(), Qt::Key_Backtab);
    EXPECT_EQ(bar->textField()->text(), home() + "/Downloads/");
    EXPECT_TRUE(bar->textField()->hasFocus());
    EXPECT_EQ(pane->entered + pane->cancelled, 0);
}

TEST_F(VKLSpaceSquarePathViewTest, ReturnAndEscapeEndTheEditOnce)
{
    makeDir(home() + "/Docs");
    struct Case {
        const char* label;
        QString text;
        bool waitForList;
        Qt::Key key;
        int entered;
        int cancelled;
    };
    const std::vector<Case> cases = {
        {"Return with candidates goes", "~/Do", true, Qt::Key_Return, 1, 0},
        {"Return without candidates on an existing path goes", "~/Docs/", false, Qt::Key_Return, 1,
         0},
        {"Return without candidates on nothing cancels", "/no/such/thing", false, Qt::Key_Return, 0,
         1},
        {"Return on a tag the tag list lacks goes", "tag:Zeta", false, Qt::Key_Return, 1, 0},
        {"Escape cancels", "~/Do", true, Qt::Key_Escape, 0, 1},
    };
    showActive();
    bar->update(folder("Music"));
    for (const auto& c : cases) {
        startEditing();
        bar->textField()->clear();
        QTest::keyClicks(bar->textField(), c.text);
        if (c.waitForList) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return !bar->filteredPaths().isEmpty(); }))
                << c.label;
        }
        QTest::keyClick(bar->textField(), c.key);
        // Later ending events of the same edit change nothing.
        QTest::keyClick(bar->textField(), Qt::Key_Escape);
        bar->textField()->finish(true);
        EXPECT_EQ(pane->entered, c.entered) << c.label;
        EXPECT_EQ(pane->cancelled, c.cancelled) << c.label;
        EXPECT_EQ(pane->began, 1) << c.label;
        EXPECT_EQ(pane->ended, 1) << c.label;
        EXPECT_FALSE(bar->completionList() && bar->completionList()->isVisible()) << c.label;
    }
}

} // namespace

// The first segment's icon comes later from the icon loader; the row then makes room for it, so
// the segment's name is not cut to an ellipsis.
TEST_F(VKLSpaceSquarePathViewTest, TheFirstSegmentMakesRoomForItsLateIcon)
{
    const QString theme = path("icons/late");
    writeFile(theme + "/index.theme", "[Icon Theme]\nName=Late\nDirectories=16x16/places\n"
                                      "\n[16x16/places]\nSize=16\nType=Fixed\n");
    makeDir(theme + "/16x16/places");
    QImage icon(16, 16, QImage::Format_ARGB32);
    icon.fill(Qt::darkCyan);
    for (const char* name : {"folder", "inode-directory", "user-home", "folder-home"})
        ASSERT_TRUE(icon.save(theme + "/16x16/places/" + name + ".png"));
    const QStringList searchPaths = QIcon::themeSearchPaths();
    const QString themeName = QIcon::themeName();
    QIcon::setThemeSearchPaths({path("icons")});
    QIcon::setThemeName("late");

    window.show();
    bar->update(folder("Work"));
    auto* content = bar->segmentsView()->contentView();
    ASSERT_FALSE(content->segmentButtons.isEmpty());
    VKLPathSegmentButton* first = content->segmentButtons.front();
    const int withoutIcon = first->width();
    EXPECT_TRUE(QTest::qWaitFor([&] { return first->width() > withoutIcon; }, 5000));
    EXPECT_GE(first->width(), first->sizeHint().width());
    QIcon::setThemeSearchPaths(searchPaths);
    QIcon::setThemeName(themeName);
}

// A segment is as wide as its whole name in the path bar's font, and follows a new name or a
// new font: its width is kept between layouts, not taken for good.
TEST_F(VKLSpaceSquarePathViewTest, ASegmentFitsItsNameAndFollowsItsNameAndFont)
{
    window.show();
    bar->update(folder("Work"));
    auto* content = bar->segmentsView()->contentView();
    ASSERT_FALSE(content->segmentButtons.isEmpty());
    VKLPathSegmentButton* last = content->segmentButtons.back();
    const auto nameWidth = [&](const QString& name) {
        return QFontMetrics(last->font()).horizontalAdvance(name);
    };
    EXPECT_EQ(last->font().pointSizeF(), VKLConf::pathFont().pointSizeF());
    const int before = last->sizeHint().width();
    EXPECT_GE(before, nameWidth(last->text()));
    last->setText(last->text() + QStringLiteral(" and a much longer name"));
    EXPECT_GE(last->sizeHint().width(), nameWidth(last->text()));
    EXPECT_GT(last->sizeHint().width(), before);
    const int longer = last->sizeHint().width();
    QFont bigger = last->font();
    bigger.setPointSizeF(bigger.pointSizeF() * 2);
    last->setFont(bigger);
    EXPECT_GT(last->sizeHint().width(), longer);
    EXPECT_GE(last->sizeHint().width(), nameWidth(last->text()));
}
