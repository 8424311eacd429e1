/*
 * Writes dragged rows as the table's token followed by row numbers, separated by spaces, and reads
 * them back on a drop. A payload with another token gives nothing, while a matching one whose rows
 * are all out of range gives an empty list.
 */
#include "VKLTableRowDrag.h"

#include <QMimeData>
#include <QUuid>
#include <algorithm>

VKLTableRowDrag::VKLTableRowDrag(QString mimeType)
    : m_mimeType(std::move(mimeType))
    , m_token(QUuid::createUuid().toString(QUuid::Id128))
{}

QMimeData* VKLTableRowDrag::mimeData(const QModelIndexList& indexes) const
{
    QList<int> rows;
    for (const QModelIndex& index : indexes)
        rows.append(index.row());
    // std::unique only removes neighbours, so the rows are sorted first: cells in rows 2, 0 and 2
    // are sent as the token and "0 2".
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    QStringList parts{m_token};
    for (int row : rows)
        parts.append(QString::number(row));
    auto* data = new QMimeData;
    data->setData(m_mimeType, parts.join(QLatin1Char(' ')).toUtf8());
    return data;
}

std::optional<QList<int>> VKLTableRowDrag::rows(const QMimeData* data, int rowCount) const
{
    if (!data || !data->hasFormat(m_mimeType))
        return std::nullopt;
    const QStringList parts =
        QString::fromUtf8(data->data(m_mimeType)).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.isEmpty() || parts.front() != m_token)
        return std::nullopt;
    QList<int> rows;
    for (qsizetype i = 1; i < parts.size(); ++i) {
        bool ok = false;
        const int row = parts.at(i).toInt(&ok);
        if (ok && row >= 0 && row < rowCount)
            rows.append(row);
    }
    return rows;
}
