#pragma once

#include "Model/VKLFileEntry.h"

#include <QMetaObject>
#include <QObject>
#include <functional>
#include <memory>
#include <vector>

class QAbstractItemView;
class QItemSelection;
class QModelIndex;

// The row a rename just landed on stays in view. The view keeps its scroll while rows come and
// go: the reload that sorts the new name in, and the rows of files another program makes or
// removes meanwhile, would carry the row the user is looking at out of view. The row is
// followed until the user scrolls (the wheel, the scroll bars) or selects other rows, or the
// view lets go of it (another folder). Main thread only.
class VKLRenamedRowKeeper : public QObject {
    Q_OBJECT
public:
    // `rowOf` finds an entry's row in the view's model: invalid while it has none.
    VKLRenamedRowKeeper(QAbstractItemView& view,
                        std::function<QModelIndex(const VKLFileEntry&)> rowOf);

    // The rename landed on `entry`: its row comes into view once the rows have followed the
    // rename, and again after every change of rows until let go.
    void keep(const VKLFileEntryPtr& entry);
    void release();
    bool keeps() const { return !m_entry.expired(); }

private:
    // Rows change in many ranges at a time: the row is scrolled to once, after all of them.
    void scrollSoon();
    void scrollToRow();
    void selectionChanged(const QItemSelection& selected);

    QAbstractItemView& m_view;
    std::function<QModelIndex(const VKLFileEntry&)> m_rowOf;
    std::weak_ptr<VKLFileEntry> m_entry;
    std::vector<QMetaObject::Connection> m_connections;
    bool m_scrollQueued = false;
};
