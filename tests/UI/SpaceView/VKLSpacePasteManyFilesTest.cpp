// Many files copied with Ctrl+C in one pane and pasted with Ctrl+V into the folder the pane shows
// next: their copies run several at a time, and the view still ends with one row per file, each
// with its size, and nothing of the copies' hidden files.
#include "Operations/VKLFileOperationManager.h"
#include "Platform/Desktop/Clipboard.h"
#include "Support/FakeClipboard.h"
#include "Support/PaneWindowTest.h"
#include "UI/SpaceView/VKLSpaceSquareView.h"
#include "UI/SpaceView/VKLSpaceView.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTest>
#include <memory>

namespace {

class VKLSpacePasteManyFilesTest : public tarnix::test::PaneWindowTest {
protected:
    // Each row of the shown folder as "name size", sorted by name.
    QStringList shownRows() const
    {
        QStringList rows;
        const VKLFileEntryPtr root = pane->contentView()->root();
        if (!root)
            return rows;
        for (const VKLFileEntryPtr& child : root->children())
            rows << child->name + ' ' + QString::number(child->size);
        rows.sort();
        return rows;
    }

    void press(Qt::Key key)
    {
        QWidget* focused = QApplication::focusWidget();
        ASSERT_TRUE(focused) << "nothing has the keyboard";
        QTest::keyClick(focused, key, Qt::ControlModifier);
    }
};

TEST_F(VKLSpacePasteManyFilesTest, EachPastedFileEndsAsOneRowWithItsSize)
{
    constexpr int count = 400;
    QStringList expected;
    QStringList names;
    for (int index = 0; index < count; ++index) {
        const QString name = QStringLiteral("n%1.txt").arg(index, 3, 10, QChar('0'));
        const int size = 1 + index * 5;
        writeFile(path("from/" + name), QByteArray(size, 'q'));
        names << name;
        expected << name + ' ' + QString::number(size);
    }
    expected.sort();
    makeDir(path("shown"));
    platform::Clipboard::setGeneral(std::make_unique<tarnix::test::FakeClipboard>());

    ASSERT_NO_FATAL_FAILURE(openPane(path("from")));
    ASSERT_NO_FATAL_FAILURE(press(Qt::Key_A));
    ASSERT_NO_FATAL_FAILURE(press(Qt::Key_C));
    ASSERT_EQ(platform::Clipboard::general().fileUrls().size(), count);
    ASSERT_NO_FATAL_FAILURE(openPane(path("shown")));
    ASSERT_NO_FATAL_FAILURE(press(Qt::Key_V));

    const bool settled = QTest::qWaitFor(
        [&] {
            return VKLFileOperationManager::shared().tasks()->empty() && shownRows() == expected &&
                   shownNames() == names;
        },
        30000);
    ASSERT_TRUE(settled) << "tasks " << VKLFileOperationManager::shared().tasks()->size()
                         << ", rows " << shownRows().size() << ": "
                         << shownRows().mid(0, 5).join(", ").toStdString();
    // Later reports of the watcher bring no second row and no hidden one.
    QCoreApplication::processEvents();
    EXPECT_EQ(shownRows(), expected);
}

} // namespace
