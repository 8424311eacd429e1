/*
 * Filters through the view's own row hiding and leaves the model alone, so row numbers are the
 * same with and without a filter. New text and changes in the model lead to applyRows(), which
 * compares the wanted state of each row with its present one and then updates layout, selection
 * and listeners once for the whole pass. dropHidden() covers the other direction: selections made
 * later that reach over hidden rows.
 */
#include "VKLRowNameFilter.h"

#include "SpaceView/VKLNameFilter.h"

#include <QListView>
#include <QTreeView>

VKLRowNameFilter::VKLRowNameFilter(QAbstractItemView& view)
    : QObject(&view)
    , m_view(view)
{
    // Signals are taken from the model and selection model the view has at this moment, so both
    // must be set on the view before this object is made.
    QAbstractItemModel* model = view.model();
    if (!model)
        return;
    connect(model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex& parent, int first, int last) {
                // Rows arriving inside an expanded subfolder are not judged; the filter covers the
                // root's direct children.
                if (parent == m_view.rootIndex())
                    applyRows(first, last);
            });
    connect(model, &QAbstractItemModel::modelReset, this, &VKLRowNameFilter::applyAll);
    connect(model, &QAbstractItemModel::layoutChanged, this, &VKLRowNameFilter::applyAll);
    connect(model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& from, const QModelIndex& to, const QList<int>& roles) {
                // In Qt an empty role list means that anything may have changed, the name
                // included.
                if (from.parent() == m_view.rootIndex() &&
                    (roles.isEmpty() || roles.contains(Qt::DisplayRole)))
                    applyRows(from.row(), to.row());
            });
    if (QItemSelectionModel* selection = view.selectionModel())
        connect(selection, &QItemSelectionModel::selectionChanged, this,
                [this](const QItemSelection& selected) { dropHidden(selected); });
}

void VKLRowNameFilter::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    applyAll();
}

qsizetype VKLRowNameFilter::hiddenCount() const
{
    // Without text the count is zero at once, and rows hidden by other code are not counted as the
    // filter's.
    if (m_text.isEmpty() || !m_view.model())
        return 0;
    qsizetype count = 0;
    const int rows = m_view.model()->rowCount(m_view.rootIndex());
    for (int row = 0; row < rows; ++row)
        count += isHidden(row) ? 1 : 0;
    return count;
}

void VKLRowNameFilter::applyAll()
{
    // An empty folder gives the range 0 to -1, which applyRows() turns away.
    if (const QAbstractItemModel* model = m_view.model())
        applyRows(0, model->rowCount(m_view.rootIndex()) - 1);
}

void VKLRowNameFilter::applyRows(int first, int last)
{
    const QAbstractItemModel* model = m_view.model();
    if (!model || last < first)
        return;
    bool changed = false;
    QItemSelection leaving;
    const QModelIndex root = m_view.rootIndex();
    for (int row = first; row <= last; ++row) {
        const QModelIndex index = model->index(row, 0, root);
        const bool hide = !VKLNameFilter::matches(index.data().toString(), m_text);
        // Rows already in the right state are skipped, so a pass that changes nothing causes no
        // layout and no signal.
        if (hide == isHidden(row))
            continue;
        setHidden(row, hide);
        changed = true;
        // Only collected here: deselecting at once would run the selection's listeners in the
        // middle of the pass, with some rows not yet judged.
        if (hide && m_view.selectionModel() && m_view.selectionModel()->isSelected(index))
            leaving.select(index, index);
    }
    // The rows are placed anew at once, not when the view next paints: a key pressed before that
    // (Home, Shift+End) or a selection ordered by where its rows are would meet the old places.
    if (changed)
        m_view.doItemsLayout();
    // The selection holds column 0 alone; the Rows flag widens it to all columns.
    if (!leaving.isEmpty())
        m_view.selectionModel()->select(leaving,
                                        QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    if (changed)
        Q_EMIT shownChanged();
}

bool VKLRowNameFilter::isHidden(int row) const
{
    // A tree hides rows per parent, a list by number alone. For another kind of view nothing
    // counts as hidden and setHidden() does nothing.
    if (const auto* tree = qobject_cast<const QTreeView*>(&m_view))
        return tree->isRowHidden(row, m_view.rootIndex());
    if (const auto* list = qobject_cast<const QListView*>(&m_view))
        return list->isRowHidden(row);
    return false;
}

void VKLRowNameFilter::setHidden(int row, bool hidden)
{
    if (auto* tree = qobject_cast<QTreeView*>(&m_view))
        tree->setRowHidden(row, m_view.rootIndex(), hidden);
    else if (auto* list = qobject_cast<QListView*>(&m_view))
        list->setRowHidden(row, hidden);
}

// Runs after every selection change: what a Select All or a range took among the hidden rows
// is given back at once.
void VKLRowNameFilter::dropHidden(const QItemSelection& selected)
{
    if (m_text.isEmpty())
        return;
    QItemSelection hidden;
    const QModelIndex root = m_view.rootIndex();
    for (const QItemSelectionRange& range : selected) {
        if (range.parent() != root)
            continue;
        for (int row = range.top(); row <= range.bottom(); ++row) {
            if (isHidden(row))
                hidden.select(range.model()->index(row, 0, root),
                              range.model()->index(row, 0, root));
        }
    }
    // This emits selectionChanged again and so re-enters this method, but a pure deselection
    // brings no newly selected ranges, and the nested call ends there.
    if (!hidden.isEmpty())
        m_view.selectionModel()->select(hidden,
                                        QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
}
