/*
 * Draws a quick-launcher row: the icon, the name with its kind at the right, and below them
 * smaller lines for the command, files and arguments. The texts and the icon are read from the
 * index through the model's roles. sizeHint() and paint() share detailLines() and smallFont(), so
 * the reserved height fits what is drawn; a change to margins or line spacing has to be made in
 * both.
 */
#include "VKLQuickLauncherRowDelegate.h"

#include "Launcher/VKLQuickLauncherSettingsModel.h"

#include <QApplication>
#include <QPainter>

namespace {

using Model = VKLQuickLauncherSettingsModel;

constexpr int margin = 6;
constexpr int iconSide = 32;
constexpr int gap = 8;

QFont smallFont(const QFont& font)
{
    QFont small = font;
    // One and a half points smaller, but at least 1, as a point size has to be above zero: 10
    // gives 8.5, and 2 gives 1.
    small.setPointSizeF(std::max(1.0, font.pointSizeF() - 1.5));
    return small;
}

// The lines under the name: the command, then each file and the arguments with their captions.
struct DetailLine {
    QString caption;
    QString text;
    bool indented = true; // in the column after the captions
};

QList<DetailLine> detailLines(const QModelIndex& index)
{
    // The command line is added even when empty, so a row has at least one detail line.
    QList<DetailLine> lines{{QString(), index.data(Model::CommandRole).toString(), false}};
    const QString files = index.data(Model::OpenFilesRole).toString();
    // Splitting an empty string still gives one empty element, hence the isEmpty() check in the
    // loop. Two files give "Files:" with the first, then the second without a caption.
    const QStringList fileLines = files.split(QLatin1Char('\n'));
    for (int i = 0; !files.isEmpty() && i < fileLines.size(); ++i)
        lines.append(
            {i == 0 ? VKLQuickLauncherRowDelegate::tr("Files:") : QString(), fileLines.at(i)});
    const QString arguments = index.data(Model::ArgumentsRole).toString();
    if (!arguments.isEmpty())
        lines.append({VKLQuickLauncherRowDelegate::tr("Arguments:"), arguments});
    return lines;
}

} // namespace

QSize VKLQuickLauncherRowDelegate::sizeHint(const QStyleOptionViewItem& option,
                                            const QModelIndex& index) const
{
    const int nameHeight = QFontMetrics(option.font).lineSpacing();
    const int lineHeight = QFontMetrics(smallFont(option.font)).lineSpacing();
    // With spacings of 20 and 16, a command, two files and arguments need 20 + 4 * 16 = 84, and 96
    // with both margins. A command alone needs 36, giving 48.
    const int text = nameHeight + lineHeight * static_cast<int>(detailLines(index).size());
    // The width covers only icon, margins and gap, 32 + 12 + 8 = 52, because paint() elides the
    // texts to the row it is given. A short text still leaves room for the whole icon.
    return QSize(iconSide + 2 * margin + gap, std::max(iconSide, text) + 2 * margin);
}

void VKLQuickLauncherRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const
{
    // The row's background, alternate colour and selection as the style draws them: the view's
    // option carries none of the row's content.
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    // Comes first, since everything after it is painted over this background.
    style->drawControl(QStyle::CE_ItemViewItem, &option, painter, widget);

    const bool selected = option.state & QStyle::State_Selected;
    const QPalette::ColorRole textRole = selected ? QPalette::HighlightedText : QPalette::Text;
    const QRect content = option.rect.adjusted(margin, margin, -margin, -margin);
    const QRect iconRect(content.left(), content.top(), iconSide, iconSide);
    qvariant_cast<QIcon>(index.data(Qt::DecorationRole)).paint(painter, iconRect);

    painter->save();
    QRect text = content.adjusted(iconSide + gap, 0, 0, 0);
    const QFont small = smallFont(option.font);
    const QFontMetrics smallMetrics(small);
    // The kind on the right of the name line, the name elided into what is left.
    const QString kind = index.data(Model::AppTypeRole).toString();
    const int kindWidth = smallMetrics.horizontalAdvance(kind);
    const QFontMetrics nameMetrics(option.font);
    // The kind keeps its full width and the name gives way: of 300 pixels, a kind of 60 and the
    // gap of 8 leave 232 for the name.
    QRect nameRect(text.left(), text.top(), text.width() - kindWidth - gap, nameMetrics.height());
    painter->setFont(option.font);
    painter->setPen(option.palette.color(textRole));
    painter->drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip,
                      nameMetrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight,
                                             nameRect.width()));
    painter->setFont(small);
    // On a selected row the muted placeholder colour gives way to the highlight's own text colour;
    // the detail lines below use this pen and the small font too.
    painter->setPen(selected ? option.palette.color(QPalette::HighlightedText)
                             : option.palette.color(QPalette::PlaceholderText));
    painter->drawText(QRect(text.right() - kindWidth, text.top(), kindWidth, nameMetrics.height()),
                      Qt::AlignRight | Qt::AlignVCenter, kind);

    // Captions in a column of their own, so the files and arguments line up.
    const int captionWidth =
        std::max(smallMetrics.horizontalAdvance(VKLQuickLauncherRowDelegate::tr("Files:")),
                 smallMetrics.horizontalAdvance(VKLQuickLauncherRowDelegate::tr("Arguments:"))) +
        gap;
    // Steps by lineSpacing(), as sizeHint() counts it; stepping by height() would leave out the
    // leading between lines.
    int y = text.top() + nameMetrics.lineSpacing();
    for (const DetailLine& line : detailLines(index)) {
        // The command starts at the text's left edge; files and arguments start after the caption
        // column, whether or not the line has a caption.
        const int left = line.indented ? text.left() + captionWidth : text.left();
        if (!line.caption.isEmpty())
            painter->drawText(QRect(text.left(), y, captionWidth, smallMetrics.height()),
                              Qt::AlignLeft | Qt::AlignVCenter, line.caption);
        // Not clipped to the line: an underscore may sit below the font's descent.
        const QRect lineRect(left, y, text.right() - left, smallMetrics.height());
        // Elided in the middle, so a long path keeps both its beginning and the file name at its
        // end.
        painter->drawText(lineRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip,
                          smallMetrics.elidedText(line.text, Qt::ElideMiddle, lineRect.width()));
        y += smallMetrics.lineSpacing();
    }
    painter->restore();
}
