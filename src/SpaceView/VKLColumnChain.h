#pragma once

#include "Model/VKLFileEntry.h"

#include <QStringList>
#include <optional>
#include <vector>

// The rules by which the column browser turns its root and selection into columns, without a
// widget: which folders get a column, what each column selects, what the last column previews,
// which folder the path bar and new items go by, where Escape climbs to, what is selected
// after a move to the Trash, and how wide the strip of columns is. Main thread, as the entry
// tree it reads.
class VKLColumnChain {
public:
    // A column and its state as the browser sees it: the folder it lists and its selected
    // entries in row order.
    struct Column {
        VKLFileEntryPtr folder;
        std::vector<VKLFileEntryPtr> selected;
    };

    // The folders that get a column, from the root rightwards, and the file the preview shows.
    struct Layout {
        std::vector<VKLFileEntryPtr> folders;
        VKLFileEntryPtr preview;
        // The folders followed by the preview entry when there is one.
        std::vector<VKLFileEntryPtr> fullList() const;
    };

    static constexpr double minColumnWidth = 166;
    static constexpr double minPreviewWidth = 360;

    // The selection keeps only entries of one folder: a list whose entries do not all share the
    // first entry's parent path becomes empty (never the matching part).
    static std::vector<VKLFileEntryPtr> commonParent(const std::vector<VKLFileEntryPtr>& entries);

    // Walks up from the selection to the root.
    static Layout layout(const VKLFileEntryPtr& root,
                         const std::vector<VKLFileEntryPtr>& selection);
    // What column `index` of the layout selects: the whole selection when the column lists it,
    // else the entry open to its right, else nothing.
    static std::vector<VKLFileEntryPtr>
    columnSelection(const Layout& layout, const std::vector<VKLFileEntryPtr>& selection,
                    std::size_t index);

    // The only selected entry when it cannot be opened as a column.
    static VKLFileEntryPtr previewEntry(const std::vector<VKLFileEntryPtr>& selection);
    // The folder new items go into when the view type changes.
    static VKLFileEntryPtr currentFolder(const VKLFileEntryPtr& root,
                                         const std::vector<VKLFileEntryPtr>& selection);
    // The folder the path bar shows: the deepest column with a selected row goes by its single
    // selected folder, else by its own folder.
    static VKLFileEntryPtr displayedFolder(const VKLFileEntryPtr& root,
                                           const std::vector<Column>& columns);
    // The one path the pane saves for the view.
    static std::optional<QStringList>
    restorablePaths(const std::vector<VKLFileEntryPtr>& selection);

    // Escape: the selection climbs to its folder, and empties once that folder is the root.
    static std::vector<VKLFileEntryPtr> climb(const VKLFileEntryPtr& root,
                                              const std::vector<VKLFileEntryPtr>& selection);
    // A column lost all its selected rows: the selection moves up to the folder it lists, or
    // empties for the root's column.
    static std::vector<VKLFileEntryPtr> afterColumnCleared(const VKLFileEntryPtr& root,
                                                           const VKLFileEntryPtr& columnFolder);
    // Takes a path out of the selection: a single selected entry gives way to its folder.
    static std::vector<VKLFileEntryPtr> deselect(const std::vector<VKLFileEntryPtr>& selection,
                                                 const QString& path);
    // After trashing the selected rows of a column: the row below the last selected one, else
    // the column's folder. None without a folder.
    static std::optional<std::vector<VKLFileEntryPtr>>
    trashReselection(const VKLFileEntryPtr& folder, const std::vector<int>& selectedRows);

    // The strip's width: the columns, then a preview filling the visible rest but never
    // narrower than its minimum.
    static double stripWidth(double viewWidth, const std::vector<double>& columnWidths);
    static double previewWidth(double viewWidth, const std::vector<double>& columnWidths);
    // A column sized to its widest row, never below the minimum.
    static double fittedColumnWidth(const std::vector<double>& rowWidths);
};
