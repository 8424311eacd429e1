/*
 * Holds a list of template names for a table view and writes the whole list back through
 * VKLNewFileTemplates whenever it changes. A row number is an index into m_items, and each editing
 * path changes m_items before it calls store(). Renaming and removing also move or delete the file
 * kept under the template's name, while choosing a file replaces that file and leaves the list
 * alone. A drop writes the new order immediately but rebuilds the rows later, through
 * afterViewHandling().
 */
#include "VKLNewFileTemplateModel.h"

#include "Core/VKLConf.h"
#include "Core/VKLDataCenter.h"
#include "Core/VKLNewFileTemplates.h"
#include "Extension/PathString.h"
#include "Platform/Desktop/AlertPresenter.h"

#include <QIcon>
#include <QMimeDatabase>
#include <QUrl>

const QString VKLNewFileTemplateModel::rowsMimeType =
    QStringLiteral("application/x-tarnix-newfile-rows");

VKLNewFileTemplateModel::VKLNewFileTemplateModel(QObject* parent)
    : VKLSettingsTableModel(rowsMimeType, Qt::ItemIsEditable, parent)
{}

void VKLNewFileTemplateModel::reload()
{
    beginResetModel();
    m_items = VKLNewFileTemplates::templates();
    endResetModel();
}

void VKLNewFileTemplateModel::store()
{
    VKLNewFileTemplates::storeTemplates(m_items);
}

int VKLNewFileTemplateModel::addTemplate()
{
    // The new row's number is the old size: with three templates, row 3 is announced before the
    // list grows, as beginInsertRows() requires.
    const int row = static_cast<int>(m_items.size());
    beginInsertRows({}, row, row);
    m_items.append(VKLConf::untitledFileName());
    endInsertRows();
    store();
    return row;
}

void VKLNewFileTemplateModel::removeTemplates(const QList<int>& rows)
{
    // Rows are matched against the untouched m_items, so their order and repeats don't matter:
    // removing rows 2 and 0 from a, b, c deletes the files of a and c and keeps b.
    QStringList kept;
    for (int i = 0; i < m_items.size(); ++i) {
        if (rows.contains(i))
            VKLNewFileTemplates::removeTemplateFile(m_items.at(i));
        else
            kept.append(m_items.at(i));
    }
    beginResetModel();
    m_items = kept;
    endResetModel();
    store();
}

void VKLNewFileTemplateModel::chooseTemplateFile(int row, const QString& path)
{
    // A row outside the list or an empty path changes nothing.
    if (row < 0 || row >= m_items.size() || path.isEmpty())
        return;
    VKLDataCenter::shared().replaceTemplate(m_items.at(row), path);
}

QStringList VKLNewFileTemplateModel::reordered(const QStringList& items, const QList<int>& rows,
                                               int dropRow)
{
    return VKLTableRowDrag::moved(items, rows, dropRow);
}

QVariant VKLNewFileTemplateModel::data(const QModelIndex& index, int role) const
{
    if (!isRow(index))
        return {};
    const QString& name = m_items.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return name;
    case Qt::DecorationRole: {
        const QMimeType type =
            QMimeDatabase().mimeTypeForName(VKLNewFileTemplates::mimeTypeForName(name));
        // The generic icon stands in when the theme has none for the exact type.
        return QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName()));
    }
    default:
        return {};
    }
}

bool VKLNewFileTemplateModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !isRow(index))
        return false;
    // Trimming comes before the check, so a name of spaces alone is judged as an empty one.
    const QString name = value.toString().trimmed();
    // A template's file lies in the templates folder under the template's name: a name that is
    // not one file's name would leave that file behind, no longer anyone's.
    if (!isPlainFileName(name)) {
        refuseName(name);
        return false;
    }
    // Copied before the row is overwritten, because moving the file needs both names.
    const QString old = m_items.at(index.row());
    m_items[index.row()] = name;
    VKLNewFileTemplates::moveTemplateFile(old, name);
    store();
    Q_EMIT dataChanged(index, index);
    return true;
}

void VKLNewFileTemplateModel::refuseName(const QString& name)
{
    platform::AlertMessage alert;
    alert.style = platform::AlertStyle::Critical;
    // replace() edits in place, so it works on a copy; a NUL character is displayed as a question
    // mark.
    alert.text = tr("The name “%1” can’t be used.").arg(QString(name).replace(QChar(u'\0'), u'?'));
    alert.informativeText =
        tr("A template’s name is the name of the files made from it: it must not be empty, "
           "“.” or “..”, nor hold a “/”. The template keeps its name.");
    platform::AlertPresenter::shared().showMessage(alert);
}

bool VKLNewFileTemplateModel::canDropMimeData(const QMimeData* data, Qt::DropAction action, int row,
                                              int column, const QModelIndex& parent) const
{
    return action == Qt::MoveAction && isGap(row, parent) && draggedRows(data).has_value();
}

bool VKLNewFileTemplateModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row,
                                           int column, const QModelIndex& parent)
{
    // This check also guarantees that draggedRows() holds a value when it is dereferenced below.
    if (!canDropMimeData(data, action, row, column, parent))
        return false;
    m_items = reordered(m_items, *draggedRows(data), row);
    store();
    // Resetting the model during the drop would invalidate indexes the view may still be using.
    afterViewHandling([this] { reload(); });
    return true;
}
