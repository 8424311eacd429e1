#pragma once

#include "Model/VKLFileEntry.h"
#include "Vocabulary/VKLActionType.h"

#include <optional>
#include <vector>

class VKLSpaceCommands;
class VKLSpaceContent;

// Runs a user action on a content view: the pane (and through it the window) is offered the
// action first; otherwise the entries are chosen (those given, else the selection, else the
// shown folder) and the view's command for the action runs. Main thread only.
class VKLSpaceActionDispatcher {
public:
    using Entries = std::vector<VKLFileEntryPtr>;

    VKLSpaceActionDispatcher(VKLSpaceContent& content, VKLSpaceCommands& commands);

    // True when the action was handled, here or by the pane; an action without a command of
    // the view answers false and changes nothing.
    bool performAction(VKLActionType action, const std::optional<Entries>& entries = std::nullopt);

    // The entries a command works on when the caller gave none.
    Entries defaultEntries() const;
    // The folder new items and pasted ones go to: the entry the context menu was opened on,
    // else the view's paste target; none without either.
    VKLFileEntryPtr commandTarget() const;

private:
    bool runCommand(VKLActionType action, const Entries& entries);
    bool runEntryCommand(VKLActionType action, const Entries& entries);
    bool runTargetCommand(VKLActionType action);
    void toggleBookmarks(const Entries& entries);
    void copyTexts(const Entries& entries, bool names);
    void showInfo();
    void makeAliases(const Entries& entries);
    void rename(const Entries& entries);
    void toggleStartPath(const Entries& entries);
    void sort(VKLActionType action);

    VKLSpaceContent& m_content;
    VKLSpaceCommands& m_commands;
};

// Whether the entry may be bookmarked or be a start path: a browsable folder or a tag folder.
bool canBeBookmarkedOrStartPath(const VKLFileEntry& entry);
// The column and direction of a sort action; none for any other action.
std::optional<std::pair<VKLSpaceViewColumnId, bool>> sortOfAction(VKLActionType action);
