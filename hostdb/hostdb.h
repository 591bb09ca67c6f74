#pragma once

#include <QString>

namespace db
{
class Connection;
}

#if defined(KALMO_HOSTDB_BUILD)
#define KALMO_HOSTDB_EXPORT __attribute__((visibility("default")))
#else
#define KALMO_HOSTDB_EXPORT __attribute__((visibility("default")))
#endif

// The stand-in host database: schemas, tables and routines that the library reads.
namespace hostdb
{

// Registers the host routines with every SQLite connection opened from now on (idempotent).
// PostgreSQL keeps its routines in the database itself.
KALMO_HOSTDB_EXPORT void install();

// True when the connection's database holds no table of the host schemas.
KALMO_HOSTDB_EXPORT bool isEmpty(db::Connection& connection);

// Creates schemas, tables and routines in an empty database.
KALMO_HOSTDB_EXPORT void createSchema(db::Connection& connection);

// Works out anew what the documents keep of their settlements and corrections (totals, latest
// dates, the day each was settled in full), the bank accounts and the freight and commission
// accounts of their rows and entries, and the cattle orders of their settlements, from the rows:
// for a database whose rows were written with the triggers that keep them off (PostgreSQL:
// kalmo_fin.refaz_totais, kalmo_fin.refaz_saldos, kalmo_pec.refaz_data_acerto).
KALMO_HOSTDB_EXPORT void refazTotais(db::Connection& connection);

// A load of many rows in the caller's one transaction (the demo data): on PostgreSQL the triggers
// that keep the freight and commission accounts' sums and the cattle orders' days of settlement
// are off until endLoad, which turns them on and works what they keep out anew at once.
// In one transaction the tables have no statistics and a row updated again and again leaves a
// chain of versions, so those triggers cost more the more rows the load has written. SQLite keeps
// them on (its searches go by the indexes, its rows are updated in place): nothing to do there.
KALMO_HOSTDB_EXPORT void beginLoad(db::Connection& connection);
KALMO_HOSTDB_EXPORT void endLoad(db::Connection& connection);

// Creates the host database's text functions (KALMO.SEM_ACENTO) in a database that may hold no
// host table: on PostgreSQL in the database, on SQLite registered on every connection.
// createSchema creates them too.
KALMO_HOSTDB_EXPORT void createTextFunctions(db::Connection& connection);

// Stores the application role's password (salted hash) so that the role can be enabled with it.
KALMO_HOSTDB_EXPORT void setRolePassword(db::Connection& connection, const QString& password);

} // namespace hostdb
