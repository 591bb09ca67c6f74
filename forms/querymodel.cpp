/*
 * Copies a query's column names, types and rows into memory and answers the view's questions from
 * that copy. Data flows one way: setQuery() stores the pointer and calls reload(), which walks the
 * query once, and data() and headerData() then read the copy alone. Changes in the query therefore
 * show only after another reload().
 */
#include "querymodel.h"

#include "fieldtext.h"
#include "query.h"

namespace forms
{

QueryModel::QueryModel(QObject* parent) : QAbstractTableModel(parent) {}

void QueryModel::setQuery(db::Query* query)
{
    m_query = query;
    reload();
}

void QueryModel::reload()
{
    beginResetModel();
    m_fields.clear();
    m_types.clear();
    m_rows.clear();
    // Without an active query the model ends up empty, with no rows and no columns, and the reset
    // still completes.
    if (m_query && m_query->isActive()) {
        for (const db::Column& column : m_query->columns()) {
            m_fields << column.name;
            m_types.push_back(static_cast<int>(column.type));
        }
        // Taken before the walk, which leaves the cursor at the end of the query.
        const int position = m_query->recNo();
        const int columns = m_query->fieldCount();
        m_rows.reserve(static_cast<size_t>(m_query->recordCount()));
        for (m_query->first(); !m_query->eof(); m_query->next()) {
            std::vector<QVariant> row;
            row.reserve(static_cast<size_t>(columns));
            for (int c = 0; c < columns; ++c)
                row.push_back(m_query->field(c).value());
            m_rows.push_back(std::move(row));
        }
        // A negative position names no record to go back to, so the cursor goes to the first one.
        if (position >= 0)
            m_query->moveTo(position);
        else
            m_query->first();
    }
    endResetModel();
}

QString QueryModel::fieldName(int column) const
{
    return column >= 0 && column < m_fields.size() ? m_fields.at(column) : QString();
}

int QueryModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int QueryModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_fields.size());
}

QVariant QueryModel::data(const QModelIndex& index, int role) const
{
    // Roles such as alignment or colour get an empty variant, which leaves the view its defaults.
    if (!index.isValid() || role != Qt::DisplayRole)
        return QVariant();
    const auto column = static_cast<size_t>(index.column());
    return fieldText(m_rows[static_cast<size_t>(index.row())][column],
                     static_cast<db::FieldType>(m_types[column]));
}

QVariant QueryModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return fieldName(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

} // namespace forms
