#include "Core/VKLConf.h"
#include "Launcher/VKLActivePaneSource.h"
#include "Model/VKLFileEntry.h"
#include "Support/TarnixTest.h"
#include "UI/VKLBackForwardToolbarItem.h"
#include "UI/VKLButtonToolbarItem.h"
#include "UI/VKLLayoutsToolbarItem.h"
#include "UI/VKLPullDownToolbarItem.h"
#include "UI/VKLToolbar.h"
#include "UI/VKLToolbarItemFactory.h"
#include "UI/VKLToolbarTarget.h"
#include "UI/VKLWorkspaceNameToolbarItem.h"
#include "Workspace/VKLToolbarIdentifiers.h"
#include "Workspace/VKLToolbarPane.h"
#include "Workspace/VKLToolbarSync.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

namespace ids = VKLToolbarIdentifiers;
using tarnix::test::TarnixTest;

struct Pane : VKLToolbarPane {
    bool hidden = false;
    std::vector<std::shared_ptr<VKLFileEntry>> selection;
    bool isActivePane() const override { return true; }
    VKLSpaceStatus folderStatus() const override { return VKLSpaceStatus::normal; }
    VKLSpaceViewType viewType() const override { return VKLSpaceViewType::columns; }
    int historyIndex() const override { return 1; }
    int historyCount() const override { return 2; }
    bool hiddenVisible() const override { return hidden; }
    std::vector<std::shared_ptr<VKLFileEntry>> selectedEntries() const override
    {
        return selection;
    }
    std::optional<QString> rootPath() const override { return std::nullopt; }
};

struct Panes : VKLActivePaneSource {
    std::optional<VKLActivePane> activePane() const override { return std::nullopt; }
};

struct Target : VKLToolbarTarget {
    QStringList calls;
    const Pane* pane = nullptr;
    bool pinned = false;
    QString title = "Work";
    Panes panes;

    void toolbarItemClicked(const QString& identifier) override { calls << identifier; }
    void navigateBack() override { calls << "back"; }
    void navigateForward() override { calls << "forward"; }
    void viewTypeChosen(VKLSpaceViewType type) override
    {
        calls << QString("view %1").arg(int(type));
    }
    void layoutChosen(VKLTarnixLayoutId id) override { calls << QString("layout %1").arg(int(id)); }
    void newFileChosen(int tag) override { calls << QString("new %1").arg(tag); }
    void workspaceNameClicked(QWidget*) override { calls << "name"; }
    void taskStatusClicked(QWidget*) override { calls << "tasks"; }
    bool fillPullDown(int tag, QMenu& menu) override
    {
        if (!pane)
            return false;
        menu.addAction(QString("menu %1").arg(tag));
        return true;
    }
    const VKLToolbarPane* activeToolbarPane() const override { return pane; }
    bool isPinnedOnTop() const override { return pinned; }
    QString workspaceTitle() const override { return title; }
    VKLActivePaneSource* quickLaunchPanes() override { return &panes; }
};

class VKLToolbarItemsTest : public TarnixTest {
protected:
    std::unique_ptr<VKLToolbarItem> make(const QString& identifier)
    {
        return std::unique_ptr<VKLToolbarItem>(VKLToolbarItemFactory::make(identifier, target));
    }
    Target target;
};

TEST_F(VKLToolbarItemsTest, EveryAllowedIdentifierButTheSpacesHasAnItem)
{
    for (const QString& identifier : ids::allowed()) {
        const auto item = make(identifier);
        const bool space = identifier == ids::space() || identifier == ids::flexibleSpace();
        EXPECT_EQ(item == nullptr, space) << identifier.toStdString();
        if (item)
            EXPECT_EQ(item->identifier(), identifier);
    }
    EXPECT_EQ(make("com.tessalwick.tarnix.unknown"), nullptr);
}

TEST_F(VKLToolbarItemsTest, StartingStatesFollowPaneWindowAndSettings)
{
    writeFile(path("a.txt"), "x");
    VKLConf::terminalApp().set("");
    for (const QString& id : {ids::quickLook(), ids::share(), ids::trash(), ids::editTag(),
                              ids::instantSlideShow(), ids::shareAirDrop(), ids::openInTerminal()})
        EXPECT_FALSE(make(id)->isItemEnabled()) << id.toStdString();

    Pane pane;
    pane.hidden = true;
    pane.selection = {VKLFileEntry::make(path("a.txt"), nullptr, false, false, true)};
    target.pane = &pane;
    target.pinned = true;
    VKLConf::terminalApp().set("/usr/bin/xterm");
    for (const QString& id : {ids::quickLook(), ids::share(), ids::trash(), ids::openInTerminal()})
        EXPECT_TRUE(make(id)->isItemEnabled()) << id.toStdString();
    EXPECT_FALSE(make(ids::shareAirDrop())->isItemEnabled());
    for (const QString& id : {ids::pinTop(), ids::hiddenFiles()}) {
        const auto item = make(id);
        auto* button = static_cast<VKLButtonToolbarItem*>(item.get())->button();
        EXPECT_TRUE(button->isCheckable() && button->isChecked()) << id.toStdString();
        EXPECT_EQ(item->menuForm(), nullptr);
    }
}

