/*
 * Copies the rows of a query in batches and answers views from that copy. setQuery and reload
 * empty it, read the columns and fetch a first batch; fetchMore and fetchAll then grow it, all
 * through fetchRows, which alone appends rows. m_atEnd decides whether a view asks again. Rows are
 * appended in query order, so a model row number is also the query's row number, which setValue
 * relies on.
 */
#include "fetchingquerymodel.h"

#include "fieldtext.h"
#include "query.h"

#include <algorithm>

namespace forms
{

FetchingQueryModel::FetchingQueryModel(QObject* parent) : QAbstractTableModel(parent) {}

void FetchingQueryModel::setQuery(db::Query* query)
{
    m_query = query;
    reload();
}

void FetchingQueryModel::reload()
{
    beginResetModel();
    m_fields.clear();
    m_types.clear();
    m_rows.clear();
    m_numbers = report::DisplayFormatter();
    // Stays true for a null or closed query, so the fetchRows call below returns before it touches
    // m_query.
    m_atEnd = true;
    if (m_query && m_query->isActive()) {
        for (const db::Column& column : m_query->columns()) {
            m_fields << column.name;
            m_types.push_back(column.type);
        }
        m_atEnd = false;
    }
    endResetModel();
    // Has to follow endResetModel: fetchRows announces its rows with beginInsertRows, which must
    // not be nested in a reset.
    fetchRows(batchSize);
}

QString FetchingQueryModel::fieldName(int column) const
{
    return column >= 0 && column < m_fields.size() ? m_fields.at(column) : QString();
}

db::FieldType FetchingQueryModel::fieldType(int column) const
{
    return column >= 0 && column < static_cast<int>(m_types.size())
               ? m_types[static_cast<size_t>(column)]
               : db::FieldType::Unknown;
}

QVariant FetchingQueryModel::value(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return QVariant();
    return m_rows[static_cast<size_t>(row)][static_cast<size_t>(column)];
}

// count is a total, not an increment: with 256 rows held and fetched, fetchRows(512) asks the
// query for 256 more. If that brings only 44, available is 300, rows 256 to 299 are appended and
// the result is false.
bool FetchingQueryModel::fetchRows(int count)
{
    const int held = rowCount();
    if (held >= count || m_atEnd)
        return held >= count;
    // A query opened on demand reads from its statement only the rows asked for; one that holds
    // its rows already has them all.
    int available = m_query->rowsFetched();
    if (available < count && !m_query->fetchComplete()) {
        m_query->fetchMore(count - available);
        available = m_query->rowsFetched();
    }
    const int last = std::min(count, available);
    if (last <= held) {
        m_atEnd = m_query->fetchComplete();
        return false;
    }
    const int columns = columnCount();
    beginInsertRows(QModelIndex(), held, last - 1);
    m_rows.reserve(static_cast<size_t>(last));
    for (int r = held; r < last; ++r) {
        m_query->moveTo(r);
        std::vector<QVariant> row;
        row.reserve(static_cast<size_t>(columns));
        for (int c = 0; c < columns; ++c)
            row.push_back(m_query->field(c).value());
        m_rows.push_back(std::move(row));
    }
    // Both tests are needed: a query that already holds 1000 rows is complete from the start, yet
    // after 256 are copied there is more to read.
    m_atEnd = last >= available && m_query->fetchComplete();
    endInsertRows();
    return rowCount() >= count;
}

void FetchingQueryModel::fetchAll()
{
    while (!m_atEnd)
        fetchRows(rowCount() + batchSize);
}

void FetchingQueryModel::setValue(int row, int column, const QVariant& value)
{
    if (row < 0 || row >= rowCount())
        return;
    m_query->moveTo(row);
    m_query->edit();
    // A refused value or post cancels the edit and goes on to the caller; m_rows keeps the old
    // value and no view is notified.
    try {
        m_query->field(column).setValue(value);
        m_query->post();
    } catch (...) {
        m_query->cancel();
        throw;
    }
    // Read back from the field, not taken from the argument, so the copy shows what the query
    // holds after the post.
    m_rows[static_cast<size_t>(row)][static_cast<size_t>(column)] = m_query->field(column).value();
    emit dataChanged(index(row, column), index(row, column));
}

int FetchingQueryModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int FetchingQueryModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_fields.size());
}

QVariant FetchingQueryModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    const db::FieldType type = fieldType(index.column());
    const bool number = type == db::FieldType::Float || type == db::FieldType::Integer;
    if (role == Qt::TextAlignmentRole)
        return number ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    if (role != Qt::DisplayRole)
        return QVariant();
    const QVariant v = value(index.row(), index.column());
    // A null number skips the formatter and gets fieldText's empty text; integers go there too and
    // never take the two-decimal format.
    if (type == db::FieldType::Float && !v.isNull())
        return m_numbers.number(db::variantToFloat(v), numberFormat);
    return fieldText(v, type);
}

QVariant FetchingQueryModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return fieldName(section);
    // The rows' header is the grid's narrow record indicator: no numbers, so the view does not
    // lay out the text of every row number it sizes the header by.
    if (orientation == Qt::Vertical && role == Qt::DisplayRole)
        return {};
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool FetchingQueryModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && !m_atEnd;
}

void FetchingQueryModel::fetchMore(const QModelIndex& parent)
{
    if (!parent.isValid())
        fetchRows(rowCount() + batchSize);
}

} // namespace forms
