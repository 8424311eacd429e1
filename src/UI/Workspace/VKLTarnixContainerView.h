#pragma once

#include "Workspace/VKLTarnixLayout.h"

#include <QWidget>
#include <functional>
#include <map>
#include <optional>
#include <vector>

class VKLHandySplitView;
class VKLHandySplitViewDelegate;

// The pane container of a workspace window: it lays the window's panes out as a layout's tree
// of split views. The panes are only moved, never made or destroyed here: a layout puts the
// panes of its slots into fresh split views and parks the others in a hidden holder, so they
// keep their state (and their parent) while not shown.
class VKLTarnixContainerView : public QWidget {
    Q_OBJECT
public:
    explicit VKLTarnixContainerView(QWidget* parent = nullptr);

    // Builds the layout's tree around `panes` (slot i takes panes[i]) with the layout's
    // factors (the defaults when the stored list has another length). Every split view tells
    // `delegate` of divider moves.
    void build(const VKLTarnixLayout& layout, const std::vector<QWidget*>& panes,
               VKLHandySplitViewDelegate* delegate);
    // Whether a pane stands in the current layout (not parked).
    bool isShown(const QWidget* pane) const;
    // The factors as the split views show them now; none before the first build, empty for the
    // single-pane layout or when the first pane is not shown.
    std::optional<std::vector<double>> currentFactors() const;
    // After the user moved a divider of `split`: its dividers snap to the lengths of the other
    // panes and to its equal shares (within VKLDividerSnapping::step).
    void snapDividers(VKLHandySplitView& split);
    // Tab and Shift-Tab inside the panes go here instead of moving the keyboard focus along
    // Qt's focus chain; `next` is false for Shift-Tab. Answers whether the key was taken.
    void setTabHandler(std::function<bool(bool next)> handler)
    {
        m_tabHandler = std::move(handler);
    }

protected:
    bool focusNextPrevChild(bool next) override;

private:
    int lengthOf(const QWidget* widget, Qt::Orientation orientation) const;
    QWidget* make(const VKLLayoutNode& node, const std::vector<QWidget*>& panes,
                  const std::vector<double>& factors, VKLHandySplitViewDelegate* delegate);

    QWidget* m_parking;
    QWidget* m_root = nullptr;
    std::optional<VKLTarnixLayoutId> m_layout;
    std::vector<QWidget*> m_panes;
    std::map<const VKLLayoutNode*, QWidget*> m_nodes;
    std::function<bool(bool)> m_tabHandler;
};
