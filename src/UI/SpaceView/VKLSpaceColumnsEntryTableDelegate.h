#pragma once

#include "Model/VKLFileEntry.h"

#include <vector>

class VKLSpaceColumnsEntryTableView;

// What a column of the column browser reports to the browser.
class VKLSpaceColumnsEntryTableDelegate {
public:
    virtual ~VKLSpaceColumnsEntryTableDelegate() = default;

    // The user finished changing the column's selection (never for the column's own changes).
    virtual void columnSelectionDidChange(VKLSpaceColumnsEntryTableView& column,
                                          const std::vector<VKLFileEntryPtr>& entries) = 0;
    virtual void columnMoveLeft(VKLSpaceColumnsEntryTableView& column) = 0;
    virtual void columnMoveRight(VKLSpaceColumnsEntryTableView& column) = 0;
    virtual void columnDidBecomeFirstResponder(VKLSpaceColumnsEntryTableView& column) = 0;
    // The selection is changing under a mouse drag: only the status bar follows until release.
    virtual void columnSelectionChanging(VKLSpaceColumnsEntryTableView& column) = 0;
};
