// What the three content views share, each case run on all three: drags as Qt delivers them
// (arrival, moves and the drop sent to the viewport), and the preview panel following the
// selection.

#include "SpaceView/VKLColumnEntryModel.h"
#include "SpaceView/VKLSpaceListModel.h"
#include "Support/InstallFake.h"
#include "Support/RecordingAlertPresenter.h"
#include "Support/TarnixTest.h"
#include "UI/Preview/VKLQuickLookPanelWindow.h"
#include "UI/SpaceView/RecordingPane.h"
#include "UI/SpaceView/VKLSpaceColumnsEntryTableView.h"
#include "UI/SpaceView/VKLSpaceColumnsTableView.h"
#include "UI/SpaceView/VKLSpaceColumnsView.h"
#include "UI/SpaceView/VKLSpaceIconsCollectionView.h"
#include "UI/SpaceView/VKLSpaceIconsView.h"
#include "UI/SpaceView/VKLSpaceListOutlineView.h"
#include "UI/SpaceView/VKLSpaceListView.h"

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTest>
#include <optional>

namespace {

// A pane that leaves every action to its view.
class DecliningPane : public tarnix::test::RecordingPane {
public:
    bool perform(VKLActionType, const std::vector<VKLFileEntryPtr>*) override { return false; }
};

enum class Kind { list, icons, columns };

const char* nameOf(Kind kind)
{
    switch (kind) {
    case Kind::list:
        return "list";
    case Kind::icons:
        return "icons";
    case Kind::columns:
        return "columns";
    }
    return "";
}

class VKLSpaceViewKindsTest : public tarnix::test::TarnixTest {
protected:
    void SetUp() override
    {
        TarnixTest::SetUp();
        tarnix::test::installFake<tarnix::test::RecordingAlertPresenter>();
        for (const char* name : {"a.txt", "b.txt"})
            writeFile(path(QString("root/") + name), "x");
        writeFile(path("root/d/inner.txt"), "x");
        writeFile(path("elsewhere/moved.txt"), "x");
        root = VKLFileEntry::make(path("root"), nullptr, true, false, true);
        root->sortChildren(VKLSpaceViewColumnId::name, true, false);
    }
    void TearDown() override
    {
        shown.reset();
        TarnixTest::TearDown();
    }

    // Shows the root in a view of that kind.
    void show(Kind kind)
    {
        shown.reset();
        m_kind = kind;
        switch (kind) {
        case Kind::list: {
            auto* list = new VKLSpaceListView();
            list->setupOutline(&pane);
            shown.reset(list);
            break;
        }
        case Kind::icons: {
            auto* icons = new VKLSpaceIconsView();
            icons->setupCollection(&pane);
            shown.reset(icons);
            break;
        }
        case Kind::columns: {
            auto* columns = new VKLSpaceColumnsView();
            columns->setDelegate(&pane);
            shown.reset(columns);
            break;
        }
        }
        shown->resize(600, 400);
        shown->setRoot(root, false);
        shown->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(shown.get()));
        if (kind == Kind::columns) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return column().model().rowCount() > 0; }, 3000));
        }
    }

    VKLSpaceColumnsEntryTableView& column() const
    {
        return *static_cast<VKLSpaceColumnsView*>(shown.get())->columnViews().at(0);
    }
    QAbstractItemView& control() const
    {
        switch (m_kind) {
        case Kind::list:
            return *shown->findChild<VKLSpaceListOutlineView*>();
        case Kind::icons:
            return *shown->findChild<VKLSpaceIconsCollectionView*>();
        case Kind::columns:
            break;
        }
        return column().tableView();
    }
    QWidget* viewport() const { return control().viewport(); }

    // The middle of a child's row or item; the bottom right corner for none (empty space).
    QPoint pointOf(const QString& name) const
    {
        if (name.isEmpty())
            return viewport()->rect().bottomRight() - QPoint(4, 4);
        const VKLFileEntryPtr entry = root->childNamed(name);
        if (m_kind == Kind::columns)
            return column()
                .tableView()
                .visualRect(column().model().index(column().model().rowOf(entry.get())))
                .center();
        const auto* model = static_cast<const VKLSpaceListModel*>(control().model());
        return control().visualRect(model->indexOf(*entry)).center();
    }

    struct Step {
        bool accepted;
        Qt::DropAction action;
    };
    // The drag comes in over one point and moves to another, with the keys held.
    std::pair<Step, Step> hover(const QMimeData& data, const QString& from, const QString& to,
                                Qt::KeyboardModifiers keys = {},
                                Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction)
    {
        QDragEnterEvent enter(pointOf(from), offered, &data, Qt::LeftButton, keys);
        QApplication::sendEvent(viewport(), &enter);
        QDragMoveEvent move(pointOf(to), offered, &data, Qt::LeftButton, keys);
        QApplication::sendEvent(viewport(), &move);
        return {{enter.isAccepted(), enter.dropAction()}, {move.isAccepted(), move.dropAction()}};
    }
    // Ends the drag over the last point: dropped there, or left.
    bool drop(const QMimeData& data, const QString& at, Qt::KeyboardModifiers keys = {})
    {
        QDropEvent event(pointOf(at), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, keys);
        QApplication::sendEvent(viewport(), &event);
        return event.isAccepted();
    }
    void leave()
    {
        QDragLeaveEvent event;
        QApplication::sendEvent(viewport(), &event);
    }

    static std::unique_ptr<QMimeData> dragOf(const QList<QUrl>& urls)
    {
        auto data = std::make_unique<QMimeData>();
        data->setUrls(urls);
        return data;
    }

    DecliningPane pane;
    VKLFileEntryPtr root;
    std::unique_ptr<VKLSpaceView> shown;

