#pragma once

#include <QHeaderView>

// The list's column header. Qt measures each section's title in the bold face of the header's
// font, for headers that show a selected column in bold; a list selects rows, never columns, so
// its titles are never bold. Measured in the font they are painted in, the first window asks
// fontconfig for no bold face of that size, which nothing else it paints uses.
class VKLSpaceListHeaderView : public QHeaderView {
    Q_OBJECT

public:
    explicit VKLSpaceListHeaderView(QWidget* parent = nullptr);

protected:
    QSize sectionSizeFromContents(int logicalIndex) const override;
};
