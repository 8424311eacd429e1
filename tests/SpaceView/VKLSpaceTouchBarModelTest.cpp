/*
 * Checks the model behind the touch bar: which items the default bar holds, which action an
 * identifier stands for, and which buttons the selection enables. The layout and action cases use
 * the model's static functions, while the selection case keeps one model object and updates it
 * step by step.
 */
#include "SpaceView/VKLSpaceTouchBarModel.h"

#include "Support/TarnixTest.h"

namespace {

using Model = VKLSpaceTouchBarModel;

// Strips the common prefix so the expected lists stay short; an identifier without it passes
// through unchanged.
QStringList names(const QStringList& identifiers)
{
    QStringList list;
    for (const QString& identifier : identifiers)
        list << QString(identifier).remove("com.tessalwick.tarnix.");
    return list;
}

TEST(VKLSpaceTouchBarModelTest, DefaultBarAddsTerminalAndEditorOnlyWhenSet)
{
    EXPECT_EQ(names(Model::defaultItems(false, false)),
              QStringList({"backforward", "sidebar", "viewtypes", "share_airdrop", "flexible-space",
                           "layouts"}));
    // Both extra buttons go in front of the flexible space, not at the end of the bar.
    EXPECT_EQ(names(Model::defaultItems(true, true)),
              QStringList({"backforward", "sidebar", "viewtypes", "share_airdrop",
                           "open_in_terminal", "open_in_editor", "flexible-space", "layouts"}));
    // A fixed count, so adding or removing an allowed item means changing this number too.
    EXPECT_EQ(Model::allowedItems().size(), 20);
}

TEST(VKLSpaceTouchBarModelTest, EveryItemButTheScrubberNamesAnAction)
{
    for (const QString& identifier : Model::allowedItems() + Model::viewTypeItems()) {
        // Only identifiers with the "com." prefix are expected to have an action; others, which
        // the model does not name itself, are skipped.
        if (identifier.startsWith("com."))
            EXPECT_TRUE(Model::press(identifier).action) << identifier.toStdString();
    }
    // The expanded layouts item and an unknown name both give a press without an action instead of
    // failing.
    EXPECT_FALSE(Model::press(Model::identifier("layouts_expanded")).action);
    EXPECT_FALSE(Model::press("com.tessalwick.tarnix.nothing").action);
}

TEST(VKLSpaceTouchBarModelTest, PressTurnsIntoItsActionAndViewTypesClosePopOver)
{
    struct Case {
        const char* name;
        VKLActionType action;
        bool closes;
    };
    // Only the two view types among these close the pop-over; going back or forward and hidden
    // files leave it alone.
    for (const Case& c : {Case{"go_back", VKLActionType::GoBack, false},
                          Case{"go_forward", VKLActionType::GoForward, false},
                          Case{"as_columns_view", VKLActionType::asColumnsView, true},
                          Case{"as_list_view", VKLActionType::asListView, true},
                          Case{"hidden_files", VKLActionType::HiddenFiles, false}}) {
        const Model::Press press = Model::press(Model::identifier(c.name));
        EXPECT_EQ(press.action, c.action) << c.name;
        EXPECT_EQ(press.closesViewTypes, c.closes) << c.name;
    }
}

TEST(VKLSpaceTouchBarModelTest, SelectionButtonsFollowTheSelection)
{
    const QStringList selectionItems{"trash", "share_airdrop", "getinfo", "quicklook",
                                     "instant_slideshow"};
    struct Case {
        int count;
        bool hasFile;
        bool others;
        bool hash;
    };
    Model model;
    // No selection disables all the selection buttons. One selected item that is not a file
    // enables the general ones but not file_hash, which needs a file.
    for (const Case& c :
         {Case{0, false, false, false}, Case{1, false, true, false}, Case{1, true, true, true}}) {
        // The model is reused, so each update must replace the state left by the one before.
        model.updateSelection(c.count, c.hasFile);
        for (const QString& name : selectionItems)
            EXPECT_EQ(model.isEnabled(Model::identifier(name)), c.others)
                << name.toStdString() << c.count;
        EXPECT_EQ(model.isEnabled(Model::identifier("file_hash")), c.hash) << c.count;
        // Not tied to the selection, so it stays enabled in each case.
        EXPECT_TRUE(model.isEnabled(Model::identifier("sidebar")));
    }
}

} // namespace
