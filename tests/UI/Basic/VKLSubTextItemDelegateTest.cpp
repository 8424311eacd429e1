#include "UI/Basic/VKLSubTextItemDelegate.h"

#include "Core/VKLAppearance.h"
#include "Support/PaintedContrast.h"
#include "Support/TarnixTest.h"

#include <QApplication>
#include <QImage>
#include <QListView>
#include <QStandardItemModel>
#include <QTest>

namespace {

class VKLSubTextItemDelegateTest : public tarnix::test::TarnixTest {
protected:
    void SetUp() override
    {
        TarnixTest::SetUp();
        m_palette = QApplication::palette();
    }
    void TearDown() override
    {
        QApplication::setPalette(m_palette);
        TarnixTest::TearDown();
    }

private:
    QPalette m_palette;
};

// A search result's folder line (and a folder's path on the Sidebar page) reads as text should,
// 4.5:1 from its row, in either look and on plain and alternate rows alike. The letters are made
// large here, so their strokes show the ink itself rather than its blend with the row.
TEST_F(VKLSubTextItemDelegateTest, TheSecondLineReadsOnItsRow)
{
    for (const bool dark : {true, false}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        QApplication::setPalette(dark ? VKLAppearance::darkPalette()
                                      : VKLAppearance::lightPalette());
        QStandardItemModel rows;
        for (const QString& folder : {QStringLiteral("/home/someone/Documents/Reports"),
                                      QStringLiteral("/home/someone/Projects")}) {
            auto* row = new QStandardItem(QStringLiteral("report.txt"));
            row->setData(folder, VKLSubTextItemDelegate::defaultSubTextRole);
            rows.appendRow(row);
        }
        QListView list;
        list.setAlternatingRowColors(true);
        QFont large = list.font();
        large.setPointSize(30);
        list.setFont(large);
        list.setModel(&rows);
        list.setItemDelegate(new VKLSubTextItemDelegate(&list));
        list.resize(700, 260);
        list.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
        const QImage image = tarnix::test::paintedAtOnePixelAPoint(*list.viewport());
        for (const int at : {0, 1}) {
            SCOPED_TRACE(at);
            const QRect cell = list.visualRect(rows.index(at, 0));
            // The folder's line is the cell's lower part, below the name; the row's own colour
            // at its right end, where no text reaches.
            const QRect folderLine(cell.left(), cell.center().y() + 4, cell.width(),
                                   cell.bottom() - cell.center().y() - 4);
            const QColor row = image.pixelColor(cell.right() - 2, cell.bottom() - 2);
            EXPECT_GE(tarnix::test::strongestContrast(image, folderLine, row), 4.5);
        }
    }
}

} // namespace
