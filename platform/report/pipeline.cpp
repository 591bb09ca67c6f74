/*
 * Adapts a database query to the row source a report reads, and buffers its rows two at a time.
 * start() opens the source if needed, maps the column names to positions and loads the first row;
 * each advance() then steps the source and fills the other buffer. Reads choose a buffer from
 * m_current and m_holding, so start() has to run before columns or values can be read.
 */
#include "pipeline.h"

#include "query.h"
#include "reporterror.h"

namespace report
{

// --- QueryPipeline -------------------------------------------------------------------------

bool QueryPipeline::isActive() const
{
    return m_query.isActive();
}
// The engine walks forward only: the rows stream from the statement, and only the row being
// read is held. A query a handler opened itself keeps the mode it was opened in.
void QueryPipeline::open()
{
    m_query.open(db::Query::FetchMode::ForwardOnly);
}
void QueryPipeline::first()
{
    m_query.first();
}
void QueryPipeline::next()
{
    m_query.next();
}
bool QueryPipeline::eof() const
{
    return m_query.eof();
}
int QueryPipeline::columnCount() const
{
    return m_query.fieldCount();
}
QString QueryPipeline::columnName(int column) const
{
    return m_query.columns().at(column).name;
}

DataType QueryPipeline::columnType(int column) const
{
    switch (m_query.columns().at(column).type) {
    case db::FieldType::Integer:
        return DataType::Integer;
    case db::FieldType::Float:
        return DataType::Float;
    case db::FieldType::Date:
        return DataType::Date;
    case db::FieldType::DateTime:
        return DataType::DateTime;
    case db::FieldType::Boolean:
        return DataType::Boolean;
    case db::FieldType::Text:
    case db::FieldType::Unknown:
        break;
    }
    // Text and unknown types end here, as would a type added later without a case of its own.
    return DataType::String;
}

QVariant QueryPipeline::value(int column) const
{
    return m_query.field(column).value();
}

// --- PipelineCursor ------------------------------------------------------------------------

bool PipelineCursor::start()
{
    if (!m_source)
        throw ReportError(QStringLiteral("pipeline \"%1\" has no data source").arg(m_name));
    if (!m_source->isActive())
        m_source->open();
    m_source->first();
    m_columns.clear();
    m_types.clear();
    const int count = m_source->columnCount();
    for (int i = 0; i < count; ++i) {
        // Keys are in lower case to match columnIndex(); when two columns share a name, the later
        // one wins.
        m_columns.insert(m_source->columnName(i).toLower(), i);
        m_types.push_back(m_source->columnType(i));
    }
    // Both buffers get their full width now, because load() fills only as many values as the
    // buffer holds.
    m_rows[0].assign(count, QVariant());
    m_rows[1].assign(count, QVariant());
    m_current = 0;
    m_hasPrevious = false;
    m_holding = false;
    m_hasRow = !m_source->eof();
    if (m_hasRow)
        load(0);
    return m_hasRow;
}

bool PipelineCursor::advance()
{
    m_source->next();
    // Leaves before the buffers are switched, so the last row stays current.
    if (m_source->eof())
        return false;
    // Flips between 0 and 1: with row 1 in buffer 0, row 2 goes into buffer 1 and row 3 overwrites
    // row 1.
    m_current ^= 1;
    load(m_current);
    m_hasPrevious = true;
    return true;
}

void PipelineCursor::load(int buffer)
{
    std::vector<QVariant>& row = m_rows[buffer];
    for (int i = 0; i < static_cast<int>(row.size()); ++i)
        row[i] = m_source->value(i);
}

int PipelineCursor::columnIndex(const QString& name) const
{
    return m_columns.value(name.toLower(), -1);
}

DataType PipelineCursor::columnType(int column) const
{
    return column >= 0 && column < static_cast<int>(m_types.size()) ? m_types[column]
                                                                    : DataType::String;
}

const QVariant& PipelineCursor::value(int column) const
{
    // The result is a reference, so the null value must outlive the call.
    static const QVariant none;
    const std::vector<QVariant>& row = m_rows[m_holding ? m_current ^ 1 : m_current];
    if (!m_hasRow || column < 0 || column >= static_cast<int>(row.size()))
        return none;
    return row[column];
}

QVariant PipelineCursor::value(const QString& column) const
{
    const int index = columnIndex(column);
    if (index < 0)
        throw ReportError(
            QStringLiteral("pipeline \"%1\" has no column \"%2\"").arg(m_name, column));
    return value(index);
}

} // namespace report
