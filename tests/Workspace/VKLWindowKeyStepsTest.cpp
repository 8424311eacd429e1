/*
 * Checks the decisions a workspace window makes from keys, pane positions and menu state, each as
 * a function of plain values without a window. Key events go to keyStep or saveOrExitStep and come
 * back as a step to take; cycledPane and probePoint then cover moving between panes, and
 * layoutForEntries the choice of a layout. The last test covers menu titles and the undo and redo
 * rules. An empty optional means that there is nothing to do.
 */
#include "Workspace/VKLWindowKeySteps.h"

#include "Platform/Runtime/KeyCodes.h"
#include "Platform/Runtime/KeyEvent.h"
#include "Support/TarnixTest.h"
#include "Workspace/VKLWindowMenuValidation.h"

#include <gtest/gtest.h>

namespace {

namespace Key = platform::KeyCode;
namespace Flag = platform::ModifierFlag;
namespace Steps = VKLWindowKeySteps;
using Step = Steps::Step;
using Dir = VKLSpaceSquareViewMoveDirection;
using Id = VKLTarnixLayoutId;

// Sets just the key code and the modifiers; the event's other fields keep their defaults.
platform::KeyEvent key(quint16 code, quint64 flags = 0)
{
    platform::KeyEvent event;
    event.keyCode = code;
    event.modifierFlags = flags;
    return event;
}

TEST(VKLWindowKeySteps, KeysTheWindowTakes)
{
    const quint64 cmdShift = Flag::Command | Flag::Shift;
    // Extra modifiers do not spoil a match: Command+Shift+Option+Period still toggles hidden
    // files, and the keypad's own flag is ignored too. Tab needs no Command, and Shift alone
    // decides its direction, whether or not Command is held.
    const struct {
        quint16 code;
        quint64 flags;
        Step step;
    } cases[] = {
        {Key::Period, cmdShift, Step::toggleHiddenFiles},
        {Key::KeypadDecimal, cmdShift | Flag::NumericPad, Step::toggleHiddenFiles},
        {Key::Period, cmdShift | Flag::Option, Step::toggleHiddenFiles},
        {Key::Tab, cmdShift, Step::cyclePanesBackward},
        {Key::Delete, cmdShift, Step::emptyTrash},
        {Key::ForwardDelete, cmdShift, Step::emptyTrash},
        {Key::S, cmdShift, Step::none},
        {Key::Period, Flag::Command, Step::none},
        {Key::Delete, Flag::Command, Step::none},
        {Key::Tab, 0, Step::cyclePanesForward},
        {Key::Tab, Flag::Control, Step::cyclePanesForward},
        {Key::Tab, Flag::Option, Step::cyclePanesForward},
        {Key::Tab, Flag::Shift, Step::cyclePanesBackward},
        {Key::Escape, 0, Step::none},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Steps::keyStep(key(c.code, c.flags)), c.step) << c.code << " " << c.flags;
}

TEST(VKLWindowKeySteps, OnlyTheFiveWindowActionsAreTheWindows)
{
    for (const auto action :
         {VKLActionType::HiddenFiles, VKLActionType::PinTop, VKLActionType::Search,
          VKLActionType::Sidebar, VKLActionType::DeleteCurrentWorkspace})
        EXPECT_TRUE(Steps::isWindowAction(action));
    for (const auto action : {VKLActionType::AirDrop, VKLActionType::GoBack})
        EXPECT_FALSE(Steps::isWindowAction(action));
}

TEST(VKLWindowKeySteps, TabCyclesAndWraps)
{
    // Steps wrap at both ends: from pane 2 of 3 forwards to 0, from 0 backwards to 2. With no
    // active pane the count starts as if pane 0 were active, giving 1 or 2. One pane leads back to
    // itself, and no panes give no answer.
    const struct {
        int count;
        std::optional<int> active;
        bool backwards;
        std::optional<int> next;
    } cases[] = {
        {3, 2, false, 0},
        {3, 0, true, 2},
        {3, std::nullopt, false, 1},
        {3, std::nullopt, true, 2},
        {4, 1, false, 2},
        {1, 0, false, 0},
        {0, std::nullopt, false, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Steps::cycledPane(c.count, c.active, c.backwards), c.next) << c.count;
}

TEST(VKLWindowKeySteps, SaveAndLeaveFullScreen)
{
    using S = Steps::SaveOrExit;
    // The second argument says whether the window is in full screen. Saving works in either state
    // and tolerates Option, whereas Escape counts only in full screen and does so even with
    // Command held.
    EXPECT_EQ(Steps::saveOrExitStep(key(Key::S, Flag::Command), false), S::save);
    EXPECT_EQ(Steps::saveOrExitStep(key(Key::S, Flag::Command | Flag::Option), true), S::save);
    EXPECT_EQ(Steps::saveOrExitStep(key(Key::S), false), S::none);
    EXPECT_EQ(Steps::saveOrExitStep(key(Key::Escape, Flag::Command), true), S::exitFullScreen);
    EXPECT_EQ(Steps::saveOrExitStep(key(Key::Escape), false), S::none);
}

TEST(VKLWindowKeySteps, ProbePointsFindTheNeighbours)
{
    // A container of 1001 × 801 holding layout 0 (two rows of two) or layout 2 (a column of
    // two on the left, one pane on the right), y downwards.
    const QSize container(1001, 801);
    // The divider is 1 thick, so the right panes start at 501 and 500 + 1 + 500 fills the width of
    // 1001.
    const QRect topLeft(0, 0, 500, 400), topRight(501, 0, 500, 400);
    const QRect bottomLeft(0, 401, 500, 400), bottomRight(501, 401, 500, 400);
    const QRect rightColumn(501, 0, 500, 801);
    // A probe lies 20 beyond the pane's edge in the direction of the move: right from topLeft is 0
    // + 500 + 20 = 520. That is x plus width; QRect::right() would be one less. Across the move it
    // lies 20 inside a side: bottomRight ends at 801, so moving left probes y 781, level with its
    // lower end.
    const struct {
        Dir direction;
        QRect pane;
        QPoint probe;
    } cases[] = {
        {Dir::right, topLeft, {520, 20}},
        {Dir::down, topLeft, {20, 420}},
        {Dir::rightDown, topLeft, {520, 420}},
        {Dir::rightUp, bottomRight, {981, 381}}, // straight above: the upper-right pane
        {Dir::leftUp, bottomRight, {481, 381}},
        {Dir::up, bottomLeft, {20, 381}},
        {Dir::right, topRight, {1021, 20}},  // outside the container: no pane
        {Dir::left, rightColumn, {481, 20}}, // 20 below the top: the upper-left pane
        {Dir::left, bottomRight, {481, 781}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Steps::probePoint(c.direction, c.pane, container), c.probe)
            << int(c.direction) << " from " << c.pane.x() << "," << c.pane.y();
}

TEST(VKLWindowKeySteps, LayoutsWithRoomForTheEntries)
{
    // With 3 against 1 the answer is layout_2, which has three panes; 5 against 2 gets layout_0
    // although it has just four. Equal numbers or a false flag give no layout.
    EXPECT_EQ(Steps::layoutForEntries(3, 1, true), Id::layout_2);
    EXPECT_EQ(Steps::layoutForEntries(2, 1, true), Id::layout_1);
    EXPECT_EQ(Steps::layoutForEntries(5, 2, true), Id::layout_0);
    EXPECT_EQ(Steps::layoutForEntries(1, 0, true), Id::layout_0);
    EXPECT_EQ(Steps::layoutForEntries(3, 1, false), std::nullopt);
    EXPECT_EQ(Steps::layoutForEntries(2, 2, true), std::nullopt);
}

TEST(VKLWindowMenuValidation, TitlesAndUndoRedo)
{
    namespace V = VKLWindowMenuValidation;
    EXPECT_EQ(V::tabBarTitle(true), "Hide Tab Bar");
    EXPECT_EQ(V::fullScreenTitle(true), "Exit Full Screen");
    EXPECT_EQ(V::fullScreenTitle(false), "Enter Full Screen");
    EXPECT_EQ(V::statusBarTitle(true), "Hide Status Bar");
    // Only the difference between the two sidebar titles is checked here, not their wording.
    EXPECT_NE(V::sidebarTitle(true), V::sidebarTitle(false));
    // groups, index: undo, redo
    const struct {
        // The index points at the last group that can be undone, -1 when there is none. Undo needs
        // an index of at least 0, redo needs index + 1 below the number of groups: with 3 groups
        // and index 1 both are possible, with 1 group and -1 only redo.
        int groups, index;
        bool undo, redo;
    } cases[] = {
        {0, -1, false, false}, {1, 0, true, false}, {1, -1, false, true}, {3, 1, true, true}};
    for (const auto& c : cases) {
        EXPECT_EQ(V::undoEnabled(c.groups, c.index), c.undo) << c.groups << c.index;
        EXPECT_EQ(V::redoEnabled(c.groups, c.index), c.redo) << c.groups << c.index;
    }
}

} // namespace