private:
    Kind m_kind = Kind::list;
};

constexpr Kind allKinds[] = {Kind::list, Kind::icons, Kind::columns};

// A web link dropped becomes a link file in the folder under the drop: a folder's row or item,
// else the shown folder.
TEST_F(VKLSpaceViewKindsTest, EveryViewTakesDropsOnAFolderAndOnItsEmptySpace)
{
    const auto link = dragOf({QUrl("https://example.com/")});
    struct Case {
        QString at;
        QString lands;
    };
    for (Kind kind : allKinds) {
        show(kind);
        for (const Case& c :
             {Case{"d", "root/d/example.com.webloc"}, Case{"", "root/example.com.webloc"}}) {
            const auto [enter, move] = hover(*link, c.at, c.at);
            EXPECT_TRUE(enter.accepted) << nameOf(kind) << " " << c.lands.toStdString();
            EXPECT_TRUE(move.accepted) << nameOf(kind) << " " << c.lands.toStdString();
            EXPECT_TRUE(drop(*link, c.at)) << nameOf(kind) << " " << c.lands.toStdString();
            EXPECT_TRUE(QFile::exists(path(c.lands)))
                << nameOf(kind) << " " << c.lands.toStdString();
            QFile::remove(path(c.lands));
        }
    }
}

// A dropped web link is named from the title the browser sends with it, whichever way it
// comes: Firefox's UTF-16 "text/x-moz-url" (on X11 Qt shows that as the URL list, so only
// "_NETSCAPE_URL" carries the title there), Chromium's <a> element; without one, from the URL.
TEST_F(VKLSpaceViewKindsTest, ADroppedLinkIsNamedFromItsTitleElseFromItsAddress)
{
    const auto utf16 = [](const QString& text) {
        return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    };
    const QUrl page("https://example.com/docs/page.html?x=1");
    struct Case {
        const char* what;
        QList<QUrl> urls;
        QList<std::pair<QString, QByteArray>> formats;
        QString lands;
    };
    const Case cases[] = {
        {"firefox",
         {},
         {{"text/x-moz-url", utf16(page.toString() + "\nTarnix – news")}},
         "Tarnix – news.webloc"},
        {"firefox on x11",
         {page},
         {{"_NETSCAPE_URL", (page.toString() + "\nOn X11").toUtf8()}},
         "On X11.webloc"},
        {"chromium",
         {page},
         {{"text/html", "<meta charset='utf-8'><a href=\"https://example.com/docs/page.html?"
                        "x=1\">Fish &amp; <b>chips</b>&#x21;</a>"}},
         "Fish & chips!.webloc"},
        {"no title", {page}, {}, "example.com - page.html.webloc"},
        {"hostile title",
         {page},
         {{"_NETSCAPE_URL", (page.toString() + "\n../../etc").toUtf8()}},
         "..-..-etc.webloc"},
        {"title of lines",
         {page},
         {{"text/x-moz-url", utf16(page.toString() + "\r\nOne\tTwo\r\n")}},
         "One Two.webloc"},
    };
    show(Kind::list);
    for (const Case& c : cases) {
        auto data = dragOf(c.urls);
        for (const auto& [format, bytes] : c.formats)
            data->setData(format, bytes);
        hover(*data, "", "");
        ASSERT_TRUE(drop(*data, "")) << c.what;
        const QString file = path("root/" + c.lands);
        EXPECT_TRUE(QFile::exists(file))
            << c.what << ": " << QDir(path("root")).entryList().join(", ").toStdString();
        QFile link(file);
        if (link.open(QIODevice::ReadOnly)) {
            EXPECT_TRUE(link.readAll().contains(page.toEncoded().replace("&", "&amp;"))) << c.what;
        }
        QFile::remove(file);
    }
}

