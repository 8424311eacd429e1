#include "UI/Basic/LegibleMarksStyle.h"

#include "Core/VKLAppearance.h"
#include "Support/PaintedContrast.h"
#include "Support/TarnixTest.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QImage>
#include <QListView>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QTest>
#include <QToolButton>

namespace {

using tarnix::test::paintedAtOnePixelAPoint;
using tarnix::test::ringContrast;
using tarnix::test::strongestContrast;

// Shows `window` and answers its pixels as painted.
QImage painted(QWidget& window)
{
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    return paintedAtOnePixelAPoint(window);
}

QRect indicatorOf(const QAbstractButton& button, QStyle::SubElement element)
{
    QStyleOptionButton option;
    option.initFrom(&button);
    return button.style()->subElementRect(element, &option, &button).translated(button.pos());
}

// The program's style over Qt's own (the style of a desktop that names none); the test's style
// and palette come back afterwards.
class LegibleMarksStyleTest : public tarnix::test::TarnixTest {
protected:
    void SetUp() override
    {
        TarnixTest::SetUp();
        m_styleName = QApplication::style()->name();
        m_palette = QApplication::palette();
        QApplication::setStyle(new LegibleMarksStyle(QStyleFactory::create("fusion")));
    }
    void TearDown() override
    {
        QApplication::setStyle(m_styleName);
        QApplication::setPalette(m_palette);
        TarnixTest::TearDown();
    }

private:
    QString m_styleName;
    QPalette m_palette;
};

// The controls of the preferences pages and of the tool bar, in the dark look: a box left off
// (on a page and in a list's row), a radio button chosen with the mouse, a tool button turned
// on with the mouse. Each one's edge stands 3:1 from the window around it (a box's also from
// its own fill), the chosen radio button's dot 3:1 from its fill.
TEST_F(LegibleMarksStyleTest, MarksStandOutInTheDarkLook)
{
    QApplication::setPalette(VKLAppearance::darkPalette());
    QWidget window;
    auto* row = new QHBoxLayout(&window);
    auto* box = new QCheckBox(QStringLiteral("Show locations"));
    auto* radio = new QRadioButton(QStringLiteral("Return renames the selected item"));
    auto* toggle = new QToolButton;
    toggle->setCheckable(true);
    toggle->setFixedSize(30, 26);
    auto* list = new QListView;
    QStandardItemModel items;
    auto* item = new QStandardItem(QStringLiteral("Open in Terminal"));
    item->setCheckable(true);
    item->setCheckState(Qt::Unchecked);
    items.appendRow(item);
    list->setModel(&items);
    list->setFixedSize(160, 60);
    for (QWidget* each : std::initializer_list<QWidget*>{box, radio, toggle, list})
        row->addWidget(each);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::mouseClick(radio, Qt::LeftButton, {}, radio->rect().center());
    QTest::mouseClick(toggle, Qt::LeftButton, {}, toggle->rect().center());
    ASSERT_TRUE(radio->isChecked());
    ASSERT_TRUE(toggle->isChecked());
    // Away from the controls, so no hover stands in for the mark.
    QTest::mouseMove(&window, QPoint(window.width() - 1, window.height() - 1));
    const QImage image = painted(window);
    const QColor windowColor = window.palette().color(QPalette::Window);

    const QRect boxMark = indicatorOf(*box, QStyle::SE_CheckBoxIndicator);
    EXPECT_GE(ringContrast(image, boxMark, windowColor), 3.0) << "the box's edge";
    EXPECT_GE(ringContrast(image, boxMark, image.pixelColor(boxMark.center())), 3.0)
        << "the box's edge on its fill";

    const QRect radioMark = indicatorOf(*radio, QStyle::SE_RadioButtonIndicator);
    EXPECT_GE(ringContrast(image, radioMark, windowColor), 3.0) << "the radio button's ring";
    const QColor fill = image.pixelColor(radioMark.center() + QPoint(radioMark.width() / 3, 0));
    EXPECT_GE(strongestContrast(image, radioMark.adjusted(5, 5, -5, -5), fill), 3.0)
        << "the chosen dot";

    EXPECT_GE(ringContrast(image, QRect(toggle->pos(), toggle->size()), windowColor), 3.0)
        << "the toggled button";

    const QRect cell = list->visualRect(items.index(0, 0));
    const QRect rowMark(list->viewport()->mapTo(&window, cell.topLeft()),
                        QSize(cell.height(), cell.height()));
    EXPECT_GE(strongestContrast(image, rowMark, list->palette().color(QPalette::Base)), 3.0)
        << "the row's box";
}

// A box the keyboard's focus is on still shows that focus, in the highlight colour.
TEST_F(LegibleMarksStyleTest, TheKeyboardFocusStillShows)
{
    QApplication::setPalette(VKLAppearance::darkPalette());
    QWidget window;
    auto* row = new QHBoxLayout(&window);
    auto* first = new QCheckBox(QStringLiteral("Mark cut files"));
    auto* box = new QCheckBox(QStringLiteral("Keep hidden files visible"));
    row->addWidget(first);
    row->addWidget(box);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    first->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(first, Qt::Key_Tab);
    ASSERT_TRUE(box->hasFocus());
    const QImage image = painted(window);
    const QRect mark = indicatorOf(*box, QStyle::SE_CheckBoxIndicator);
    const QColor edge = image.pixelColor(mark.left(), mark.center().y());
    EXPECT_GT(edge.blue(), edge.red() + 40) << edge.name().toStdString();
}

// Where there is nothing to mend the marks draw as the style beneath draws them: in the light
// look, and under any style other than Qt's own.
TEST_F(LegibleMarksStyleTest, ElsewhereTheStyleBeneathDrawsAlone)
{
    struct Case {
        const char* style;
        bool dark;
    };
    for (const Case& c : {Case{"fusion", false}, Case{"windows", true}}) {
        SCOPED_TRACE(std::string(c.style) + (c.dark ? " dark" : " light"));
        const QPalette look = c.dark ? VKLAppearance::darkPalette() : VKLAppearance::lightPalette();
        QWidget window;
        auto* row = new QHBoxLayout(&window);
        auto* box = new QCheckBox(QStringLiteral("Show locations"));
        auto* radio = new QRadioButton(QStringLiteral("Return opens the selection"));
        radio->setChecked(true);
        auto* toggle = new QToolButton;
        toggle->setCheckable(true);
        toggle->setChecked(true);
        for (QWidget* each : std::initializer_list<QWidget*>{box, radio, toggle})
            row->addWidget(each);
        QApplication::setStyle(new LegibleMarksStyle(QStyleFactory::create(c.style)));
        QApplication::setPalette(look);
        const QImage mended = painted(window);
        QApplication::setStyle(QStyleFactory::create(c.style));
        QApplication::setPalette(look);
        EXPECT_EQ(painted(window), mended);
    }
}

} // namespace
