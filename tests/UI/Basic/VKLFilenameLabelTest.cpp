/*
 * Tests the widgets that show a file's name, its tag colours and its date. The name label lays its
 * text out in at most two lines in these cases, masks itself to them and offers a tool tip when it
 * had to shorten; the tag dots are checked by size and pixel, and the date label by the text it
 * picks at several widths. Widths are taken from font metrics where the result depends on the
 * font, so the tests don't rely on one particular font.
 */
#include "UI/Basic/VKLFilenameLabel.h"

#include "Screenshot.h"
#include "Support/TarnixTest.h"
#include "UI/Basic/VKLCircleColorView.h"
#include "UI/Basic/VKLDateLabel.h"
#include "UI/Basic/VKLTagDotsView.h"

#include <QFontMetricsF>
#include <QTest>
#include <QVBoxLayout>

namespace {

class VKLFilenameLabelTest : public tarnix::test::TarnixTest {
protected:
    // A label under a fake icon in a window, sized as the icon view sizes it.
    VKLFilenameLabel* labelFor(const QString& name, const QList<QColor>& tags = {})
    {
        window.resize(200, 120);
        auto* label = new VKLFilenameLabel(&window);
        label->setCornerRadius(4);
        label->setMaxWidth(110);
        label->setTagColors(tags);
        label->setText(name);
        // Until this is set the label keeps its plain one-line form, so it has to come before the
        // size hint is read for the geometry.
        label->setRenderReady(true);
        const QSize size = label->sizeHint();
        label->setGeometry((200 - size.width()) / 2, 60, size.width(), size.height());
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        return label;
    }

    // Owns the labels made by `labelFor`, which are its children, so the tests never delete them.
    QWidget window;
};

TEST_F(VKLFilenameLabelTest, ASelectedTwoLineNameTakesClicksOnlyOnItsLines)
{
    auto* label = labelFor("Quarterly report.pdf", {Qt::red, QColor("#438DF8")});
    label->setSelected(true);
    label->setFocusedLook(true);
    tarnix::test::saveScreenshot(tarnix::test::screenArea(window), "filename-label-two-lines");

    const auto& lines = label->layout().lines();
    ASSERT_EQ(lines.size(), 2);
    for (const auto& line : lines) {
        // `childAt` wants window coordinates while the line boxes are in the label's own, hence
        // the mapping.
        const QPoint inside = label->mapTo(&window, line.box.center().toPoint());
        EXPECT_EQ(window.childAt(inside), label);
    }
    // Beside the shorter line the click reaches the window behind.
    const auto& shorter =
        lines.at(0).box.width() < lines.at(1).box.width() ? lines.at(0) : lines.at(1);
    // The point tested lies one pixel left of the line, so the line needs to start at 2 or later
    // for that point to be within the label; a box starting at 20 is tested at x = 19.
    if (shorter.box.left() >= 2) {
        const QPoint beside(int(shorter.box.left()) - 1, int(shorter.box.center().y()));
        EXPECT_EQ(window.childAt(label->mapTo(&window, beside)), nullptr);
    }
    EXPECT_TRUE(label->toolTip().isEmpty());
}

TEST_F(VKLFilenameLabelTest, AShortenedNameShowsWholeInTheToolTip)
{
    // Six times 13 letters plus ".txt" makes 82 characters, too many for two lines of 110.
    const QString name = QString("averylongname").repeated(6) + ".txt";
    auto* label = labelFor(name);
    EXPECT_TRUE(label->layout().isTruncated());
    EXPECT_EQ(label->toolTip(), name);
    // A new text that fits must also clear the tool tip left by the old one.
    label->setText("short.txt");
    EXPECT_TRUE(label->toolTip().isEmpty());
    ASSERT_EQ(label->layout().lines().size(), 1);
}

TEST_F(VKLFilenameLabelTest, BeforeItIsReadyTheLabelIsAPlainOneLineLabel)
{
    VKLFilenameLabel label;
    label.setText("Quarterly report 2026 final.pdf");
    label.setMaxWidth(60);
    const QFontMetricsF metrics(label.font());
    // Although the name is far wider than 60, the height is that of one line and there is no mask;
    // the same label turns to two lines as soon as it is made ready.
    EXPECT_EQ(label.sizeHint().height(), int(std::ceil(metrics.height())));
    EXPECT_TRUE(label.mask().isEmpty());
    label.setRenderReady(true);
    EXPECT_EQ(label.sizeHint().height(), 2 * int(std::ceil(metrics.height())));
}

TEST_F(VKLFilenameLabelTest, TagDotsViewSizesToItsDots)
{
    VKLTagDotsView dots;
    // The view keeps a width of 2 with no colours, and its height is 12 whatever their number.
    EXPECT_EQ(dots.sizeHint(), QSize(2, 12));
    dots.setColors({Qt::red, Qt::green, Qt::blue, Qt::gray, Qt::black});
    EXPECT_EQ(dots.sizeHint(), QSize(22, 12));
    dots.resize(dots.sizeHint());
    const QImage image = dots.grab().toImage();
    EXPECT_EQ(QColor(image.pixel(8, 6)), QColor(Qt::red));

    VKLCircleColorView circle;
    circle.resize(20, 20);
    // With a translucent background an unpainted pixel has alpha 0, which tells "no colour set"
    // from any painted colour.
    circle.setAttribute(Qt::WA_TranslucentBackground);
    EXPECT_EQ(circle.grab().toImage().pixelColor(10, 10).alpha(), 0);
    circle.setColor(QColor(Qt::blue));
    EXPECT_EQ(circle.grab().toImage().pixelColor(10, 10), QColor(Qt::blue));
}

TEST_F(VKLFilenameLabelTest, DateLabelPicksTheLongestFormThatFits)
{
    // The label reads the time from the function given to it, so "Today" doesn't depend on the day
    // the test runs.
    const QDateTime now(QDate(2026, 12, 14), QTime(9, 30));
    VKLDateLabel label(nullptr, [now] { return now; });
    label.setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    label.show();
    EXPECT_EQ(label.text(), "--");
    label.setDate(QDateTime(QDate(2026, 3, 5), QTime(14, 7)));
    const QFontMetricsF metrics(label.font());
    // Gives a width just large enough for a text: its advance plus 5, rounded up, plus one pixel
    // to spare.
    const auto widthFor = [&](const QString& text) {
        return int(std::ceil(metrics.horizontalAdvance(text) + 5)) + 1;
    };
    label.resize(widthFor("Mar 5, 2026, 2:07 PM"), 20);
    EXPECT_EQ(label.text(), "Mar 5, 2026, 2:07 PM");
    label.resize(widthFor("3/5/26, 2:07 PM"), 20);
    EXPECT_EQ(label.text(), "3/5/26, 2:07 PM");
    // Nothing fits in 10 pixels, so the shortest form is used anyway; widening again brings the
    // long one back, as the choice is made anew at each resize.
    label.resize(10, 20);
    EXPECT_EQ(label.text(), "3/5/26");
    label.resize(400, 20);
    EXPECT_EQ(label.text(), "Mar 5, 2026, 2:07 PM");
    // An hour before 9:30 is still the same day, so the date gives way to "Today".
    label.setDate(now.addSecs(-3600));
    EXPECT_EQ(label.text(), "Today, 8:30 AM");
    label.setDate(std::nullopt);
    EXPECT_EQ(label.text(), "--");
}

} // namespace
