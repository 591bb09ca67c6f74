#pragma once

#include "connection.h"
#include "dialect.h"
#include "sqliteextension.h"

#include <memory>

namespace db
{

// One engine's side of a connection. Statements arrive in the engine's own syntax.
class Driver
{
public:
    virtual ~Driver() = default;
    virtual RowSet exec(const QString& nativeSql, const std::vector<BoundValue>& params) = 0;
    virtual void execScript(const QString& script) = 0;
    // How the engine spells the system's SQL, and the driver's name ("SQLITE", "POSTGRESQL").
    virtual const Dialect& dialect() const = 0;
    virtual QString name() const = 0;
    // Runs the registered SQLite initializers on this connection again (SQLite only).
    virtual void initializeSqlite() {}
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
