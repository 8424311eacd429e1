#pragma once

#include <QModelIndex>

class QListView;

// The rows of a list view's folder the user can reach: neither hidden (by the name filter) nor
// disabled.
namespace VKLShownRows {

// The first row, or with `last` the last one; none when no row is shown. Home and End go
// there whatever row is current: Qt's list answers its first row for every key while none is
// current, and its ends even when the filter hides them.
QModelIndex edge(const QListView& view, bool last);

} // namespace VKLShownRows
