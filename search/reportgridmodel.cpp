/*
 * Presents the rows of a fetching query model as a table of fixed columns, each tied to one query
 * field or to none. No row data is held here: an array of field numbers turns a grid column into a
 * source field at each read, while row numbers are the same in both models. The source's resets,
 * insertions and changes are passed on as this model's own signals. Bindings outlive a source
 * reset, so they must be set again when the query's fields change.
 */
#include "reportgridmodel.h"

#include "fetchingquerymodel.h"
#include "fieldtext.h"

#include <QBrush>

namespace search
{

ReportGridModel::ReportGridModel(forms::FetchingQueryModel* source, QObject* parent)
    : QAbstractTableModel(parent), m_source(source)
{
    // Needed before the first read: the array's ints start indeterminate, and -1 is what marks a
    // column as unbound.
    m_fields.fill(-1);
    connect(source, &QAbstractItemModel::modelAboutToBeReset, this,
            &ReportGridModel::beginResetModel);
    connect(source, &QAbstractItemModel::modelReset, this, &ReportGridModel::endResetModel);
    // The parent index belongs to the source model, so a root index of this flat table takes its
    // place.
    connect(source, &QAbstractItemModel::rowsAboutToBeInserted, this,
            [this](const QModelIndex&, int first, int last) {
                beginInsertRows(QModelIndex(), first, last);
            });
    connect(source, &QAbstractItemModel::rowsInserted, this, &ReportGridModel::endInsertRows);
    // Source fields and grid columns are numbered differently, and one field can colour a whole
    // row, so the full width is reported: a change in source row 4 becomes columns 0 to 10 of row
    // 4.
    connect(source, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& from, const QModelIndex& to) {
                emit dataChanged(index(from.row(), 0), index(to.row(), columns - 1));
            });
}

void ReportGridModel::clearBindings()
{
    beginResetModel();
    m_fields.fill(-1);
    endResetModel();
}

// The column is not range-checked and must be 0 to 10.
void ReportGridModel::bind(int column, int field)
{
    m_fields[static_cast<size_t>(column)] = field;
    emit headerDataChanged(Qt::Horizontal, column, column);
    emit dataChanged(index(0, column), index(rowCount() - 1, column));
}

void ReportGridModel::setActivityColours(bool on)
{
    m_activityColours = on;
    emit dataChanged(index(0, 0), index(rowCount() - 1, columns - 1));
}

bool ReportGridModel::isTicked(int row) const
{
    const int field = fieldOf(selectionColumn);
    return field >= 0 && m_source->value(row, field).toString() == QLatin1String("1");
}

// Without a bound activity field this is false for every row, so the activity colours then paint
// all rows red.
bool ReportGridModel::isActive(int row) const
{
    const int field = fieldOf(activityColumn);
    return field >= 0 && forms::fieldText(m_source->value(row, field),
                                          m_source->fieldType(field)) == QLatin1String("1");
}

int ReportGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_source->rowCount();
}

int ReportGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : columns;
}

QVariant ReportGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    const int field = fieldOf(index.column());
    switch (role) {
    case Qt::DisplayRole:
        if (field < 0 || index.column() == selectionColumn)
            return QVariant();
        // The source is addressed by field: with column 3 bound to field 5, cell (2, 3) reads
        // source index (2, 5).
        return m_source->data(m_source->index(index.row(), field));
    case Qt::CheckStateRole:
        if (index.column() != selectionColumn || field < 0)
            return QVariant();
        return isTicked(index.row()) ? Qt::Checked : Qt::Unchecked;
    case Qt::ForegroundRole:
        // Black for an active row (activity value "1"), red for any other while the activity
        // panel shows; a selected row is drawn white on navy by the view's palette.
        return QBrush(m_activityColours && !isActive(index.row()) ? Qt::red : Qt::black);
    case Qt::TextAlignmentRole:
        if (index.column() == selectionColumn)
            return QVariant(Qt::AlignCenter);
        return field < 0 ? QVariant() : m_source->data(m_source->index(index.row(), field), role);
    default:
        return QVariant();
    }
}

QVariant ReportGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        if (section == selectionColumn)
            return m_selectionHeader;
        return fieldOf(section) >= 0 ? m_source->fieldName(fieldOf(section)) : QString();
    }
    if (orientation == Qt::Horizontal && role == Qt::TextAlignmentRole)
        return QVariant(Qt::AlignCenter);
    if (orientation == Qt::Vertical && role == Qt::DisplayRole)
        return {}; // the record indicator, as the look-up grid's
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags ReportGridModel::flags(const QModelIndex& index) const
{
    // Not editable; the selection column is ticked by the dialog on a click anywhere in it.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

bool ReportGridModel::canFetchMore(const QModelIndex& parent) const
{
    return m_source->canFetchMore(parent);
}

// Rows the source adds here come back through the insertion signals connected in the constructor,
// which is how the view learns of them.
void ReportGridModel::fetchMore(const QModelIndex& parent)
{
    m_source->fetchMore(parent);
}

} // namespace search
