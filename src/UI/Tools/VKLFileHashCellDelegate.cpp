/*
 * Paints the rows of a checksum list, in which a file's heading row and its digest rows have
 * different heights and layouts. sizeHint and paint both decide by the model's IsFileRowRole, so
 * each layout gets the height meant for it. A digest row shows a progress bar while its task runs
 * and text in other states, all read from the model's roles at each paint.
 */
#include "VKLFileHashCellDelegate.h"

#include "Platform/Desktop/FileIcons.h"
#include "Platform/Files/FilePath.h"
#include "Tools/VKLFileHashModel.h"

#include <QApplication>
#include <QFileInfo>
#include <QFontDatabase>
#include <QPainter>
#include <QStyle>

namespace {

constexpr int kFileRowHeight = 28;
constexpr int kDigestRowHeight = 34;
// The column for the kind's name. With the margin of 8 and the indent of 22, the value beside it
// starts 100 pixels from the row's left edge.
constexpr int kKindWidth = 70;
constexpr int kMargin = 8;

QPixmap fileIcon(const QString& path)
{
    // The icon is chosen by the name alone, without reading the file: “backup.tar.GZ” gives “gz”.
    const QString extension = QFileInfo(platform::nameOfPath(path)).suffix().toLower();
    const QImage image =
        platform::FileIcons::image(platform::FileIcons::iconNamesForType(extension), QSize(16, 16));
    return QPixmap::fromImage(image);
}

} // namespace

QSize VKLFileHashCellDelegate::sizeHint(const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const
{
    const bool file = index.data(VKLFileHashModel::IsFileRowRole).toBool();
    return {option.rect.width(), file ? kFileRowHeight : kDigestRowHeight};
}

void VKLFileHashCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const
{
    if (index.data(VKLFileHashModel::IsFileRowRole).toBool())
        paintFile(painter, option, index);
    else
        paintDigest(painter, option, index);
}

void VKLFileHashCellDelegate::paintFile(QPainter* painter, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const
{
    const QRect row = option.rect.adjusted(kMargin, 0, -kMargin, 0);
    const QPixmap icon = fileIcon(index.data(VKLFileHashModel::PathRole).toString());
    // Half of the 16 pixel icon is taken off the centre. In a row 28 high starting at 0 the centre
    // is 13, so the icon starts at 5.
    painter->drawPixmap(row.left(), row.center().y() - 8, icon);
    // The 22 pixels are the icon's 16 and a gap of 6. Digest rows use the same indent, which lines
    // them up under the path.
    const QRect text = row.adjusted(22, 0, 0, 0);
    QFont font = option.font;
    font.setBold(true);
    painter->save();
    painter->setFont(font);
    painter->setPen(option.palette.color(QPalette::Text));
    const QString path = index.data(Qt::DisplayRole).toString();
    // The text is measured with the bold font it is drawn in, as the narrower regular font would
    // let it overrun. Cutting the middle keeps the start of the path and the file name.
    painter->drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
                      QFontMetrics(font).elidedText(path, Qt::ElideMiddle, text.width()));
    painter->restore();
}

void VKLFileHashCellDelegate::paintDigest(QPainter* painter, const QStyleOptionViewItem& option,
                                          const QModelIndex& index) const
{
    const QRect row = option.rect.adjusted(kMargin + 22, 0, -kMargin, 0);
    painter->save();
    painter->setPen(option.palette.color(QPalette::PlaceholderText));
    painter->drawText(QRect(row.left(), row.top(), kKindWidth, row.height()),
                      Qt::AlignVCenter | Qt::AlignLeft,
                      index.data(VKLFileHashModel::KindNameRole).toString());
    const QRect value = row.adjusted(kKindWidth, 0, 0, 0);
    const auto state =
        VKLFileHashModel::TaskState(index.data(VKLFileHashModel::TaskStateRole).toInt());
    if (state == VKLFileHashModel::TaskState::running) {
        QStyleOptionProgressBar bar;
        bar.rect = QRect(value.left(), value.center().y() - 6, value.width(), 12);
        bar.palette = option.palette;
        bar.state = QStyle::State_Enabled | QStyle::State_Horizontal;
        const qint64 total = index.data(VKLFileHashModel::ProgressTotalRole).toLongLong();
        const qint64 current = index.data(VKLFileHashModel::ProgressValueRole).toLongLong();
        // The bar counts in thousandths: a file's bytes do not fit its int.
        bar.minimum = 0;
        // A range from 0 to 0 makes Qt styles draw a busy bar, which stands in until the first
        // bytes are counted.
        bar.maximum = current == 0 ? 0 : 1000;
        // With 512 of 2048 bytes read this gives 250. A total of 0 is divided as 1, and the result
        // is capped at 1000.
        bar.progress = int(std::min<qint64>(1000, current * 1000 / std::max<qint64>(total, 1)));
        const QWidget* widget = option.widget;
        // An option without a widget is drawn in the application's style.
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ProgressBar, &bar, painter, widget);
    } else {
        // The fixed-width font gives each digit the same width, so digests of equal length line
        // up. When space is short, both ends of the text stay readable.
        QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        painter->setFont(mono);
        painter->setPen(option.palette.color(QPalette::Text));
        const QString digest = index.data(Qt::DisplayRole).toString();
        painter->drawText(value, Qt::AlignVCenter | Qt::AlignLeft,
                          QFontMetrics(mono).elidedText(digest, Qt::ElideMiddle, value.width()));
    }
    // The view's painter goes on to other rows, so the pen and font set here must not leak into
    // them.
    painter->restore();
}
