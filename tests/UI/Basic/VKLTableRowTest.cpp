/*
 * Checks how a selected table row is painted, how progress bars inside it change look, and how a
 * second line changes a cell's height. The painting is checked on pixels: the delegate draws one
 * cell straight into an image, so no window has to be shown. The other checks read palettes and
 * size hints.
 */
#include "Core/VKLAppearance.h"
#include "Support/TarnixTest.h"
#include "UI/Basic/SelectionAppearance.h"
#include "UI/Basic/VKLSubTextItemDelegate.h"
#include "UI/Basic/VKLTableRowDelegate.h"

#include <QPainter>
#include <QProgressBar>
#include <QStandardItemModel>
#include <QTableView>

namespace {

class VKLTableRowTest : public tarnix::test::TarnixTest {};

// One cell of a selected row, 100 x 20, painted on white.
QImage paintedRow(QTableView& view, QStyle::State extra = {})
{
    QStandardItemModel model(1, 1);
    view.setModel(&model);
    VKLTableRowDelegate delegate;
    QStyleOptionViewItem option;
    option.initFrom(&view);
    option.widget = &view;
    option.rect = QRect(0, 0, 100, 20);
    // Set by hand, as nothing is selected in the view itself.
    option.state |= QStyle::State_Selected | extra;
    QImage image(100, 20, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    delegate.paint(&painter, option, model.index(0, 0));
    painter.end();
    // The model dies with this call, while the view belongs to the caller and is painted again.
    view.setModel(nullptr);
    return image;
}

TEST_F(VKLTableRowTest, AFlatSelectionHalfAPointShortOfTheEdgesAndNeverEmphasized)
{
    QTableView view;
    const QColor selection = VKLTableRowDelegate::selectionColor(view.palette());
    const QImage idle = paintedRow(view);
    // A fill half a point short of a 20-pixel cell runs from 0.5 to 19.5: row 10 has the full
    // colour, rows 0 and 19 do not.
    EXPECT_EQ(idle.pixelColor(50, 10), selection);
    EXPECT_NE(idle.pixelColor(50, 0), selection);
    EXPECT_NE(idle.pixelColor(50, 19), selection);
    EXPECT_EQ(paintedRow(view, QStyle::State_HasFocus | QStyle::State_Active), idle);

    view.setSelectionMode(QAbstractItemView::NoSelection);
    // The option still says selected; the view's selection mode has to win.
    EXPECT_EQ(paintedRow(view).pixelColor(50, 10), QColor(Qt::white));

    view.setPalette(VKLAppearance::darkPalette());
    EXPECT_NE(VKLTableRowDelegate::selectionColor(view.palette()), selection);
}

TEST_F(VKLTableRowTest, ProgressBarsInASelectedRowTakeTheDarkLook)
{
    QWidget row;
    row.setPalette(VKLAppearance::lightPalette());
    auto* cell = new QWidget(&row);
    auto* bar = new QProgressBar(cell);
    auto* inner = new QProgressBar(bar); // inside another progress bar: only inherits
    const auto isDark = [](const QWidget* w) { return VKLAppearance::isDark(w->palette()); };

    applySelectionAppearance(row, true);
    EXPECT_TRUE(isDark(bar));
    EXPECT_FALSE(inner->testAttribute(Qt::WA_SetPalette));
    applySelectionAppearance(row, false);
    EXPECT_FALSE(isDark(bar));

    // Deselecting goes back to the row's own look, which is dark here, not to a fixed light one.
    row.setPalette(VKLAppearance::darkPalette());
    applySelectionAppearance(row, false);
    EXPECT_TRUE(isDark(bar));
}

TEST_F(VKLTableRowTest, ASecondLineMakesTheCellTaller)
{
    QStandardItemModel model(2, 1);
    model.setData(model.index(0, 0), QStringLiteral("Documents"));
    model.setData(model.index(1, 0), QStringLiteral("Documents"));
    model.setData(model.index(1, 0), QStringLiteral("~/Documents"),
                  VKLSubTextItemDelegate::defaultSubTextRole);
    VKLSubTextItemDelegate delegate;
    QStyleOptionViewItem option;
    const int one = delegate.sizeHint(option, model.index(0, 0)).height();
    const int two = delegate.sizeHint(option, model.index(1, 0)).height();
    EXPECT_GT(two, one);
}

} // namespace
