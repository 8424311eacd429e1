/*
 * Holds the table of the list view's columns, picks those to show, fits their widths and builds
 * the menu that switches them. A pane's own list, when it has one, stands in for the default list
 * in the settings; both hold raw column values. menu() and toggled() belong together: the first
 * hands out tags, the second turns a tag back into a column and returns the changed list without
 * storing it. Only saveAsDefault() writes the setting.
 */
#include "VKLSpaceListColumns.h"

#include "Core/VKLConf.h"
#include "Core/VKLSettingsChanges.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>

using Id = VKLSpaceViewColumnId;

const std::vector<VKLSpaceListColumns::Column>& VKLSpaceListColumns::columns()
{
    static const std::vector<Column> all{
        {Id::modified, 124, false},  {Id::size, 80, false},     {Id::kind, 124, true},
        {Id::added, 124, false},     {Id::created, 124, false}, {Id::tags, 160, true},
        {Id::dimensions, 80, false}, {Id::duration, 80, false},
        // The Trash's own; the menu never offers them.
        {Id::originalLocation, 300, true}, {Id::dateDeleted, 124, false},
    };
    return all;
}

const std::vector<Id>& VKLSpaceListColumns::trashColumns()
{
    static const std::vector<Id> shown{Id::originalLocation, Id::dateDeleted, Id::size, Id::kind};
    return shown;
}

const std::vector<Id>& VKLSpaceListColumns::extraColumns()
{
    // The tags in menu() are positions in this list, so toggled() must read the same order.
    static const std::vector<Id> menuOrder{Id::kind,    Id::size, Id::modified,   Id::added,
                                           Id::created, Id::tags, Id::dimensions, Id::duration};
    return menuOrder;
}

std::optional<VKLSpaceListColumns::Column> VKLSpaceListColumns::column(Id id)
{
    const auto& all = columns();
    const auto found =
        std::find_if(all.begin(), all.end(), [id](const Column& c) { return c.id == id; });
    if (found == all.end())
        return std::nullopt;
    return *found;
}

// A path shows its first folders, which say where an item came from: it wants room as a name
// does.
double VKLSpaceListColumns::leastWidth(Id id, double viewWidth)
{
    if (id != Id::originalLocation)
        return minimumDataWidth;
    // A view 500 wide gives 150, raised to minimumDataWidth if that is larger; one 800 wide would
    // give 240 and is held at 180.
    return std::clamp(std::floor(viewWidth * 0.3), minimumDataWidth, 180.0);
}

QString VKLSpaceListColumns::title(Id id)
{
    return QCoreApplication::translate("VKLSpaceViewColumnId", rawValue(id).toUtf8().constData());
}

QStringList VKLSpaceListColumns::currentList(const std::optional<QStringList>& own)
{
    // An own list that is empty still counts as the pane's own and does not fall back to the
    // default.
    return own ? *own : VKLConf::spaceviewColumns().value();
}

std::vector<Id> VKLSpaceListColumns::shownColumns(const std::optional<QStringList>& own)
{
    std::vector<Id> shown;
    for (const QString& raw : currentList(own)) {
        const std::optional<Id> id = spaceViewColumnIdFromRawValue(raw);
        // Stored lists may hold values that name no column, or repeat one; these are skipped, and
        // the first occurrence sets the place.
        if (!id || !column(*id) || std::find(shown.begin(), shown.end(), *id) != shown.end())
            continue;
        shown.push_back(*id);
    }
    return shown;
}

// Shrinks the data columns in proportion to their room above the least width until the name has
// half the view. Example: view 600, wanted 124, 80 and 124, least 60 each, and a minimum name
// width of at most 300. Available is 588, the name would get 260, so 40 is missing from a slack of
// 148. The columns become 106, 74 and 106, and the name gets 302, the extra 2 coming from rounding
// down.
VKLSpaceListColumns::Widths VKLSpaceListColumns::fittedWidths(double viewWidth,
                                                              const std::vector<double>& wantedData,
                                                              const std::vector<double>& leastData)
{
    // The room left beside the columns for the view's frame and the row's margin.
    constexpr double margin = 12;
    const double available = viewWidth - margin;
    const auto least = [&](size_t i) {
        return i < leastData.size() ? leastData[i] : minimumDataWidth;
    };
    Widths widths{0, wantedData};
    double dataTotal = 0;
    double slack = 0;
    for (size_t i = 0; i < wantedData.size(); ++i) {
        dataTotal += wantedData[i];
        // A column wanted narrower than its least width adds no slack, and the loop below leaves
        // it as it is.
        slack += std::max(0.0, wantedData[i] - least(i));
    }
    const double half = std::max(minimumNameWidth, viewWidth / 2);
    const double missing = half - (available - dataTotal);
    if (missing > 0 && slack > 0) {
        // Capped at 1 so that columns stop at their least width when the slack cannot cover what
        // is missing.
        const double share = std::min(1.0, missing / slack);
        dataTotal = 0;
        for (size_t i = 0; i < widths.data.size(); ++i) {
            double& width = widths.data[i];
            if (width > least(i))
                width = std::floor(width - (width - least(i)) * share);
            dataTotal += width;
        }
    }
    // The minimum name width wins over fitting, so in a narrow view the widths together can exceed
    // the room available.
    widths.name = std::max(minimumNameWidth, available - dataTotal);
    return widths;
}

std::vector<VKLSpaceListColumns::MenuItem>
VKLSpaceListColumns::menu(const std::optional<QStringList>& own)
{
    const QStringList list = currentList(own);
    std::vector<MenuItem> items;
    const auto& extra = extraColumns();
    for (size_t i = 0; i < extra.size(); ++i)
        items.push_back(
            {MenuItem::Kind::column, title(extra[i]), list.contains(rawValue(extra[i])), int(i)});
    // Restoring and saving mean something only while the pane has its own list.
    if (own) {
        // Entries that are not columns carry the tag -1, which toggled() answers with nothing.
        items.push_back({MenuItem::Kind::separator, {}, false, -1});
        items.push_back({MenuItem::Kind::restoreDefault,
                         QCoreApplication::translate("VKLSpaceListView", "Restore from Default"),
                         false, -1});
        items.push_back({MenuItem::Kind::saveAsDefault,
                         QCoreApplication::translate("VKLSpaceListView", "Save as Default"), false,
                         -1});
    }
    return items;
}

std::optional<QStringList> VKLSpaceListColumns::toggled(const std::optional<QStringList>& own,
                                                        int tag)
{
    const auto& extra = extraColumns();
    if (tag < 0 || size_t(tag) >= extra.size())
        return std::nullopt;
    // Without an own list this starts from a copy of the default, so the result is a full list the
    // pane can take as its own. A column switched on goes to the end.
    QStringList list = currentList(own);
    const QString raw = rawValue(extra[size_t(tag)]);
    const qsizetype at = list.indexOf(raw);
    if (at >= 0)
        list.removeAt(at);
    else
        list.append(raw);
    return list;
}

void VKLSpaceListColumns::saveAsDefault(const QStringList& list)
{
    // Set before the signal, so that a listener reading the setting finds the new list.
    VKLConf::spaceviewColumns().set(list);
    Q_EMIT VKLSettingsChanges::shared().spaceviewColumnsChanged();
}
