// What a pane shows of its items beside their names (a thumbnail, a folder's size, a folder's
// number of items, the column browser's bar) follows the items as another program or our own
// paste changes them, and a Reload shows all of it as it is now.

#include "Core/VKLConf.h"
#include "Platform/Files/FileSystem.h"
#include "SpaceView/VKLSpaceIconsModel.h"
#include "SpaceView/VKLSpaceListModel.h"
#include "Support/FakeClipboard.h"
#include "Support/OtherProgramWrites.h"
#include "Support/PaneWindowTest.h"
#include "Support/Unprivileged.h"
#include "Support/WorkerGate.h"
#include "UI/SpaceView/VKLSpaceColumnsView.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QScopeGuard>
#include <QTest>
#include <QUrl>
#include <atomic>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>

namespace {

using tarnix::test::rewriteInPlace;
using tarnix::test::saveByRename;
using tarnix::test::solidPng;

using Type = VKLSpaceViewType;

class VKLSpaceSquareFreshFactsTest : public tarnix::test::PaneWindowTest {
protected:
    // The key of a view type pressed where the keyboard is.
    void press(Type type)
    {
        const Qt::Key key = type == Type::icons  ? Qt::Key_1
                            : type == Type::list ? Qt::Key_2
                                                 : Qt::Key_3;
        QWidget* focused = QApplication::focusWidget();
        ASSERT_TRUE(focused);
        QTest::keyClick(focused, key, Qt::ControlModifier);
        ASSERT_EQ(pane->viewType(), type);
        ASSERT_TRUE(QTest::qWaitFor([&] { return pane->contentView()->isVisible(); }));
    }

    // The row of `name` in the control that shows the pane's folder, in column `column`.
    QModelIndex rowOf(const QString& name, int column = 0) const
    {
        QAbstractItemView* control = shownControl();
        if (!control || !control->model())
            return {};
        const QAbstractItemModel& model = *control->model();
        for (int row = 0; row < model.rowCount(control->rootIndex()); ++row) {
            const QModelIndex at = model.index(row, 0, control->rootIndex());
            if (at.data().toString() == name)
                return at.siblingAtColumn(column);
        }
        return {};
    }

    // How many pixels of the row of `name`, as the control draws it, are near `color`.
    int pixelsOf(const QString& name, const QColor& color) const
    {
        const QModelIndex row = rowOf(name);
        if (!row.isValid())
            return 0;
        QAbstractItemView* control = shownControl();
        const QImage drawn = control->viewport()->grab(control->visualRect(row)).toImage();
        int near = 0;
        for (int y = 0; y < drawn.height(); ++y) {
            for (int x = 0; x < drawn.width(); ++x) {
                const QColor pixel = drawn.pixelColor(x, y);
                near += std::abs(pixel.red() - color.red()) +
                                    std::abs(pixel.green() - color.green()) +
                                    std::abs(pixel.blue() - color.blue()) <
                                60
                            ? 1
                            : 0;
            }
        }
        return near;
    }

    // Whether the row of `name` draws a picture of `color` and none of `before`.
    bool drawsPicture(const QString& name, const QColor& color, const QColor& before) const
    {
        return QTest::qWaitFor(
            [&] { return pixelsOf(name, color) > 100 && pixelsOf(name, before) == 0; }, 10000);
    }

    QString sizeOf(const QString& name) const
    {
        return rowOf(name, VKLSpaceListModel::columnOf(VKLSpaceViewColumnId::size))
            .data()
            .toString();
    }
    QString modifiedOf(const QString& name) const
    {
        return rowOf(name, VKLSpaceListModel::columnOf(VKLSpaceViewColumnId::modified))
            .data()
            .toString();
    }
    QString infoOf(const QString& name) const
    {
        return rowOf(name).data(VKLSpaceIconsModel::BriefInfoRole).toString();
    }

    // F5, the desktop's key for it, where the keyboard is.
    void reload()
    {
        QWidget* focused = QApplication::focusWidget();
        ASSERT_TRUE(focused);
        QTest::keyClick(focused, Qt::Key_F5);
    }
};

} // namespace

