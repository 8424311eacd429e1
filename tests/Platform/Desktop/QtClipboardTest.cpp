#include "Platform/Desktop/QtClipboard.h"

#include "Platform/Desktop/Clipboard.h"
#include "Platform/Desktop/VKLPasteboardType.h"
#include "Support/FakeClipboard.h"
#include "Support/TarnixTest.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

using platform::Clipboard;
using platform::QtClipboard;
using tarnix::test::TarnixTest;

class QtClipboardTest : public TarnixTest {};

TEST_F(QtClipboardTest, CutFilesCarryTheMarkerAndCopiedFilesDoNot)
{
    QtClipboard clipboard;
    const QList<QUrl> files{QUrl::fromLocalFile(path("a b.txt")), QUrl::fromLocalFile(path("c"))};

    clipboard.writeFileUrls(files, true);
    EXPECT_EQ(clipboard.fileUrls(), files);
    EXPECT_EQ(clipboard.string(VKLPasteboardType::action), "cut");
    const qint64 afterCut = clipboard.changeCount();
    EXPECT_GT(afterCut, 0);

    clipboard.writeFileUrls(files, false);
    EXPECT_EQ(clipboard.fileUrls(), files);
    EXPECT_EQ(clipboard.string(VKLPasteboardType::action), "");
    EXPECT_GT(clipboard.changeCount(), afterCut);
}

TEST_F(QtClipboardTest, AnotherProgramsCopyCountsAsAChangeAndOnlyLocalFilesAreRead)
{
    QtClipboard clipboard;
    clipboard.writeFileUrls({QUrl::fromLocalFile(path("x"))}, true);
    const qint64 before = clipboard.changeCount();

    auto data = std::make_unique<QMimeData>();
    data->setUrls({QUrl("https://example.org/"), QUrl::fromLocalFile(path("y"))});
    QGuiApplication::clipboard()->setMimeData(data.release());

    EXPECT_GT(clipboard.changeCount(), before);
    EXPECT_EQ(clipboard.fileUrls(), QList<QUrl>{QUrl::fromLocalFile(path("y"))});
    EXPECT_EQ(clipboard.string(VKLPasteboardType::action), "");
}

TEST_F(QtClipboardTest, TestsCanPutAFakeInPlaceOfTheGeneralClipboard)
{
    auto fake = std::make_unique<tarnix::test::FakeClipboard>();
    auto* raw = fake.get();
    Clipboard::setGeneral(std::move(fake));
    EXPECT_EQ(&Clipboard::general(), raw);
    Clipboard::general().writeFileUrls({QUrl::fromLocalFile(path("z"))}, true);
    EXPECT_EQ(raw->string(VKLPasteboardType::action), "cut");
    EXPECT_EQ(raw->changeCount(), 1);
}
