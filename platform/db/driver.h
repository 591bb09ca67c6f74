#pragma once

#include "connection.h"

#include <memory>

namespace db {

// One engine's side of a connection. Statements arrive in the engine's own syntax.
class Driver {
public:
    virtual ~Driver() = default;
    virtual RowSet exec(const QString& nativeSql, const std::vector<BoundValue>& params) = 0;
    virtual void execScript(const QString& script) = 0;
    virtual sqlite3* sqliteHandle() const { return nullptr; }
};

enum class OpenMode;

std::unique_ptr<Driver> openSqlite(const QString& path, bool create);
std::unique_ptr<Driver> openPostgres(const QString& uri, const QString& user, const QString& password);

// Initializers registered for SQLite connections, run by the SQLite driver.
void runSqliteInitializers(sqlite3* handle);

} // namespace db
