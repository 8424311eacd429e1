#pragma once

#include "Model/VKLSpaceViewColumnId.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// Which data columns a pane's list shows and how the columns menu of its header reads. A pane
// either has its own list of column ids (stored values) or follows the default list of the
// settings; the name column is always shown first and never listed. Logic only: the list view
// applies the answers to its header.
class VKLSpaceListColumns {
public:
    struct Column {
        VKLSpaceViewColumnId id;
        double width;
        bool ascendingFirst;
    };
    struct MenuItem {
        enum class Kind { column, separator, restoreDefault, saveAsDefault };
        Kind kind = Kind::column;
        QString title;
        bool checked = false;
        int tag = -1; // the column's position in extraColumns()
    };

    static constexpr double minimumNameWidth = 124;
    static constexpr double minimumDataWidth = 56;

    VKLSpaceListColumns() = delete;

    // The data columns with their first widths and first sort directions.
    static const std::vector<Column>& columns();
    // The data columns a Trash shows, whatever the pane's own list.
    static const std::vector<VKLSpaceViewColumnId>& trashColumns();
    // The data columns the menu offers, in menu order.
    static const std::vector<VKLSpaceViewColumnId>& extraColumns();
    static std::optional<Column> column(VKLSpaceViewColumnId id);
    // The narrowest a column is made to fit a view of that width: a Trash's "Original Location"
    // keeps room for a path's first folders (less in a narrow pane, where the name needs its
    // own), the others shrink to the common minimum.
    static double leastWidth(VKLSpaceViewColumnId id, double viewWidth);
    // The title of a column: its stored value, translated.
    static QString title(VKLSpaceViewColumnId id);

    // The pane's own list, else the default list of the settings.
    static QStringList currentList(const std::optional<QStringList>& own);
    // The data columns to show, in order: ids that name no data column ("Name", "Date Last
    // Opened", unknown text) and repeated ones are skipped.
    static std::vector<VKLSpaceViewColumnId> shownColumns(const std::optional<QStringList>& own);
    struct Widths {
        double name = 0;
        std::vector<double> data;
    };
    // The widths to show in a view of that width, the data columns wanting the given ones. The
    // name column takes the stretch: it gets what the data columns leave, and to keep at least
    // half the view the data columns give way first, each in proportion to what it has above
    // its minimum (`leastData`, one for each, else minimumDataWidth); a column wanted narrower
    // than its minimum keeps its width. Only when they are all at their minimum does the name
    // column go below half, never below its own minimum (the view then scrolls).
    static Widths fittedWidths(double viewWidth, const std::vector<double>& wantedData,
                               const std::vector<double>& leastData = {});

    static std::vector<MenuItem> menu(const std::optional<QStringList>& own);
    // The pane's list after a click on the column item with that tag; none for a tag that
    // names no column.
    static std::optional<QStringList> toggled(const std::optional<QStringList>& own, int tag);
    // Writes the list as the default and tells every list view.
    static void saveAsDefault(const QStringList& list);
};
