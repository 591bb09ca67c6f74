#include "tablewriter.h"

#include "sqltext.h"

#include <algorithm>
#include <stdexcept>

namespace demodb {

namespace {

// Both engines take well over this many parameters in one statement (SQLite 32766,
// PostgreSQL 65535); past a few hundred rows a batch gains nothing.
constexpr int maxParameters = 30000;
constexpr int maxRows = 500;

} // namespace

TableWriter::TableWriter(WriteTarget& target, const QString& table, const QStringList& columns)
    : m_target(target), m_table(table), m_columns(columns),
      m_batchRows(std::clamp(maxParameters / std::max<int>(1, static_cast<int>(columns.size())), 1,
                             maxRows))
{
    m_pending.reserve(static_cast<std::size_t>(m_batchRows) *
                      static_cast<std::size_t>(m_columns.size()));
}

void TableWriter::add(std::initializer_list<db::BoundValue> row)
{
    if (static_cast<qsizetype>(row.size()) != m_columns.size())
        throw std::logic_error("demodb: row width does not match the columns of " +
                               m_table.toStdString());
    m_pending.insert(m_pending.end(), row.begin(), row.end());
    if (++m_pendingRows == m_batchRows)
        flush();
}

void TableWriter::finish() { flush(); }

void TableWriter::flush()
{
    if (m_pendingRows == 0)
        return;
    m_target.connection.execNative(statementFor(m_pendingRows), m_pending);
    m_written += m_pendingRows;
    m_target.rowsWritten += m_pendingRows;
    m_pending.clear();
    m_pendingRows = 0;
    if (m_target.onProgress)
        m_target.onProgress(m_target.rowsWritten);
}

// The native text of an INSERT of `rows` rows. Parameters are numbered in order of appearance,
// which is the order in which the row values are queued.
const QString& TableWriter::statementFor(int rows)
{
    const bool full = rows == m_batchRows;
    if (full && !m_fullBatchSql.isEmpty())
        return m_fullBatchSql;
    if (!full && rows == m_partialRows)
        return m_partialSql;

    QString sql = QStringLiteral("INSERT INTO ") + m_table + QStringLiteral(" (") +
                  m_columns.join(QStringLiteral(", ")) + QStringLiteral(") VALUES ");
    int n = 0;
    for (int r = 0; r < rows; ++r) {
        sql += r == 0 ? QStringLiteral("(") : QStringLiteral(", (");
        for (qsizetype c = 0; c < m_columns.size(); ++c) {
            if (c > 0)
                sql += QStringLiteral(", ");
            sql += QStringLiteral(":p") + QString::number(n++);
        }
        sql += QLatin1Char(')');
    }
    QString native = db::toNative(sql, m_target.connection.engine()).sql;
    if (full)
        return m_fullBatchSql = native;
    m_partialRows = rows;
    return m_partialSql = native;
}

} // namespace demodb
