#include "VKLPathSegmentPopup.h"

#include "PathView/VKLPathPopupGeometry.h"
#include "PathView/VKLPathSegmentPopModel.h"
#include "VKLPathSegmentPopTableView.h"
#include "VKLPathSegmentPopTableViewCell.h"

#include <QFontMetrics>
#include <QVBoxLayout>
#include <algorithm>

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

int VKLPathSegmentPopup::contentWidth() const
{
    const auto& items = m_model->items();
    if (items.empty())
        return 0;
    const QFontMetrics regular(VKLPathSegmentPopTableViewCell::nameFont(false));
    // Every row but the bold one measures in the regular font; the cell adds the rest.
    int widest = 0;
    int widestRow = 0;
    for (size_t row = 0; row < items.size(); ++row) {
        const int width = regular.horizontalAdvance(items[row].name);
        if (width > widest) {
            widest = width;
            widestRow = int(row);
        }
    }
    auto* cell = m_table->itemDelegate();
    const QStyleOptionViewItem option;
    int result = cell->sizeHint(option, m_model->index(widestRow)).width();
    for (size_t row = 0; row < items.size(); ++row) {
        const bool special =
            items[row].favorite || items[row].isStartPath ||
            m_model->data(m_model->index(int(row)), VKLPathSegmentPopModel::CurrentRole).toBool();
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
