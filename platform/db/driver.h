#pragma once

#include "connection.h"
#include "dialect.h"
#include "sqliteextension.h"

#include <memory>

namespace db
{

// The rows of one statement as the engine produces them: the one way every driver hands rows
// over, to a whole fetch and to a stream alike. Destroying it before the end stops the
// statement (SQLite resets it; PostgreSQL reads what is left of the result and drops it).
class RowStream
{
public:
    virtual ~RowStream() = default;
    const std::vector<Column>& columns() const { return m_columns; }
    // Appends up to max rows to rows; false once the statement has no more (the last ones may
    // have come with this call). Throws DatabaseError when the statement fails on the way.
    virtual bool fetch(std::vector<std::vector<QVariant>>& rows, size_t max) = 0;
    // For a statement without rows, the rows it changed; for one with rows, the rows read.
    qint64 rowsAffected() const { return m_rowsAffected; }

protected:
    std::vector<Column> m_columns;
    qint64 m_rowsAffected = -1;
};

// Throws DatabaseError when a value bound as text holds a NUL character: PostgreSQL would cut the
// text at it and SQLite would keep it, so the same search would find different rows on the two
// engines. name says which parameter ("3" for a parameter known only by its position).
void refuseNulInText(const BoundValue& value, const QString& name);

// One engine's side of a connection. Statements arrive in the engine's own syntax.
class Driver
{
public:
    virtual ~Driver() = default;
    // Starts a statement. incremental: rows may be handed over before the engine has produced
    // them all (SQLite then takes an undeclared column's type from the first rows, PostgreSQL
    // reads the result row by row); otherwise the stream holds the whole result at once.
    virtual std::unique_ptr<RowStream>
    stream(const QString& nativeSql, const std::vector<BoundValue>& params, bool incremental) = 0;
    // The whole result of a statement, through a stream that is not incremental.
    RowSet exec(const QString& nativeSql, const std::vector<BoundValue>& params);
    // Stops the statement running on the connection, if any: it fails with the engine's
    // interruption error. Safe from another thread and from a signal handler.
    virtual void interrupt() = 0;
    virtual void execScript(const QString& script) = 0;
    // How the engine spells the system's SQL, and the driver's name ("SQLITE", "POSTGRESQL").
    virtual const Dialect& dialect() const = 0;
    virtual QString name() const = 0;
    // Runs the registered SQLite initializers on this connection again (SQLite only).
    virtual void initializeSqlite() {}
    // Whether a transaction is open (PostgreSQL only: SQLite's are never asked about).
    virtual bool inTransaction() const { return false; }
    // The server's side of the connection: SQLite is never a standby.
    virtual ServerState serverState() { return {}; }
};

const Dialect& sqliteDialect();
const Dialect& postgresDialect();

enum class OpenMode;

std::unique_ptr<Driver> openSqlite(const QString& path, bool create);
std::unique_ptr<Driver> openPostgres(const QString& uri, const QString& user,
                                     const QString& password);

// Initializers registered for SQLite connections, run by the SQLite driver.
void runSqliteInitializers(sqlite3* handle);

} // namespace db
