/*
 * Draws a small picture of a layout by walking its tree and dividing a 24 by 18 box among the
 * children at each level, down to the panes, which are outlined. The line colour is read from the
 * application palette at the time of the call, so an icon made earlier keeps its old colour.
 */
#include "VKLLayoutIcon.h"

#include "Workspace/VKLTarnixLayout.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>
#include <QPixmap>

namespace {

void drawNode(QPainter& painter, const VKLLayoutNode& node, const QRectF& box,
              const std::vector<double>& factors)
{
    if (node.isPane()) {
        // Drawn one unit in from each side, so neighbouring panes keep separate outlines; a lone
        // pane covers 22 by 16.
        painter.drawRect(box.adjusted(1, 1, -1, -1));
        return;
    }
    const auto weights = VKLLayouts::childWeights(node, factors);
    double total = 0;
    for (double weight : weights)
        total += weight;
    double start = 0;
    for (std::size_t i = 0; i < node.children.size(); ++i) {
        // Weights count relative to their sum: 1 and 3 give shares of 0.25 and 0.75, or 6 and 18
        // of a width of 24. A zero sum gives empty parts instead of a division by zero.
        const double share = total > 0 ? weights[i] / total : 0;
        const QRectF part =
            node.orientation == Qt::Horizontal
                ? QRectF(box.x() + start * box.width(), box.y(), share * box.width(), box.height())
                : QRectF(box.x(), box.y() + start * box.height(), box.width(),
                         share * box.height());
        drawNode(painter, node.children[i], part, factors);
        start += share;
    }
}

} // namespace

QIcon layoutIcon(VKLTarnixLayoutId id)
{
    QPixmap pixmap(24, 18);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QPen(QApplication::palette().color(QPalette::WindowText), 1.2));
    drawNode(painter, VKLLayouts::tree(id), QRectF(0, 0, 24, 18), VKLLayouts::defaultFactors(id));
    return QIcon(pixmap);
}
