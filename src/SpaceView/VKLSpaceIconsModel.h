#pragma once

#include "SpaceView/VKLSpaceListModel.h"

#include <QSizeF>

// The items of a pane's icons view: the root's children, one row each, in their stored order,
// in one column. It keeps the list model's row copy and change handling (ranged changes, one
// layout change per re-sort, costly data only for painted items) and shows no level below the
// root: nothing expands.
class VKLSpaceIconsModel : public VKLSpaceListModel {
    Q_OBJECT
public:
    enum IconsRole {
        BriefInfoRole = TagColorsRole + 1, // the line under the name, while the setting is on
    };

    // The zoom levels: the size of an item, the edge of its icon, the corner radius of the
    // icon's backdrop.
    struct Level {
        QSizeF itemSize;
        double iconSize;
        double cornerRadius;
    };
    static constexpr int minLevel = -2;
    static constexpr int maxLevel = 4;
    static int clampedLevel(int level);
    static const Level& level(int level);

    explicit VKLSpaceIconsModel(QObject* parent = nullptr);

    void setShowsBriefInfo(bool shows) { m_briefInfo = shows; }

    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    bool m_briefInfo = false;
};
