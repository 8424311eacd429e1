/*
 * Exercises the workspace window registry with stub windows and a hand-moved millisecond clock,
 * checking which workspace names end up in the cached VKLConf entries. Tests add windows, announce
 * each closing tab, report the window closed, then ask for a save and read the entries back. The
 * fixture holds the clock value, the stubs and the registry, so timing depends on arithmetic on
 * one number and not on sleeping.
 */
#include "Workspace/VKLWorkspaceWindowRegistry.h"

#include "Core/VKLConf.h"
#include "Core/VKLWorkspaceWindow.h"
#include "Support/TarnixTest.h"

#include <gtest/gtest.h>
#include <map>

namespace {

using tarnix::test::TarnixTest;

// Only the name matters here: the overrides that act do nothing, and the layout is reported as
// absent.
struct Window : VKLWorkspaceWindow {
    explicit Window(QString name)
        : name(std::move(name))
    {}
    std::optional<VKLTarnixLayoutId> layout() const override { return std::nullopt; }
    void applyLayout(VKLTarnixLayoutId) override {}
    void openPanes(const QList<VKLSpaceParams>&, bool) override {}
    void showWindow() override {}
    QString workspaceName() const override { return name; }
    QString name;
};

class VKLWorkspaceWindowRegistryTest : public TarnixTest {
protected:
    void SetUp() override
    {
        TarnixTest::SetUp();
        // The lambda reads the member at each call, so a later change to now is seen without
        // setting the clock again.
        registry.setClock([this] { return now; });
    }
    // Opens the windows, then closes them one after another, each `gap` ms after the last.
    void closeGroup(const QStringList& group, qint64 gap)
    {
        for (const QString& name : group)
            registry.add(name, window(name));
        QStringList open = group;
        for (const QString& name : group) {
            // The list still includes the window being closed, because it is removed only
            // afterwards. For A, B, C the calls pass {A, B, C}, then {B, C}, then nullopt, since a
            // last remaining window counts as having no tabs.
            registry.noteClosingTab(name, open.size() > 1 ? std::optional(open) : std::nullopt);
            registry.windowClosed(name);
            open.removeOne(name);
            now += gap;
        }
    }
    // Creates the stub on first request and returns the same pointer afterwards, so tests can
    // compare it with current(). The map keeps ownership.
    Window* window(const QString& name)
    {
        auto& slot = windows[name];
        if (!slot)
            slot = std::make_unique<Window>(name);
        return slot.get();
    }

