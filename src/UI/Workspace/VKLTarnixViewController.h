#pragma once

#include "Core/VKLTarnixData.h"
#include "UI/Basic/VKLHandySplitView.h"
#include "UI/Basic/VKLViewController.h"
#include "UI/Sidebar/VKLTarnixSidebarViewDelegate.h"
#include "Workspace/VKLTarnixLayout.h"

#include <QStringList>
#include <optional>
#include <vector>

class VKLSpaceSquareView;
class VKLSpaceSquareViewDelegate;
class VKLTarnixContainerView;
class VKLTarnixMainView;
class VKLTarnixSidebarView;

// The content of one workspace window: the sidebar beside the pane container, the four panes
// (the layout shows one to four of them), the twelve layout records and the one shown. Loads a
// workspace record into the window and collects it back. The panes are made once, by loading,
// and only moved afterwards. Main thread.
class VKLTarnixViewController : public VKLViewController,
                                public VKLHandySplitViewDelegate,
                                public VKLTarnixSidebarViewDelegate {
    Q_OBJECT
public:
    explicit VKLTarnixViewController(QWidget* parent = nullptr);
    ~VKLTarnixViewController() override;

    const std::vector<VKLTarnixLayout>& layouts() const { return m_layouts; }
    const std::optional<QString>& name() const { return m_name; }
    const std::optional<VKLTarnixLayout>& layout() const { return m_layout; }
    VKLTarnixMainView* mainSplitView() const { return m_mainSplitView; }
    VKLTarnixSidebarView* sidebarView() const { return m_sidebarView; }
    VKLTarnixContainerView* contentView() const { return m_contentView; }
    const std::vector<VKLSpaceSquareView*>& squares() const { return m_squares; }

    // Once: four panes told of `delegate`, the sidebar when the record gives it a width, the
    // record's layout (the default layout's when it names none, layout 0 when it names no
    // layout) with its panes restored.
    void loadWorkspace(const QString& name, const VKLTarnixData& data,
                       VKLSpaceSquareViewDelegate* delegate);
    // The record of the window's content; the window's own fields (frame, full screen, pin)
    // are the window controller's to fill.
    VKLTarnixData collectSpaceData() const;

    // Switches to the layout (nothing when it is shown already). Newly shown panes without a
    // folder restore the record's pane records in order, else open the default folder; hidden
    // panes let their folder go.
    void apply(const VKLTarnixLayout& layout, const VKLTarnixData* data = nullptr);
    // The layout record of the id kept for this window.
    const VKLTarnixLayout& layoutRecord(VKLTarnixLayoutId id) const;
    std::optional<std::vector<double>> currentFactors() const;

    // The first active pane; null when none is.
    VKLSpaceSquareView* activePane() const;
    // The panes the layout shows, in slot order.
    std::vector<VKLSpaceSquareView*> visiblePanes() const;
    void activate(VKLSpaceSquareView* pane);
    void swapPanes(VKLSpaceSquareView* a, VKLSpaceSquareView* b);

    bool sidebarVisible() const;
    void setSidebarVisible(bool visible);

    void rename(const QString& name);
    // Folder paths, one per visible pane in slot order (one path: the active pane).
    void open(const QStringList& paths, bool adjustLayout);

    // --- VKLHandySplitViewDelegate ---------------------------------------------------------------
    void handySplitViewDidMoveDivider(VKLHandySplitView& splitView) override;

    // --- VKLTarnixSidebarViewDelegate -------------------------------------------------------
    void sidebarOpenPath(const QString& path) override;
    std::optional<QString> sidebarStartPath() const override;
    void sidebarClearStartPath() override;

Q_SIGNALS:
    // A layout was built: the toolbar's chooser follows.
    void layoutBuilt(VKLTarnixLayoutId id);
    void renamed(const QString& name);

private:
    void buildLayoutViews();
    void fillShownPanes(const VKLTarnixData* data);
    std::optional<std::size_t> activeIndex() const;

    std::vector<VKLTarnixLayout> m_layouts;
    std::optional<QString> m_name;
    std::optional<VKLTarnixLayout> m_layout;
    // Which of m_layouts the shown layout was chosen from; none for the one a file gave.
    std::optional<std::size_t> m_keptLayout;
    VKLTarnixMainView* m_mainSplitView;
    VKLTarnixSidebarView* m_sidebarView;
    VKLTarnixContainerView* m_contentView;
    std::vector<VKLSpaceSquareView*> m_squares;
};
