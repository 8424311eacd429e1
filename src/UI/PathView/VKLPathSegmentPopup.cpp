#include "VKLPathSegmentPopup.h"

#include "PathView/VKLPathPopupGeometry.h"
#include "PathView/VKLPathSegmentPopModel.h"
#include "VKLPathSegmentPopTableView.h"
#include "VKLPathSegmentPopTableViewCell.h"

#include <QFontMetrics>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

VKLPathSegmentPopup::VKLPathSegmentPopup(QWidget* window)
    : QWidget(window, Qt::Tool | Qt::FramelessWindowHint)
    , m_model(new VKLPathSegmentPopModel(this))
    , m_table(new VKLPathSegmentPopTableView(this))
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    m_table->setModel(m_model);
    m_table->setItemDelegate(new VKLPathSegmentPopTableViewCell(m_table));
    auto* layout = new QVBoxLayout(this);
    const int margin = VKLPathPopupGeometry::verticalPadding / 2;
    layout->setContentsMargins(0, margin, 0, margin);
    layout->addWidget(m_table);
}

void VKLPathSegmentPopup::setItems(std::vector<VKLPathSegment> items,
                                   std::optional<QString> currentName)
{
    const bool uniform = std::none_of(items.begin(), items.end(),
                                      [](const VKLPathSegment& s) { return s.isSeparator(); });
    // Folder lists are all of one height, which spares the list measuring each row.
    m_table->setUniformItemSizes(uniform);
    m_model->setItems(std::move(items), std::move(currentName));
}

namespace {

// Shaping every name of a big folder would hold the main thread up for long; the sum of the
// characters' advances (kept per character) is close to a name's width, so it ranks the names
// and only the widest few by that rank are measured exactly.
constexpr size_t exactlyMeasured = 32;

std::vector<size_t> widestByEstimate(const std::vector<VKLPathSegment>& items,
                                     const QFontMetrics& metrics)
{
    std::array<int, 256> latin;
    latin.fill(-1);
    const auto advance = [&](QChar c) {
        if (c.unicode() >= latin.size())
            return metrics.horizontalAdvance(c);
        int& cached = latin[c.unicode()];
        if (cached < 0)
            cached = metrics.horizontalAdvance(c);
        return cached;
    };
    // The widest few so far, the narrowest of them on top: no list as long as the folder.
    using Ranked = std::pair<int, size_t>;
    const auto wider = [](const Ranked& a, const Ranked& b) { return a.first > b.first; };
    std::vector<Ranked> widest;
    widest.reserve(exactlyMeasured + 1);
    for (size_t row = 0; row < items.size(); ++row) {
        int width = 0;
        for (const QChar c : items[row].name)
            width += advance(c);
        if (widest.size() == exactlyMeasured && width <= widest.front().first)
            continue;
        widest.emplace_back(width, row);
        std::push_heap(widest.begin(), widest.end(), wider);
        if (widest.size() > exactlyMeasured) {
            std::pop_heap(widest.begin(), widest.end(), wider);
            widest.pop_back();
        }
    }
    std::vector<size_t> rows;
    for (const Ranked& ranked : widest)
        rows.push_back(ranked.second);
    return rows;
}

} // namespace

int VKLPathSegmentPopup::contentWidth() const
{
    const auto& items = m_model->items();
    if (items.empty())
        return 0;
    const QFontMetrics regular(VKLPathSegmentPopTableViewCell::nameFont(false));
    // Every row but the bold one measures in the regular font; the cell adds the rest.
    int widest = -1;
    int widestRow = 0;
    for (const size_t row : widestByEstimate(items, regular)) {
        const int width = regular.horizontalAdvance(items[row].name);
        if (width > widest) {
            widest = width;
            widestRow = int(row);
        }
    }
    auto* cell = m_table->itemDelegate();
    const QStyleOptionViewItem option;
    int result = cell->sizeHint(option, m_model->index(widestRow)).width();
    const std::optional<QString>& current = m_model->currentName();
    for (size_t row = 0; row < items.size(); ++row) {
        const VKLPathSegment& item = items[row];
        const bool special = item.favorite || item.isStartPath ||
                             (current && !item.name.isEmpty() && *current == item.name);
        if (special)
            result = std::max(result, cell->sizeHint(option, m_model->index(int(row))).width());
    }
    return result + 2 * m_table->frameWidth();
}

std::vector<bool> VKLPathSegmentPopup::rowSeparators() const
{
    std::vector<bool> separators;
    separators.reserve(m_model->items().size());
    for (const VKLPathSegment& item : m_model->items())
        separators.push_back(item.isSeparator());
    return separators;
}