TEST_F(VKLToolbarItemsTest, ControlsAndMenuFormsReachTheTarget)
{
    const auto search = make(ids::search());
    static_cast<VKLButtonToolbarItem*>(search.get())->button()->click();
    search->menuForm()->trigger();
    search->setItemEnabled(false);
    EXPECT_FALSE(search->menuForm()->isEnabled());

    const auto history = make(ids::backForward());
    static_cast<VKLBackForwardToolbarItem*>(history.get())->forwardButton()->click();

    const auto layouts = make(ids::layouts());
    QMenu* menu = static_cast<VKLLayoutsToolbarItem*>(layouts.get())->menu();
    ASSERT_EQ(menu->actions().size(), 12);
    for (int tag = 0; tag < 12; ++tag)
        EXPECT_EQ(menu->actions()[tag]->data().toInt(), tag);
    menu->actions()[3]->trigger();
    EXPECT_EQ(target.calls, QStringList({ids::search(), ids::search(), "forward", "layout 3"}));
}

TEST_F(VKLToolbarItemsTest, PullDownsAreFilledFromTheActivePaneWhenTheyOpen)
{
    const auto actions = make(ids::actions());
    auto* item = static_cast<VKLPullDownToolbarItem*>(actions.get());
    EXPECT_EQ(item->tag(), 1);
    Q_EMIT item->menu()->aboutToShow();
    EXPECT_TRUE(item->menu()->actions().isEmpty());
    Pane pane;
    target.pane = &pane;
    Q_EMIT item->menu()->aboutToShow();
    Q_EMIT item->menu()->aboutToShow(); // filled anew, never twice over
    ASSERT_EQ(item->menu()->actions().size(), 1);
    EXPECT_EQ(item->menu()->actions()[0]->text(), "menu 1");
    Q_EMIT item->menuForm()->menu()->aboutToShow();
    EXPECT_EQ(item->menuForm()->menu()->actions().size(), 1);
}

TEST_F(VKLToolbarItemsTest, WorkspaceNameWidthIsCapped)
{
    const struct {
        QString name;
        bool capped;
    } cases[] = {{"Work", false}, {QString(200, 'W'), true}};
    for (const auto& c : cases) {
        target.title = c.name;
        const auto item = make(ids::workspaceName());
        auto* named = static_cast<VKLWorkspaceNameToolbarItem*>(item.get());
        EXPECT_EQ(named->button()->width() == VKLWorkspaceNameToolbarItem::maximumWidth, c.capped);
        EXPECT_EQ(named->shownName() == c.name, !c.capped);
    }
}

TEST_F(VKLToolbarItemsTest, ToolbarFollowsStateAndProgramSettings)
{
    VKLConf::terminalApp().set("/usr/bin/xterm");
    VKLConf::editorApp().set("");
    VKLToolbar toolbar(target);
    toolbar.setItems(ids::defaults());
    EXPECT_EQ(toolbar.identifiers(), ids::defaults());

    VKLConf::terminalApp().set("");
    toolbar.openInTerminalChanged();
    EXPECT_FALSE(toolbar.identifiers().contains(ids::openInTerminal()));
    VKLConf::editorApp().set("/usr/bin/gedit");
    toolbar.openInEditorChanged();
    VKLConf::terminalApp().set("/usr/bin/xterm");
    toolbar.openInTerminalChanged();
    const QStringList order = toolbar.identifiers();
    EXPECT_EQ(order.indexOf(ids::openInTerminal()) + 1, order.indexOf(ids::openInEditor()));
    EXPECT_EQ(order.indexOf(ids::openInEditor()) + 1, order.indexOf(ids::quickLauncher()));
    EXPECT_TRUE(toolbar.item(ids::openInTerminal())->isItemEnabled());

    Pane pane;
    toolbar.apply(VKLToolbarSync::forPane(pane));
    EXPECT_FALSE(toolbar.item(ids::share())->isItemEnabled());
    EXPECT_TRUE(toolbar.item(ids::actions())->isItemEnabled());
}

} // namespace
