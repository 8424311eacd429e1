#pragma once

#include <QList>
#include <QModelIndexList>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <optional>

class QMimeData;

// Rows dragged within one settings table: the rows travel with the table's own token under a
// private type, so a drop can tell a drag that started in this very table (another table,
// window or program carries no token or another one).
class VKLTableRowDrag {
public:
    explicit VKLTableRowDrag(QString mimeType);

    const QString& mimeType() const { return m_mimeType; }
    // The rows of the indexes, ascending and each once.
    QMimeData* mimeData(const QModelIndexList& indexes) const;
    // The dragged rows when the drag started in this table; rows below 0 or at `rowCount` or
    // beyond are left out.
    std::optional<QList<int>> rows(const QMimeData* data, int rowCount) const;

    // The rows moved, in their order, to the gap above `dropRow`, by position (a QList or a
    // std::vector of anything).
    template <class List> static List moved(const List& list, const QList<int>& rows, int dropRow);

private:
    QString m_mimeType;
    QString m_token;
};

template <class List>
List VKLTableRowDrag::moved(const List& list, const QList<int>& rows, int dropRow)
{
    List movedEntries;
    List rest;
    int insertion = dropRow;
    for (int i = 0; i < static_cast<int>(list.size()); ++i) {
        if (rows.contains(i)) {
            movedEntries.push_back(list[i]);
            if (i < dropRow)
                --insertion;
        } else {
            rest.push_back(list[i]);
        }
    }
    insertion = std::clamp(insertion, 0, static_cast<int>(rest.size()));
    for (const auto& entry : movedEntries)
        rest.insert(rest.begin() + insertion++, entry);
    return rest;
}
