#pragma once

#include "Core/VKLSpaceViewType.h"
#include "Vocabulary/VKLActionType.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

// A pane's touch bar as data: the items it offers, the default arrangement and the state of
// each item, kept up to date by the pane. There is no touch-bar hardware to show it on, so
// nothing draws it; a press is turned into the action its identifier names.
class VKLSpaceTouchBarModel {
public:
    static const QString customizationIdentifier;
    // The spaces the user may place between items.
    static const QString flexibleSpace;
    static const QString smallSpace;
    static const QString largeSpace;

    // "com.tessalwick.tarnix." followed by the name.
    static QString identifier(const QString& name);
    // The items the user may place, in order.
    static QStringList allowedItems();
    // The default arrangement; the terminal and editor buttons only when those are set.
    static QStringList defaultItems(bool terminalSet, bool editorSet);
    // The three view-type buttons of the view-types pop-over.
    static QStringList viewTypeItems();

    // A pressed button: the action its identifier names (none for an unknown identifier or the
    // layout scrubber) and whether the view-types pop-over closes first.
    struct Press {
        std::optional<VKLActionType> action;
        bool closesViewTypes = false;
    };
    static Press press(const QString& identifier);

    // --- Item states ---------------------------------------------------------------------------
    // A button item is enabled unless the pane says otherwise.
    bool isEnabled(const QString& identifier) const;
    bool backEnabled() const { return m_back; }
    bool forwardEnabled() const { return m_forward; }
    bool hiddenFilesOn() const { return m_hiddenFiles; }
    VKLSpaceViewType viewType() const { return m_viewType; }

    // The selection-dependent buttons: trash, share, get info, Quick Look and slideshow need a
    // selection, the checksum button a selected file.
    void updateSelection(int selectionCount, bool selectionHasFile);
    void updateHistory(bool canGoBack, bool canGoForward);
    void setHiddenFilesOn(bool on) { m_hiddenFiles = on; }
    void setViewType(VKLSpaceViewType type) { m_viewType = type; }

private:
    QHash<QString, bool> m_enabled;
    bool m_back = false;
    bool m_forward = false;
    bool m_hiddenFiles = false;
    VKLSpaceViewType m_viewType = VKLSpaceViewType::none;
};
