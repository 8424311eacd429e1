#pragma once

#include <QMainWindow>
#include <QStringList>
#include <functional>
#include <vector>

class QMenu;
class QMenuBar;
class QStackedWidget;
class QTabBar;
class QToolButton;
class VKLTarnixWindowController;

// A top-level window that shows workspace windows as pages under a tab bar. A lone workspace
// window is a host of one page, its bar hidden unless the user asks for it; two or more pages
// make a tab group. The title, frame, full screen and pin are the host's. A host never deletes
// a page: its controller owns it. Closing the host closes its pages one by one, each through
// its controller, so the bookkeeping sees the whole group go; an emptied host closes itself.
class VKLTabHostWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit VKLTabHostWindow(QWidget* parent = nullptr);
    ~VKLTabHostWindow() override;

    // Adds the page as the last tab, or as the tab just before `before` when that is a page here.
    void addPage(VKLTarnixWindowController& controller,
                 VKLTarnixWindowController* before = nullptr);
    // Takes the page out without closing it.
    void removePage(VKLTarnixWindowController& controller);
    void selectPage(VKLTarnixWindowController& controller);
    void pageRenamed(VKLTarnixWindowController& controller);

    int pageCount() const { return int(m_pages.size()); }
    bool isTabbed() const { return m_pages.size() >= 2; }
    // The workspace names of the pages, in tab order.
    QStringList titles() const;
    VKLTarnixWindowController* currentController() const;
    const std::vector<VKLTarnixWindowController*>& controllers() const { return m_pages; }

    bool isTabBarShown() const;
    void setTabBarWanted(bool wanted);
    // Keeps the window above the others (a pinned workspace).
    void setPinned(bool pinned);

    QTabBar* tabBar() const { return m_tabBar; }
    QToolButton* plusButton() const { return m_plus; }
    // The plus button's menu: the saved workspaces not open here, then "New Workspace".
    QMenu* makePlusMenu(QWidget* parent);
    // Opens a workspace (a new one for an empty name) as a tab here.
    void addWorkspaceTab(const QString& name);
    // The page goes to a host of its own, cascaded from this one.
    void moveTabToNewWindow(VKLTarnixWindowController& controller);

    // Refreshes the menu bar's titles and enabled states.
    void validateMenus();

    // The application's menus: once installed, every new host's menu bar is filled by it instead
    // of the host's own few window commands.
    using MenuBarFiller = std::function<void(QMenuBar& bar)>;
    static void setMenuBarFiller(MenuBarFiller filler);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Runs the layouts and updates still posted, so the paint about to come shows their result.
    void settleBeforePaint();
    void buildMenus();
    void tabChosen(int index);
    void tabMoved(int from, int to);
    void updateBar();
    void showPlusMenu();
    void showTabMenu(const QPoint& position);
    int indexOf(const VKLTarnixWindowController& controller) const;

    QTabBar* m_tabBar;
    QToolButton* m_plus;
    QWidget* m_barRow;
    QStackedWidget* m_stack;
    std::vector<VKLTarnixWindowController*> m_pages; // tab order
    bool m_tabBarWanted = false;
    bool m_closing = false;
    struct Actions;
    std::unique_ptr<Actions> m_actions;
};
