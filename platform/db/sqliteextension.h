#pragma once

// The SQLite engine's extension point: the host database keeps no code in an SQLite file, so it
// registers its routines on every connection as the connection opens.
#include "db_export.h"

struct sqlite3;

namespace db
{

class Connection;

// Code run on every SQLite connection right after it opens (functions the engine itself lacks).
// Registered once per process; connections opened earlier are not touched.
using SqliteInitializer = void (*)(sqlite3*);
KALMO_DB_EXPORT void registerSqliteInitializer(SqliteInitializer init);

// Runs the registered initializers on a connection opened before they were registered; nothing
// on other engines.
KALMO_DB_EXPORT void initializeSqlite(Connection& connection);

} // namespace db
