// What a pane shows of its items beside their names (a thumbnail, a folder's size, a folder's
// number of items, the column browser's bar) follows the items as another program or our own
// paste changes them, and a Reload shows all of it as it is now.

#include "Core/VKLConf.h"
#include "SpaceView/VKLSpaceIconsModel.h"
#include "SpaceView/VKLSpaceListModel.h"
#include "Support/FakeClipboard.h"
#include "Support/OtherProgramWrites.h"
#include "Support/PaneWindowTest.h"
#include "Support/Unprivileged.h"
#include "UI/SpaceView/VKLSpaceColumnsView.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTest>
#include <QUrl>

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
