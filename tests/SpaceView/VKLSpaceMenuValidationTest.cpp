/*
 * Checks the rules that decide which menu commands of a pane are enabled, which view command
 * carries the check mark, and which folder a Go command names. The rules are plain functions of a
 * VKLSpaceMenuState or a command, so the tests fill in a state by hand and need no pane. A table
 * covers root, selection and settings together; history, view type and Go folders have tests of
 * their own.
 */
#include "SpaceView/VKLSpaceMenuValidation.h"

#include "Platform/Runtime/StandardLocations.h"
#include "Support/TarnixTest.h"

#include <array>

namespace {

using C = VKLSpacePaneCommand;
using VKLSpaceMenuValidation::validate;

// The states the rules tell apart: a tag folder with a file selected, a folder with nothing,
// one or two entries selected, a folder with only folders selected.
VKLSpaceMenuState tagWithFile()
{
    VKLSpaceMenuState s;
    s.selectionCount = 1;
    s.selectionHasFile = true;
    // Both programs are set but rootAvailable is not, so a command that stays disabled in this
    // state is held back by the missing root and not by the settings.
    s.terminalSet = s.editorSet = true;
    return s;
}
VKLSpaceMenuState folder(int selected, bool hasFile)
{
    VKLSpaceMenuState s;
    s.rootAvailable = true;
    s.selectionCount = selected;
    s.selectionHasFile = hasFile;
    // editorSet stays unset, which is why fileOpenInEditor is disabled in all four folder states
    // of the table although they have a root.
    s.terminalSet = true;
    return s;
}

TEST(VKLSpaceMenuValidationTest, EnablesByRootSelectionAndSettings)
{
    struct Row {
        C command;
        // tag folder + file, nothing selected, one file, two files, one folder only
        std::array<bool, 5> enabled;
    };
    // The order must match the columns of Row::enabled, since state i is compared with enabled[i];
    // a new state needs a new value in every row.
    const std::vector<VKLSpaceMenuState> states{tagWithFile(), folder(0, false), folder(1, true),
                                                folder(2, true), folder(1, false)};
    // Some rows differ in telling ways: printDocument follows selectionHasFile and works without a
    // root, while fileRename wants a root and exactly one selected entry, so two files disable it.
    for (const Row& row :
         std::vector<Row>{{C::fileNew, {false, true, true, true, true}},
                          {C::fileGetInfo, {false, true, true, true, true}},
                          {C::fileOpen, {false, false, true, true, true}},
                          {C::fileMoveToTrash, {false, false, true, true, true}},
                          {C::printDocument, {true, false, true, true, false}},
                          {C::fileRename, {false, false, true, false, true}},
                          {C::fileOpenInTerminal, {false, true, true, true, true}},
                          {C::fileOpenInEditor, {false, false, false, false, false}},
                          {C::viewRefresh, {true, true, true, true, true}},
                          {C::gotoLocation, {true, true, true, true, true}},
                          {C::goiCloudDrive, {false, false, false, false, false}}})
        for (size_t i = 0; i < states.size(); ++i)
            EXPECT_EQ(validate(row.command, states[i]).enabled, row.enabled[i])
                << int(row.command) << " in state " << i;
}

TEST(VKLSpaceMenuValidationTest, HistoryAndEnclosingFolder)
{
    // A fresh state has no history and no enclosing folder, so all three commands start out
    // disabled.
    VKLSpaceMenuState s;
    EXPECT_FALSE(validate(C::goBack, s).enabled);
    EXPECT_FALSE(validate(C::goForward, s).enabled);
    EXPECT_FALSE(validate(C::goUpfolder, s).enabled);
    s.canGoBack = s.canGoUp = true;
    EXPECT_TRUE(validate(C::goBack, s).enabled);
    EXPECT_TRUE(validate(C::goUpfolder, s).enabled);
}

TEST(VKLSpaceMenuValidationTest, CheckMarkOnExactlyTheCurrentViewType)
{
    for (VKLSpaceViewType type : {VKLSpaceViewType::none, VKLSpaceViewType::icons,
                                  VKLSpaceViewType::list, VKLSpaceViewType::columns}) {
        VKLSpaceMenuState s;
        s.viewType = type;
        int checks = 0;
        for (C command : {C::viewAsIcons, C::viewAsList, C::viewAsColumns}) {
            const VKLSpaceMenuItemState item = validate(command, s);
            EXPECT_TRUE(item.enabled);
            // checked is an optional, and it must be present for all three view commands even when
            // its value is false; it is tested before it is read below.
            ASSERT_TRUE(item.checked);
            checks += *item.checked;
            EXPECT_EQ(*item.checked, VKLSpaceMenuValidation::viewTypeOf(command) == type);
        }
        // With the type none no command matches, so the sum is 0; otherwise exactly one of the
        // three adds 1.
        EXPECT_EQ(checks, type == VKLSpaceViewType::none ? 0 : 1);
    }
}

class VKLSpaceGoFolderTest : public tarnix::test::TarnixTest {};

TEST_F(VKLSpaceGoFolderTest, GoCommandsNameFoldersOfTheRealHome)
{
    const QString realHome = platform::realHomeDirectory();
    EXPECT_EQ(VKLSpaceMenuValidation::goFolder(C::goHome), realHome);
    EXPECT_EQ(VKLSpaceMenuValidation::goFolder(C::goDownloads), realHome + "/Downloads");
    // nullopt is the answer both for goUtilities and for a command that goes nowhere, such as
    // fileOpen, so callers must handle a missing folder.
    EXPECT_EQ(VKLSpaceMenuValidation::goFolder(C::goUtilities), std::nullopt);
    EXPECT_EQ(VKLSpaceMenuValidation::goFolder(C::fileOpen), std::nullopt);
}

} // namespace
