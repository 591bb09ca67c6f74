#include "tablewriter.h"

#include "sqltext.h"

#include <algorithm>
#include <stdexcept>

namespace demodb
{

namespace
{

// Both engines take well over this many parameters in one statement (SQLite 32766,
// PostgreSQL 65535); past a few hundred rows a batch gains nothing.
constexpr int maxParameters = 30000;
constexpr int maxRows = 500;

} // namespace

void WriteTarget::count(const QString& table, qint64 rows)
{
    rowsWritten += rows;
    for (auto& entry : rowsPerTable) {
        if (entry.first == table) {
            entry.second += rows;
            return;
        }
    }
    rowsPerTable.emplace_back(table, rows);
}

TableWriter::TableWriter(WriteTarget& target, const QString& table, const QStringList& columns)
    : m_target(target), m_table(table), m_columns(columns),
      m_batchRows(std::clamp(maxParameters / std::max<int>(1, static_cast<int>(columns.size())), 1,
                             maxRows))
{
    m_target.count(m_table, 0);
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

void TableWriter::finish()
{
    flush();
}

// A full batch goes in one statement; a partial one (at the end, or because a child table needs
// its parent rows now) in chunks of 256, 128, ... rows, so each table prepares a handful of
// statement texts however its batches end.
void TableWriter::flush()
{
    if (m_pendingRows == 0)
        return;
    if (m_parent)
        m_parent->flush();
    const auto width = static_cast<std::size_t>(m_columns.size());
    if (m_pendingRows == m_batchRows) {
        m_target.connection.execNative(statementFor(m_pendingRows), m_pending);
    } else {
        std::size_t offset = 0;
        int left = m_pendingRows;
        std::vector<db::BoundValue> chunk;
        for (int size = 256; size > 0; size /= 2) {
            while (left >= size) {
                chunk.assign(m_pending.begin() + std::ptrdiff_t(offset),
                             m_pending.begin() +
                                 std::ptrdiff_t(offset + std::size_t(size) * width));
                m_target.connection.execNative(statementFor(size), chunk);
                offset += std::size_t(size) * width;
                left -= size;
            }
        }
    }
    m_written += m_pendingRows;
    m_target.count(m_table, m_pendingRows);
    m_pending.clear();
    m_pendingRows = 0;
    if (m_target.onProgress)
        m_target.onProgress(m_target.rowsWritten);
}

// The native text of an INSERT of `rows` rows. The dialect step maps the table name (one row's
// statement is enough for that); the placeholders are written here, in the order the values are
// queued, because both the step and SQLite's numbered parameters cost time quadratic in their
// number: SQLite gets plain "?", PostgreSQL "$n".
const QString& TableWriter::statementFor(int rows)
{
    auto it = m_statements.find(rows);
    if (it != m_statements.end())
        return it->second;
    if (m_nativePrefix.isEmpty()) {
        const QString oneRow = QStringLiteral("INSERT INTO ") + m_table + QStringLiteral(" (") +
                               m_columns.join(QStringLiteral(", ")) +
                               QStringLiteral(") VALUES (:p)");
        const QString native = db::toNative(oneRow, m_target.connection.dialect()).sql;
        m_nativePrefix = native.left(native.lastIndexOf(QLatin1String(" VALUES ")) + 8);
    }
    const bool postgres = m_target.connection.engine() == db::Engine::PostgreSQL;
    QString sql = m_nativePrefix;
    sql.reserve(sql.size() + rows * m_columns.size() * 8);
    int n = 0;
    for (int r = 0; r < rows; ++r) {
        sql += r == 0 ? QLatin1String("(") : QLatin1String(", (");
        for (qsizetype c = 0; c < m_columns.size(); ++c) {
            if (c > 0)
                sql += QLatin1String(", ");
            if (postgres)
                sql += QLatin1Char('$') + QString::number(++n);
            else
                sql += QLatin1Char('?');
        }
        sql += QLatin1Char(')');
    }
    return m_statements.emplace(rows, sql).first->second;
}

} // namespace demodb
