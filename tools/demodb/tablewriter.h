#pragma once

#include "connection.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <vector>

namespace demodb
{

// Cell values for TableWriter rows. Nulls keep their column's type, so every batch of a table
// has the same parameter types and the server reuses one prepared statement.
inline db::BoundValue integer(qint64 v)
{
    return {db::FieldType::Integer, QVariant(v)};
}
inline db::BoundValue money(std::int64_t cents)
{
    return {db::FieldType::Float, QVariant(static_cast<double>(cents) / 100.0)};
}
inline db::BoundValue number(double v)
{
    return {db::FieldType::Float, QVariant(v)};
}
inline db::BoundValue text(const QString& v)
{
    return {db::FieldType::Text, QVariant(v)};
}
inline db::BoundValue date(const QDate& v)
{
    return v.isValid() ? db::BoundValue{db::FieldType::Date, QVariant(v)}
                       : db::BoundValue{db::FieldType::Date, QVariant()};
}
inline db::BoundValue nullInteger()
{
    return {db::FieldType::Integer, QVariant()};
}
inline db::BoundValue nullMoney()
{
    return {db::FieldType::Float, QVariant()};
}
inline db::BoundValue nullText()
{
    return {db::FieldType::Text, QVariant()};
}
inline db::BoundValue nullDate()
{
    return {db::FieldType::Date, QVariant()};
}
inline db::BoundValue integerOrNull(qint64 v, bool present)
{
    return present ? integer(v) : nullInteger();
}

// What the writers of one run share: the connection and a count of all rows written, reported
// after every batch.
struct WriteTarget {
    db::Connection& connection;
    std::function<void(qint64 rowsSoFar)> onProgress;
    qint64 rowsWritten = 0;
    std::vector<std::pair<QString, qint64>> rowsPerTable; // in the order tables were first written
    void count(const QString& table, qint64 rows);
};

// Appends rows to one host table with multi-row INSERT statements of a fixed width, so the
// driver prepares each statement text once and reuses it. Rows are sent when a batch is full
// and by finish(); a writer destroyed without finish() drops what it still holds, which only
// happens when generation fails and the transaction is rolled back anyway.
class TableWriter
{
public:
    // table is the host name (schema.table); the dialect step turns it into the engine's name.
    TableWriter(WriteTarget& target, const QString& table, const QStringList& columns);

    void add(std::initializer_list<db::BoundValue> row);
    void finish();

    // Rows of this table refer to rows of parent (a foreign key): the parent's pending rows are
    // sent before each batch of this one.
    void setParent(TableWriter* parent) { m_parent = parent; }

    qint64 rowsWritten() const { return m_written; }
    const QString& table() const { return m_table; }

private:
    void flush();
    const QString& statementFor(int rows);

    WriteTarget& m_target;
    TableWriter* m_parent = nullptr;
    QString m_table;
    QStringList m_columns;
    int m_batchRows;
    std::vector<db::BoundValue> m_pending;
    int m_pendingRows = 0;
    qint64 m_written = 0;
    QString m_nativePrefix;              // "INSERT INTO <engine's name> (columns) VALUES "
    std::map<int, QString> m_statements; // native INSERT text by number of rows
};

} // namespace demodb