// A picture another program rewrites, in place and then by a rename over it, shows its new
// content in the icons and in the list, without a Reload or a switch of the view type.
TEST_F(VKLSpaceSquareFreshFactsTest, AThumbnailFollowsAPictureAnotherProgramRewrites)
{
    const QString folder = path("shown");
    writeFile(folder + "/picture.png", solidPng(Qt::red, 96));
    ASSERT_NO_FATAL_FAILURE(openPane(folder));
    for (const Type type : {Type::icons, Type::list}) {
        SCOPED_TRACE(type == Type::icons ? "icons" : "list");
        ASSERT_NO_FATAL_FAILURE(press(type));
        ASSERT_TRUE(rewriteInPlace(folder + "/picture.png", solidPng(Qt::red, 96)));
        ASSERT_TRUE(drawsPicture("picture.png", Qt::red, Qt::blue));
        ASSERT_TRUE(rewriteInPlace(folder + "/picture.png", solidPng(Qt::blue, 96)));
        EXPECT_TRUE(drawsPicture("picture.png", Qt::blue, Qt::red)) << "rewritten in place";
        ASSERT_TRUE(saveByRename(folder + "/picture.png", solidPng(Qt::green, 96)));
        EXPECT_TRUE(drawsPicture("picture.png", Qt::green, Qt::blue)) << "saved by a rename";
    }
}

// A folder whose file another program lets grow deep inside (no change of the folder's own
// time) shows its new size after a Reload, and a folder another program fills shows it at
// once. The sizes are calculated while the list is shown.
TEST_F(VKLSpaceSquareFreshFactsTest, AFolderSizeFollowsAFolderAnotherProgramGrows)
{
    VKLConf::calculateAllSizes().set(true);
    const QString folder = path("shown");
    writeFile(folder + "/box/inner/data.bin", QByteArray(1000, 'x'));
    writeFile(folder + "/other/data.bin", QByteArray(2000, 'x'));
    ASSERT_NO_FATAL_FAILURE(openPane(folder));
    ASSERT_TRUE(QTest::qWaitFor([&] { return sizeOf("box") == "1 KB"; }))
        << sizeOf("box").toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sizeOf("other") == "2 KB"; }));

    ASSERT_TRUE(rewriteInPlace(folder + "/box/inner/data.bin", QByteArray(5000000, 'x')));
    ASSERT_NO_FATAL_FAILURE(reload());
    EXPECT_TRUE(QTest::qWaitFor([&] { return sizeOf("box") == "5.0 MB"; }))
        << "after a Reload: " << sizeOf("box").toStdString();

    writeFile(folder + "/other/more.bin", QByteArray(3000, 'x'));
    EXPECT_TRUE(QTest::qWaitFor([&] { return sizeOf("other") == "5 KB"; }))
        << sizeOf("other").toStdString();
}

// With "Show item information" on, a folder's number of items in the icons follows a paste
// into it and files another program adds, counts the items the pane shows (hidden ones only
// while hidden files are shown), and a folder that cannot be read is not called empty.
TEST_F(VKLSpaceSquareFreshFactsTest, AFoldersItemCountFollowsItsItems)
{
    if (tarnix::test::rerunUnprivileged())
        return;
    VKLConf::showItemBriefInfo().set(true);
    const QString folder = path("shown");
    writeFile(folder + "/box/one.txt", "x");
    writeFile(folder + "/box/.hidden-one", "x");
    writeFile(folder + "/closed/inside.txt", "x");
    writeFile(path("elsewhere/pasted.txt"), "x");
    ASSERT_TRUE(QFile::setPermissions(folder + "/closed", QFile::WriteOwner));
    ASSERT_NO_FATAL_FAILURE(openPane(folder));
    ASSERT_NO_FATAL_FAILURE(press(Type::icons));
    ASSERT_TRUE(QTest::qWaitFor([&] { return infoOf("box") == "1 item"; }))
        << infoOf("box").toStdString();

    // Copied, then pasted with the folder selected: our own copy into it.
    auto clipboard = std::make_unique<tarnix::test::FakeClipboard>();
    clipboard->setContent({QUrl::fromLocalFile(path("elsewhere/pasted.txt"))});
    platform::Clipboard::setGeneral(std::move(clipboard));
    QAbstractItemView* icons = shownControl();
    QTest::mouseClick(icons->viewport(), Qt::LeftButton, {},
                      icons->visualRect(rowOf("box")).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return icons->selectionModel()->isSelected(rowOf("box")); }));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return infoOf("box") == "2 items"; }))
        << "after a paste into it: " << infoOf("box").toStdString();

    // Another program adds two.
    writeFile(folder + "/box/three.txt", "x");
    writeFile(folder + "/box/four.txt", "x");
    EXPECT_TRUE(QTest::qWaitFor([&] { return infoOf("box") == "4 items"; }))
        << "after another program added two: " << infoOf("box").toStdString();
    // Its number was asked for with the others, long before.
    ASSERT_TRUE(rowOf("closed").isValid());
    EXPECT_NE(infoOf("closed"), "empty");
    QFile::setPermissions(folder + "/closed",
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// A folder opened in the column browser for the first time is counted in the bar once its
// listing is in, not called empty; "empty" is kept for a folder that has nothing.
TEST_F(VKLSpaceSquareFreshFactsTest, TheColumnBarCountsAFolderOpenedForTheFirstTime)
{
    VKLConf::spaceBottomStatusbarVisible().set(true);
    const QString folder = path("shown");
    for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt"})
        writeFile(folder + "/four/" + name, "x");
    makeDir(folder + "/nothing");
    ASSERT_NO_FATAL_FAILURE(openPane(folder));
    ASSERT_NO_FATAL_FAILURE(press(Type::columns));
    auto* columns = qobject_cast<VKLSpaceColumnsView*>(pane->contentView());
    ASSERT_TRUE(columns);
    const struct {
        const char* folder;
        const char* counted;
    } cases[] = {{"four", "4 items"}, {"nothing", "empty"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        QAbstractItemView* first = shownControl();
        ASSERT_TRUE(QTest::qWaitFor([&] { return rowOf(c.folder).isValid(); }));
        QTest::mouseClick(first->viewport(), Qt::LeftButton, {},
                          first->visualRect(rowOf(c.folder)).center());
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return columns->bottomText().startsWith(QLatin1String(c.counted));
        })) << columns->bottomText().toStdString();
    }
}

