/*
 * Adapts the list model to a flat grid of icons: one column, no children below the root and one
 * extra role for the brief info line. It also holds the table of zoom levels that sizes the items.
 */
#include "VKLSpaceIconsModel.h"

#include "Services/VKLEntryPresentation.h"

#include <algorithm>
#include <map>

int VKLSpaceIconsModel::clampedLevel(int level)
{
    return std::clamp(level, minLevel, maxLevel);
}

const VKLSpaceIconsModel::Level& VKLSpaceIconsModel::level(int level)
{
    // Needs an entry for every level from minLevel to maxLevel, because at() throws on a missing
    // key. The corner radius is a sixteenth of the icon's edge: 96 gives 6.
    static const std::map<int, Level> levels{
        {-2, {{112, 70}, 16, 1}},   {-1, {{112, 88}, 32, 2}},  {0, {{112, 124}, 64, 4}},
        {1, {{116, 160}, 96, 6}},   {2, {{152, 195}, 128, 8}}, {3, {{288, 340}, 256, 16}},
        {4, {{576, 625}, 512, 32}},
    };
    return levels.at(clampedLevel(level));
}

VKLSpaceIconsModel::VKLSpaceIconsModel(QObject* parent)
    : VKLSpaceListModel(parent)
{}

int VKLSpaceIconsModel::columnCount(const QModelIndex&) const
{
    return 1;
}

bool VKLSpaceIconsModel::hasChildren(const QModelIndex& parent) const
{
    return !parent.isValid() && rowCount(parent) > 0;
}

bool VKLSpaceIconsModel::canFetchMore(const QModelIndex&) const
{
    return false;
}

QVariant VKLSpaceIconsModel::data(const QModelIndex& index, int role) const
{
    if (role != BriefInfoRole)
        return VKLSpaceListModel::data(index, role);
    const VKLFileEntryPtr entry = entryAt(index);
    if (!entry || !m_briefInfo)
        return QString();
    return VKLEntryPresentation::infoText(*entry).value_or(QString());
}
