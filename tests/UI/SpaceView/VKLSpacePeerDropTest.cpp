// Drops from other programs onto the list, as Qt delivers them (arrival, move and drop sent to
// the viewport): files offered only for linking or linked by the held keys, and images dragged
// out of a web page.

#include "Core/VKLDataCenter.h"
#include "SpaceView/VKLSpaceListModel.h"
#include "Support/InstallFake.h"
#include "Support/RecordingAlertPresenter.h"
#include "Support/TarnixTest.h"
#include "UI/SpaceView/RecordingPane.h"
#include "UI/SpaceView/VKLSpaceListOutlineView.h"
#include "UI/SpaceView/VKLSpaceListView.h"

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QTest>

namespace {

class VKLSpacePeerDropTest : public tarnix::test::TarnixTest {
protected:
    void SetUp() override
    {
        TarnixTest::SetUp();
        tarnix::test::installFake<tarnix::test::RecordingAlertPresenter>();
        writeFile(path("root/a.txt"), "x");
        writeFile(path("elsewhere/photo.jpg"), "jpeg");
        root = VKLFileEntry::make(path("root"), nullptr, true, false, true);
        list = std::make_unique<VKLSpaceListView>();
        list->setupOutline(&pane);
        list->resize(600, 400);
        list->setRoot(root, false);
        list->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(list.get()));
    }
    void TearDown() override
    {
        list.reset();
        TarnixTest::TearDown();
    }

    QWidget* viewport() const { return list->findChild<VKLSpaceListOutlineView*>()->viewport(); }
    QPoint emptySpace() const { return viewport()->rect().bottomRight() - QPoint(4, 4); }

    // Arrives, moves and drops on the list's empty space with the keys held; the action the
    // move proposed, or none when the drop was refused.
    std::optional<Qt::DropAction> dragAndDrop(const QMimeData& data, Qt::DropActions offered,
                                              Qt::KeyboardModifiers keys = {})
    {
        QDragEnterEvent enter(emptySpace(), offered, &data, Qt::LeftButton, keys);
        QApplication::sendEvent(viewport(), &enter);
        QDragMoveEvent move(emptySpace(), offered, &data, Qt::LeftButton, keys);
        QApplication::sendEvent(viewport(), &move);
        if (!move.isAccepted()) {
            QDragLeaveEvent leave;
            QApplication::sendEvent(viewport(), &leave);
            return std::nullopt;
        }
        QDropEvent drop(emptySpace(), offered, &data, Qt::LeftButton, keys);
        drop.setDropAction(move.dropAction());
        QApplication::sendEvent(viewport(), &drop);
        if (!drop.isAccepted())
            return std::nullopt;
        return move.dropAction();
    }

    QStringList namesInRoot() const
    {
        return QDir(path("root"))
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System,
                       QDir::Name | QDir::IgnoreCase);
    }

    tarnix::test::RecordingPane pane;
    VKLFileEntryPtr root;
    std::unique_ptr<VKLSpaceListView> list;
};

} // namespace

// A file manager's drag that offers only a link, or Ctrl+Shift over one that offers all three,
// makes a symbolic link to the file: never a move that takes the file away.
TEST_F(VKLSpacePeerDropTest, FilesDroppedAsLinksBecomeSymbolicLinksAndStayWhereTheyWere)
{
    const QString source = path("elsewhere/photo.jpg");
    struct Case {
        const char* what;
        Qt::DropActions offered;
        Qt::KeyboardModifiers keys;
        std::optional<Qt::DropAction> proposed;
    };
    const Case cases[] = {
        {"a link-only offer", Qt::LinkAction, {}, Qt::LinkAction},
        {"Ctrl+Shift", Qt::CopyAction | Qt::MoveAction | Qt::LinkAction,
         Qt::ControlModifier | Qt::ShiftModifier, Qt::LinkAction},
        {"Ctrl+Shift where no link is offered", Qt::CopyAction | Qt::MoveAction,
         Qt::ControlModifier | Qt::ShiftModifier, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(source)});
        EXPECT_EQ(dragAndDrop(data, c.offered, c.keys), c.proposed);
        EXPECT_TRUE(QFile::exists(source)) << "the dragged file went away";
        const QFileInfo link(path("root/photo.jpg"));
        EXPECT_EQ(link.isSymLink(), c.proposed.has_value())
            << namesInRoot().join(", ").toStdString();
        if (link.isSymLink()) {
            EXPECT_EQ(link.symLinkTarget(), source);
        }
        QFile::remove(path("root/photo.jpg"));
    }
    // A second link of the same name takes the next free one.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path("root/a.txt"))});
    ASSERT_EQ(dragAndDrop(data, Qt::LinkAction), Qt::LinkAction);
    EXPECT_TRUE(QFileInfo(path("root/a 2.txt")).isSymLink())
        << namesInRoot().join(", ").toStdString();
    EXPECT_FALSE(QFileInfo(path("root/a.txt")).isSymLink());
}

// An image dragged out of a browser comes as its bytes beside the address it was shown from
// (Firefox: "text/x-moz-url" and the URL list; Chromium: the URL list and an <img> element):
// it is saved as an image file named from the address, not as a link to it.
TEST_F(VKLSpacePeerDropTest, AnImageFromABrowserIsSavedAsAnImageFile)
{
    const QByteArray png =
        QByteArray::fromBase64("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8DwHwA"
                               "FBQIAX8jx0gAAAABJRU5ErkJggg==");
    struct Case {
        const char* what;
        QList<QUrl> urls;
        QList<std::pair<QString, QByteArray>> formats;
        QString saved;
        QByteArray bytes;
    };
    const QUrl cat("https://example.com/pics/cat.jpg?size=2");
    const Case cases[] = {
        {"Firefox, the page's JPEG",
         {cat},
         {{"image/jpeg", "jpeg bytes"}, {"image/png", png}},
         "cat.jpg",
         "jpeg bytes"},
        {"Chromium, a PNG of a JPEG",
         {cat},
         {{"image/png", png}, {"text/html", "<img src=\"" + cat.toEncoded() + "\">"}},
         "cat.png",
         png},
        {"no address", {}, {{"image/png", png}}, "Image.png", png},
        {"an address without a name",
         {QUrl("https://example.com/show.php?id=3")},
         {{"image/png", png}},
         "show.png",
         png},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QMimeData data;
        if (!c.urls.isEmpty())
            data.setUrls(c.urls);
        for (const auto& [format, bytes] : c.formats)
            data.setData(format, bytes);
        ASSERT_TRUE(dragAndDrop(data, Qt::CopyAction | Qt::MoveAction | Qt::LinkAction));
        QFile saved(path("root/" + c.saved));
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly)) << namesInRoot().join(", ").toStdString();
        EXPECT_EQ(saved.readAll(), c.bytes);
        EXPECT_EQ(namesInRoot(), (QStringList{"a.txt", c.saved})) << "a link file beside it";
        saved.remove();
    }
}