    VKLWorkspaceWindowRegistry registry;
    qint64 now = 1'000'000;
    std::map<QString, std::unique_ptr<Window>> windows;
};

TEST_F(VKLWorkspaceWindowRegistryTest, CloseTabActionAbsorbsWithinHalfASecond)
{
    VKLCloseTabAction action({"A", "B", "C"}, [this] { return now; });
    EXPECT_EQ(action.remains(), QStringList({"B", "C"}));
    now += 400;
    EXPECT_TRUE(action.validate("B"));
    EXPECT_FALSE(action.isValidated());
    // A name outside the group is refused even within the time limit.
    EXPECT_FALSE(action.validate("D"));
    now += 400; // 0.4 s after the last absorbed one, 0.8 s after the start
    EXPECT_TRUE(action.validate("C"));
    EXPECT_TRUE(action.isValidated());
    EXPECT_TRUE(action.validate("A")); // a member, nothing left to absorb
    // The limit runs from the last absorbed close: 400 ms passed above, 501 ms fails here.
    now += 501;
    EXPECT_FALSE(action.validate("A"));
    // This puts now 1499 ms before the last absorbed close, and a negative elapsed time must be
    // refused too.
    now -= 2000; // the clock went back
    EXPECT_FALSE(action.validate("A"));
}

TEST_F(VKLWorkspaceWindowRegistryTest, TheLastWindowClosedRemembersTheGroupOrTheLastOne)
{
    // With 100 ms gaps the three closes form one group. With 600 ms each close comes too late to
    // join the previous one, so only C is remembered. The order matters: the second case also
    // shows that the group saved by the first is reset.
    const struct {
        qint64 gap;
        QList<QStringList> groups;
        QStringList names;
    } cases[] = {
        {100, {{"A", "B", "C"}}, {}},
        {600, {}, {"C"}},
    };
    for (const auto& c : cases) {
        now += 10'000; // the previous case's group is long gone
        closeGroup({"A", "B", "C"}, c.gap);
        registry.saveCloseTabAction();
        // Reset, the groups read as their default.
        const auto groups =
            c.groups.isEmpty() ? VKLConf::cachedOpenSpaceTabNames().def() : c.groups;
        EXPECT_EQ(VKLConf::cachedOpenSpaceTabNames().value(), groups) << c.gap;
        EXPECT_EQ(VKLConf::cachedOpenSpaceNames().value(), c.names) << c.gap;
    }
}

TEST_F(VKLWorkspaceWindowRegistryTest, ALoneWindowClosingDropsAPendingGroup)
{
    closeGroup({"A", "B"}, 100);
    registry.add("L", window("L"));
    // L closes 100 ms after B, inside the time limit, so it is its lack of a group that discards
    // the pending one.
    registry.noteClosingTab("L", std::nullopt);
    registry.windowClosed("L");
    EXPECT_EQ(registry.closeTabAction(), nullptr);
    registry.saveCloseTabAction();
    EXPECT_EQ(VKLConf::cachedOpenSpaceNames().value(), QStringList{"L"});
}

TEST_F(VKLWorkspaceWindowRegistryTest, QuitWritesLoneWindowsAndEachGroupOnce)
{
    for (const QString& name : {"G1", "L1", "G2", "L2"})
        registry.add(name, window(name));
    // G1 and G2 both report the same list, yet it must be stored once.
    const auto tabs = [](VKLWorkspaceWindow& w) -> std::optional<QStringList> {
        if (w.workspaceName().startsWith('G'))
            return QStringList{"G1", "G2"};
        return std::nullopt;
    };
    registry.saveOpenWindows(tabs);
    EXPECT_EQ(VKLConf::cachedOpenSpaceNames().value(), QStringList({"L1", "L2"}));
    EXPECT_EQ(VKLConf::cachedOpenSpaceTabNames().value(), (QList<QStringList>{{"G1", "G2"}}));

    // A marker value makes an unwanted write by the empty registry visible.
    VKLConf::cachedOpenSpaceNames().set({"kept"});
    VKLWorkspaceWindowRegistry().saveOpenWindows(tabs); // nothing open: nothing written
    EXPECT_EQ(VKLConf::cachedOpenSpaceNames().value(), QStringList{"kept"});
}

TEST_F(VKLWorkspaceWindowRegistryTest, ClosingTheCurrentWindowClearsCurrent)
{
    registry.add("A", window("A"));
    registry.add("B", window("B"));
    registry.setCurrent(window("A"));
    // Closing a window that isn't current must leave current untouched.
    registry.windowClosed("B");
    EXPECT_EQ(registry.current(), window("A"));
    registry.windowClosed("A");
    EXPECT_EQ(registry.current(), nullptr);
    EXPECT_EQ(registry.lastClosedWorkspaceName(), "A");
    EXPECT_TRUE(registry.isEmpty());
}

TEST_F(VKLWorkspaceWindowRegistryTest, PlusMenuOffersTheWorkspacesNotOpen)
{
    EXPECT_EQ(VKLWorkspaceWindowRegistry::workspacesToAdd({"A", "B", "C"}, {"B"}),
              QStringList({"A", "C"}));
    EXPECT_TRUE(VKLWorkspaceWindowRegistry::workspacesToAdd({"A"}, {"A"}).isEmpty());
}

} // namespace
