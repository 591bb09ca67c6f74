#pragma once

#include "element.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <vector>

namespace db
{
class Query;
}

namespace report
{

// A source of rows for a layout: walked forward only. The engine opens it when a run starts
// (unless it is already open: a handler may have opened it with its own parameters), goes to
// the first row and steps with next() until eof(). It never steps back.
class DataPipeline
{
public:
    virtual ~DataPipeline() = default;
    virtual bool isActive() const = 0;
    virtual void open() = 0;
    virtual void first() = 0;
    virtual void next() = 0;
    virtual bool eof() const = 0;
    virtual int columnCount() const = 0;
    virtual QString columnName(int column) const = 0;
    virtual DataType columnType(int column) const = 0;
    virtual QVariant value(int column) const = 0;
};

// A pipeline over a query of the data-access layer (the query is not owned). Opened by the
// engine, the query reads forward only; going back to the first row (the second pass of a
// two-pass layout) runs its statement again.
class QueryPipeline : public DataPipeline
{
public:
    explicit QueryPipeline(db::Query& query) : m_query(query) {}
    bool isActive() const override;
    void open() override;
    void first() override;
    void next() override;
    bool eof() const override;
    int columnCount() const override;
    QString columnName(int column) const override;
    DataType columnType(int column) const override;
    QVariant value(int column) const override;

private:
    db::Query& m_query;
};

// The engine's view of a pipeline during a run: the row being printed. Each row is read once
// into a buffer, and the previous row is kept: when a group breaks, the engine has already moved
// to the next row, and its footers print (and their handlers read, through this cursor) the last
// row of the group they close. That is how group footers work without stepping the data back.
class PipelineCursor
{
public:
    PipelineCursor(QString name, DataPipeline* source) : m_name(std::move(name)), m_source(source)
    {
    }

    const QString& name() const { return m_name; }
    DataPipeline* source() const { return m_source; }

    // Opens the source when it is not open, goes to its first row; false when it has none.
    bool start();
    // Moves to the next row; false at the end (the last row stays readable).
    bool advance();
    bool hasRow() const { return m_hasRow; }
    // While set, reads give the row before the current one (a closing group's last row).
    void holdPrevious(bool hold) { m_holding = hold && m_hasPrevious; }

    int columnIndex(const QString& name) const; // without regard to case; -1 when missing
    DataType columnType(int column) const;
    const QVariant& value(int column) const;
    // For handlers: the column of the row being printed; throws ReportError when missing.
    QVariant value(const QString& column) const;

private:
    void load(int buffer);
    QString m_name;
    DataPipeline* m_source;
    QHash<QString, int> m_columns;
    std::vector<DataType> m_types;
    std::vector<QVariant> m_rows[2];
    int m_current = 0;
    bool m_hasRow = false;
    bool m_hasPrevious = false;
    bool m_holding = false;
};

} // namespace report
