#pragma once

struct sqlite3;

namespace hostdb
{

// Registers the host routines (and the decimal round) on one SQLite connection. Each connection
// gets its own session state (current company, enabled role, last refused posting) and its own
// prepared statements, finalised when the connection closes. A connection that has them already
// is left as it is.
void registerSqliteRoutines(sqlite3* db);

} // namespace hostdb
