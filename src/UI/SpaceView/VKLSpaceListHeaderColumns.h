#pragma once

#include "Vocabulary/VKLMenuDescription.h"

class QHeaderView;
class QMenu;
class QWidget;
class VKLSpaceListView;

// The list's column header at work: which data columns it shows, in which order and width
// (the list's own choice, else the default), the menu that chooses them, and the name column
// that takes whatever width the data columns leave. What the user does in the header (a
// column moved or resized) becomes the list's own choice. Main thread only.
class VKLSpaceListHeaderColumns {
public:
    VKLSpaceListHeaderColumns(VKLSpaceListView& view, QHeaderView& header);

    // Builds the header from the list's columns, the default when it has none of its own.
    void setup();
    // The column choice as menu data: a check item per data column, and while the list has
    // its own choice, restoring and saving the default.
    VKLMenuDescription menu();
    QMenu* buildMenu(QWidget* parent);
    void toggle(int tag);
    void saveAsDefault();
    void restoreDefault();
    // The name column takes the stretch and the data columns give way.
    void fitNameColumn();
    // The list's stored widths onto the header.
    void applyWidths();
    void sectionMoved();
    void sectionResized(int section, int newSize);

private:
    VKLSpaceListView& m_view;
    QHeaderView& m_header;
    // Set while the header is changed from here, so its signals are not taken for the user's.
    bool m_applying = false;
};