// Another program makes a file and removes one while a Reload reads the folder, once it has
// listed the shown folder and reads the one opened in it: the changes show at once, and stay
// when the Reload, which read before them, is put in place.
TEST_F(VKLSpaceSquareFreshFactsTest, ChangesMadeWhileAReloadReadsStay)
{
    const QString folder = path("shown");
    writeFile(folder + "/a.txt", "x");
    writeFile(folder + "/c.txt", "x");
    writeFile(folder + "/opened/inner.txt", "x");
    makeDir(folder + "/dated");
    const timespec old[2] = {{978350400, 0}, {978350400, 0}}; // 2001
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(folder + "/dated").constData(), old, 0), 0);
    ASSERT_NO_FATAL_FAILURE(openPane(folder));
    QAbstractItemView* list = shownControl();
    ASSERT_TRUE(QTest::qWaitFor([&] { return rowOf("opened").isValid(); }));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(rowOf("opened")).center());
    QTest::keyClick(list, Qt::Key_Right);
    const VKLFileEntryPtr opened = pane->root()->childNamed("opened");
    ASSERT_TRUE(QTest::qWaitFor([&] { return opened->childNamed("inner.txt") != nullptr; }));
    const auto datedShown = [&] { return modifiedOf("dated"); };
    ASSERT_TRUE(datedShown().contains("2001")) << datedShown().toStdString();
    // A file made inside a folder changes the folder's time with no event in the shown folder:
    // only a reading of the shown folder shows it.
    writeFile(folder + "/dated/new.txt", "x");

    // The Reload lists the shown folder, then on the same thread the one opened in it: held
    // there. Other listings of it (its facts read for its row) pass.
    tarnix::test::WorkerGate gate;
    std::atomic<bool> armed{true};
    std::atomic<std::thread::id> listedShown;
    using platform::FileSystem;
    FileSystem::shared().setFaultHook(
        [&, inner = folder + "/opened"](FileSystem::Step step, const QString& listed) {
            if (step != FileSystem::Step::list)
                return 0;
            if (listed == folder)
                listedShown = std::this_thread::get_id();
            else if (listed == inner && listedShown.load() == std::this_thread::get_id() &&
                     armed.exchange(false))
                gate.block();
            return 0;
        });
    const auto unhook = qScopeGuard([&gate] {
        gate.open();
        FileSystem::shared().setFaultHook({});
    });
    ASSERT_NO_FATAL_FAILURE(reload());
    ASSERT_TRUE(gate.waitUntilReached()) << "the Reload read no folder opened in the pane";
    writeFile(folder + "/late.txt", "x");
    ASSERT_TRUE(QFile::remove(folder + "/a.txt"));
    const QStringList changed{"c.txt", "dated", "late.txt", "opened"};
    EXPECT_TRUE(QTest::qWaitFor([&] { return shownNames() == changed; }))
        << shownNames().join(',').toStdString();
    EXPECT_TRUE(datedShown().contains("2001")) << "before the Reload is in place";

    gate.open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !datedShown().contains("2001"); }))
        << "the Reload never came in";
    EXPECT_EQ(shownNames(), changed);
}