// Qt gives a drag's later moves only to the control that took its arrival: an arrival over a
// point that refuses (a file's row in the list) must not lose the folder beside it.
TEST_F(VKLSpaceViewKindsTest, ADragArrivingWhereItCannotDropStillReachesAFolderBeside)
{
    const auto link = dragOf({QUrl("https://example.com/")});
    for (Kind kind : allKinds) {
        show(kind);
        const auto [enter, move] = hover(*link, "a.txt", "d");
        EXPECT_TRUE(enter.accepted) << nameOf(kind);
        EXPECT_TRUE(move.accepted) << nameOf(kind);
        EXPECT_TRUE(drop(*link, "d")) << nameOf(kind);
        EXPECT_TRUE(QFile::exists(path("root/d/example.com.webloc"))) << nameOf(kind);
        QFile::remove(path("root/d/example.com.webloc"));
    }
    // Where the list cannot drop, the move says so and the drop is refused.
    show(Kind::list);
    const auto [enter, move] = hover(*link, "d", "a.txt");
    EXPECT_TRUE(enter.accepted);
    EXPECT_FALSE(move.accepted);
    EXPECT_FALSE(drop(*link, "a.txt"));
}

// Files from the same volume move unless Ctrl asks for a copy; Shift asks for a move, and keys
// that leave nothing the drag offers refuse it.
TEST_F(VKLSpaceViewKindsTest, HeldKeysChooseBetweenMovingAndCopying)
{
    const auto file = dragOf({QUrl::fromLocalFile(path("elsewhere/moved.txt"))});
    struct Case {
        const char* name;
        Qt::KeyboardModifiers keys;
        Qt::DropActions offered;
        std::optional<Qt::DropAction> expected;
    };
    const Case cases[] = {
        {"no key", {}, Qt::CopyAction | Qt::MoveAction, Qt::MoveAction},
        {"Ctrl", Qt::ControlModifier, Qt::CopyAction | Qt::MoveAction, Qt::CopyAction},
        {"Shift", Qt::ShiftModifier, Qt::CopyAction | Qt::MoveAction, Qt::MoveAction},
        {"Ctrl on a move-only drag", Qt::ControlModifier, Qt::MoveAction, std::nullopt},
        {"Shift on a copy-only drag", Qt::ShiftModifier, Qt::CopyAction, std::nullopt},
    };
    for (Kind kind : allKinds) {
        show(kind);
        for (const Case& c : cases) {
            const auto [enter, move] = hover(*file, "d", "d", c.keys, c.offered);
            EXPECT_EQ(move.accepted, c.expected.has_value()) << nameOf(kind) << " " << c.name;
            if (c.expected) {
                EXPECT_EQ(move.action, *c.expected) << nameOf(kind) << " " << c.name;
            }
            leave();
        }
    }
}

// A mostly vertical sweep from a row that is not selected selects the rows it passes in a
// column, as in the list; sideways, or from a selected row, it drags.
TEST_F(VKLSpaceViewKindsTest, AColumnSweepsRowsUpAndDownFromAnUnselectedRow)
{
    for (int i = 0; i < 4; ++i)
        writeFile(path(QString("root/f%1.txt").arg(i)), "x");
    root->reload();
    show(Kind::columns);
    QWidget* rows = viewport();
    const QPoint start = pointOf("a.txt");
    const int height = column().tableView().visualRect(column().model().index(0)).height();
    struct Case {
        const char* name;
        QPoint to;
        bool swept;
    };
    const Case cases[] = {
        {"down", start + QPoint(2, 3 * height), true},
        {"sideways", start + QPoint(40, 2), false},
    };
    for (const Case& c : cases) {
        column().tableView().clearSelection();
        QTest::mousePress(rows, Qt::LeftButton, {}, start);
        QTest::mouseMove(rows, start + (c.to - start) / 2);
        QTest::mouseMove(rows, c.to);
        QTest::mouseRelease(rows, Qt::LeftButton, {}, c.to);
        const qsizetype selected = column().tableView().selectionModel()->selectedRows().size();
        EXPECT_EQ(selected > 1, c.swept) << c.name << ": " << selected << " rows";
    }
}

// The panel shows what the view's selection is at every moment: the arrow keys move it.
TEST_F(VKLSpaceViewKindsTest, ThePreviewFollowsTheSelectionAsTheKeysMoveIt)
{
    for (Kind kind : allKinds) {
        show(kind);
        QTest::mouseClick(viewport(), Qt::LeftButton, {}, pointOf("a.txt"));
        ASSERT_EQ(shown->selectedItems(), std::vector{root->childNamed("a.txt")}) << nameOf(kind);
        shown->performAction(VKLActionType::QuickLook);
        VKLQuickLookPanelWindow* panel = VKLQuickLookPanelWindow::existing();
        ASSERT_TRUE(panel && panel->isVisible()) << nameOf(kind);
        EXPECT_EQ(panel->shownPath(), path("root/a.txt")) << nameOf(kind);
        // The grid's next item lies to the right; the lists' below.
        QTest::keyClick(&control(), kind == Kind::icons ? Qt::Key_Right : Qt::Key_Down);
        EXPECT_EQ(shown->selectedItems(), std::vector{root->childNamed("b.txt")}) << nameOf(kind);
        EXPECT_EQ(panel->shownPath(), path("root/b.txt")) << nameOf(kind);
        panel->close();
    }
}

} // namespace
