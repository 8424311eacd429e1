/*
 * Turns a layout tree into nested split views around a given list of panes, and reads the divider
 * positions back as factors. build parks the panes, drops the old tree and has make walk the new
 * one, noting in m_nodes which widget stands for which tree node. currentFactors measures through
 * that map, and snapDividers works on the panes remembered from the last build. Whether a pane
 * counts as shown is told by its parent widget alone.
 */
#include "VKLTarnixContainerView.h"

#include "UI/Basic/VKLHandySplitView.h"
#include "Workspace/VKLDividerSnapping.h"

#include <QVBoxLayout>
#include <cmath>

namespace {

// QSplitter takes sizes as weights when its length differs from their sum.
constexpr double weightScale = 10000;

} // namespace

VKLTarnixContainerView::VKLTarnixContainerView(QWidget* parent)
    : QWidget(parent)
    , m_parking(new QWidget(this))
{
    // The holder is never added to the box layout, so it takes no room; being a child of this
    // view, it takes parked panes along when the view is destroyed.
    m_parking->hide();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

void VKLTarnixContainerView::build(const VKLTarnixLayout& layout,
                                   const std::vector<QWidget*>& panes,
                                   VKLHandySplitViewDelegate* delegate)
{
    for (QWidget* pane : panes) {
        pane->hide();
        pane->setParent(m_parking);
    }
    // In a tree of one pane m_root is the pane itself. The loop above has just given it m_parking
    // as parent, so this test spares it and deletes only a split view.
    if (m_root && m_root->parentWidget() == this)
        delete m_root; // the old tree; its panes are parked already
    m_root = nullptr;
    m_nodes.clear();
    m_panes = panes;
    m_layout = layout.id;
    m_root =
        make(VKLLayouts::tree(layout.id), panes, VKLLayouts::effectiveFactors(layout), delegate);
    if (!m_root)
        return;
    this->layout()->addWidget(m_root);
    // The keys between panes find a neighbour by the panes' frames, and the next key may come
    // before the event loop turns: a shown window lays the new tree out now rather than at
    // its layout request, or that key would probe the frames the panes had before.
    if (isVisible()) {
        // A layout shows a widget added to a visible parent only in a later turn and gives a
        // hidden one no room, so the root is shown before activate.
        m_root->show();
        this->layout()->activate();
    }
}

QWidget* VKLTarnixContainerView::make(const VKLLayoutNode& node, const std::vector<QWidget*>& panes,
                                      const std::vector<double>& factors,
                                      VKLHandySplitViewDelegate* delegate)
{
    if (node.isPane()) {
        if (std::size_t(node.slot) >= panes.size())
            return nullptr;
        QWidget* pane = panes[std::size_t(node.slot)];
        m_nodes[&node] = pane;
        pane->show();
        return pane;
    }
    auto* split = new VKLHandySplitView(node.orientation);
    split->setHandleWidth(1);
    split->setChildrenCollapsible(false);
    split->setHandyDelegate(delegate);
    m_nodes[&node] = split;
    for (const VKLLayoutNode& child : node.children) {
        if (QWidget* widget = make(child, panes, factors, delegate))
            split->addWidget(widget);
    }
    // Scaling keeps fractions apart that would round to 0 or 1 as integers: weights 0.25 and 0.75
    // become 2500 and 7500, which an 801 pixel splitter with its 1 pixel handle turns into 200 and
    // 600, minimum sizes permitting.
    QList<int> sizes;
    for (const double weight : VKLLayouts::childWeights(node, factors))
        sizes << int(std::lround(weight * weightScale));
    split->setSizes(sizes);
    return split;
}

bool VKLTarnixContainerView::isShown(const QWidget* pane) const
{
    return pane && pane->parentWidget() && pane->parentWidget() != m_parking;
}

int VKLTarnixContainerView::lengthOf(const QWidget* widget, Qt::Orientation orientation) const
{
    if (!widget)
        return 0;
    return orientation == Qt::Horizontal ? widget->width() : widget->height();
}

std::optional<std::vector<double>> VKLTarnixContainerView::currentFactors() const
{
    if (!m_layout)
        return std::nullopt;
    if (*m_layout == VKLTarnixLayoutId::layout_7 || m_panes.empty() || !isShown(m_panes.front()))
        return std::vector<double>{};
    // A node that make never placed measures 0.
    return VKLLayouts::measuredFactors(
        *m_layout, [this](const VKLLayoutNode& node, Qt::Orientation orientation) {
            const auto found = m_nodes.find(&node);
            return double(lengthOf(found == m_nodes.end() ? nullptr : found->second, orientation));
        });
}

void VKLTarnixContainerView::snapDividers(VKLHandySplitView& split)
{
    if (split.count() < 2)
        return;
    const Qt::Orientation axis = split.orientation();
    std::vector<VKLSnapPane> panes;
    for (QWidget* pane : m_panes)
        panes.push_back({!isShown(pane), pane->parentWidget() == &split, lengthOf(pane, axis)});
    const auto references = VKLDividerSnapping::references(panes, lengthOf(&split, axis),
                                                           split.count(), split.handleWidth());
    split.setSizes(VKLDividerSnapping::snappedSizes(split.sizes(), references));
}

bool VKLTarnixContainerView::focusNextPrevChild(bool next)
{
    // QWidget passes a child's Tab up to its parent, which is how a key pressed inside a pane
    // arrives here. Without a handler, or when it declines, the key continues upwards the same
    // way.
    if (m_tabHandler && m_tabHandler(next))
        return true;
    return QWidget::focusNextPrevChild(next);
}
