#include "UI/SpaceView/VKLStatusBadgePainter.h"

#include "Operations/OperationTestSupport.h"
#include "Support/TarnixTest.h"

#include <QImage>
#include <QPainter>
#include <QPalette>

using Badge = VKLStatusBadgePainter::Badge;
using Kind = Badge::Kind;

TEST(VKLStatusBadgePainterTest, CloudStatesChooseTheirBadge)
{
    const struct {
        VKLFileUbiquitousState state;
        Kind kind;
    } cases[] = {
        {VKLFileUbiquitousState::need_upload, Kind::upload},
        {VKLFileUbiquitousState::uploading, Kind::upload},
        {VKLFileUbiquitousState::need_download, Kind::download},
        {VKLFileUbiquitousState::downloading, Kind::downloading},
        {VKLFileUbiquitousState::conflict, Kind::none},
        {VKLFileUbiquitousState::synced, Kind::none},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VKLStatusBadgePainter::badgeForState(c.state).kind, c.kind) << int(c.state);
}

TEST(VKLStatusBadgePainterTest, ProgressAppliesOnlyToItsPathWithBothCounts)
{
    Badge badge;
    badge.kind = Kind::copying;
    const QString path = "/t/a.bin";
    const auto info = [&](const QString& p, QVariant total, QVariant current) {
        return QVariantMap{{"path", p}, {"total", total}, {"current", current}};
    };
    EXPECT_FALSE(badge.applyProgress(path, info("/t/b.bin", quint64(10), quint64(5))));
    EXPECT_FALSE(badge.applyProgress(path, info(path, 10, quint64(5))));
    EXPECT_FALSE(badge.applyProgress(path, QVariantMap{{"path", path}}));
    EXPECT_EQ(badge.current, 0u);

    ASSERT_TRUE(badge.applyProgress(path, info(path, quint64(200), quint64(50))));
    EXPECT_DOUBLE_EQ(badge.fraction(), 0.25);
    ASSERT_TRUE(badge.applyProgress(path, info(path, quint64(0), quint64(0))));
    EXPECT_EQ(badge.total, 1u);
}

class VKLStatusBadgeEntryTest : public tarnix::test::TarnixTest {};

TEST_F(VKLStatusBadgeEntryTest, PlainEntryShowsNothingAndPaintsNothing)
{
    writeFile(path("plain.txt"), "x");
    const auto entry = VKLFileEntry::make(path("plain.txt"), nullptr, false, false, true);
    const Badge badge = VKLStatusBadgePainter::badgeFor(*entry);
    EXPECT_FALSE(badge.isShown());

    QImage image(20, 20, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    VKLStatusBadgePainter::paint(painter, QRectF(2, 2, 16, 16), badge, QPalette());
    painter.end();
    EXPECT_EQ(image.pixelColor(10, 10), QColor(Qt::white));
}

TEST(VKLStatusBadgePainterTest, ARowKeepsTheBadgeAtItsTrailingEnd)
{
    const QRectF rect = VKLStatusBadgePainter::rectIn(QRectF(0, 0, 200, 34));
    EXPECT_EQ(rect, QRectF(180, 9, 16, 16));
}

// On a row selected in the highlight colour the copy's ring would vanish in its own accent: it
// takes the highlighted text's colour there, in the light and the dark look.
TEST(VKLStatusBadgePainterTest, TheRingStaysVisibleOnASelectedRow)
{
    Badge badge;
    badge.kind = Kind::copying;
    badge.total = 4;
    badge.current = 4;
    for (const QColor highlight : {QColor(48, 140, 198), QColor(20, 60, 120)}) {
        QPalette palette;
        palette.setColor(QPalette::Highlight, highlight);
        palette.setColor(QPalette::HighlightedText, Qt::white);
        QImage row(20, 20, QImage::Format_ARGB32);
        row.fill(highlight);
        QPainter painter(&row);
        VKLStatusBadgePainter::paint(painter, QRectF(2, 2, 16, 16), badge, palette, true);
        painter.end();
        int light = 0;
        for (int y = 0; y < row.height(); ++y) {
            for (int x = 0; x < row.width(); ++x)
                light += row.pixelColor(x, y).lightness() > 200 ? 1 : 0;
        }
        EXPECT_GT(light, 20) << highlight.name().toStdString();
    }
}

class VKLStatusBadgeCopyTest : public tarnix::test::OperationTest {};

// Each painted row asks which running item writes to it: the answer follows tasks as they come
// and go, and items as they end.
TEST_F(VKLStatusBadgeCopyTest, ARowBeingCopiedIntoShowsTheCopyUntilItsItemEnds)
{
    using tarnix::test::makeItem;
    // The folder is copied after the file, on the same queue (lone files may be copied side by
    // side): it waits while the file's copy is held.
    writeFile(path("src/a"), QByteArray(100, 'x'));
    writeFile(path("src/b/inside"), QByteArray(100, 'x'));
    makeDir(path("dst"));
    const auto entry = [&](const char* name) {
        return VKLFileEntry::make(path(QString("dst/") + name), nullptr, false, false, true);
    };
    EXPECT_FALSE(VKLStatusBadgePainter::badgeFor(*entry("a")).isShown());
    gate.hold(platform::FileSystem::Step::write, "/dst/a", 2);
    start({makeItem(VKLFileOperation::copy, path("src/a"), path("dst/a")),
           makeItem(VKLFileOperation::copy, path("src/b"), path("dst/b"))});
    ASSERT_TRUE(gate.waitUntilReached());
    const Badge badge = VKLStatusBadgePainter::badgeFor(*entry("a"));
    EXPECT_EQ(badge.kind, Kind::copying);
    EXPECT_EQ(badge.total, 100u);
    EXPECT_EQ(VKLStatusBadgePainter::badgeFor(*entry("b")).kind, Kind::copying);
    gate.open();
    ASSERT_TRUE(waitForTasks());
    EXPECT_FALSE(VKLStatusBadgePainter::badgeFor(*entry("a")).isShown());
    EXPECT_FALSE(VKLStatusBadgePainter::badgeFor(*entry("b")).isShown());
}

// A question answered with "keep both" sends the copy to a free name: the row of that name
// shows the copy, the row of the name it kept off shows none.
TEST_F(VKLStatusBadgeCopyTest, TheRowOfTheNameTheCopyWritesToShowsIt)
{
    using tarnix::test::makeItem;
    writeFile(path("src/a"), QByteArray(100, 'x'));
    writeFile(path("dst/a"), "old");
    const auto entry = [&](const char* name) {
        return VKLFileEntry::make(path(QString("dst/") + name), nullptr, false, false, true);
    };
    gate.hold(platform::FileSystem::Step::write, "/dst/a 2", 2);
    start({makeItem(VKLFileOperation::copy, path("src/a"), path("dst/a"))});
    ASSERT_TRUE(waitForQuestion());
    ASSERT_TRUE(presenter->answerLast(VKLFileOperationConflictAction::keepBoth));
    ASSERT_TRUE(gate.waitUntilReached());
    const Badge badge = VKLStatusBadgePainter::badgeFor(*entry("a 2"));
    EXPECT_EQ(badge.kind, Kind::copying);
    EXPECT_EQ(badge.total, 100u);
    EXPECT_FALSE(VKLStatusBadgePainter::badgeFor(*entry("a")).isShown());
    gate.open();
    ASSERT_TRUE(waitForTasks());
    EXPECT_FALSE(VKLStatusBadgePainter::badgeFor(*entry("a 2")).isShown());
}
