/*
 * Follows one file entry by looking its row up anew after each change, so no index is stored that
 * a reset could leave stale. keep() connects to the model, the scroll bars and the selection; row
 * changes then lead through scrollSoon() to a queued scrollToRow(). release() ends the following,
 * whether because the user scrolled, other rows were selected, the entry is gone or keep() was
 * called again.
 */
#include "VKLRenamedRowKeeper.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QScrollBar>
#include <algorithm>

VKLRenamedRowKeeper::VKLRenamedRowKeeper(QAbstractItemView& view,
                                         std::function<QModelIndex(const VKLFileEntry&)> rowOf)
    : QObject(&view)
    , m_view(view)
    , m_rowOf(std::move(rowOf))
{}

void VKLRenamedRowKeeper::keep(const VKLFileEntryPtr& entry)
{
    // Drops the earlier entry's connections first, so signals are not handled twice. keep() with a
    // null entry thus amounts to a release.
    release();
    QAbstractItemModel* model = m_view.model();
    if (!entry || !model)
        return;
    m_entry = entry;
    const auto changed = [this] { scrollSoon(); };
    m_connections = {
        connect(model, &QAbstractItemModel::rowsInserted, this, changed),
        connect(model, &QAbstractItemModel::rowsRemoved, this, changed),
        connect(model, &QAbstractItemModel::rowsMoved, this, changed),
        connect(model, &QAbstractItemModel::modelReset, this, changed),
        connect(model, &QAbstractItemModel::layoutChanged, this, changed),
        // Only the user triggers a scroll bar's actions (the wheel reaches them too); the
        // scrolling done here sets their values.
        connect(m_view.verticalScrollBar(), &QAbstractSlider::actionTriggered, this,
                [this] { release(); }),
        connect(m_view.horizontalScrollBar(), &QAbstractSlider::actionTriggered, this,
                [this] { release(); }),
    };
    if (QItemSelectionModel* selection = m_view.selectionModel()) {
        m_connections.push_back(
            connect(selection, &QItemSelectionModel::selectionChanged, this,
                    [this](const QItemSelection& selected) { selectionChanged(selected); }));
    }
    // Covers a rename that moves no rows, after which none of the signals above may come.
    scrollSoon();
}

void VKLRenamedRowKeeper::release()
{
    // A queued scroll is not cancelled here; it finds no entry when it runs and does nothing more.
    for (const QMetaObject::Connection& connection : m_connections)
        disconnect(connection);
    m_connections.clear();
    m_entry.reset();
}

void VKLRenamedRowKeeper::scrollSoon()
{
    // The old flag value decides: of three rowsInserted in one turn, the first queues the scroll
    // and the other two return here.
    if (std::exchange(m_scrollQueued, true))
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_scrollQueued = false;
            scrollToRow();
        },
        Qt::QueuedConnection);
}

void VKLRenamedRowKeeper::scrollToRow()
{
    const VKLFileEntryPtr entry = m_entry.lock();
    if (!entry) {
        release();
        return;
    }
    // A row the rename's reload has not brought in yet comes with a later change.
    if (const QModelIndex row = m_rowOf(*entry); row.isValid())
        m_view.scrollTo(row, QAbstractItemView::EnsureVisible);
}

// The row picked again (the reload selecting it anew) keeps it; another row lets it go.
void VKLRenamedRowKeeper::selectionChanged(const QItemSelection& selected)
{
    const VKLFileEntryPtr entry = m_entry.lock();
    const QModelIndex row = entry ? m_rowOf(*entry) : QModelIndex();
    // With the kept row at 4, a range of 4 to 4 under the same parent keeps it, while 4 to 6 lets
    // it go. A change that only deselects has no ranges and keeps it too; with no valid row,
    // whatever is selected counts as other.
    const bool others =
        std::any_of(selected.cbegin(), selected.cend(), [&](const QItemSelectionRange& range) {
            return !row.isValid() || range.top() != row.row() || range.bottom() != row.row() ||
                   range.parent() != row.parent();
        });
    if (others)
        release();
}
