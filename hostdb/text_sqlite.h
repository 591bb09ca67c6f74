#pragma once

struct sqlite3;

namespace hostdb
{

// Text functions of SQLite replaced so that text compares as on PostgreSQL:
// - upper and lower change every letter (SQLite's own change ASCII letters only), with Unicode's
//   full case mapping, as ICU does on PostgreSQL ("ß" upper-cased is "SS");
// - LIKE is exact about letter case (SQLite's own ignores ASCII case); '%' matches any run of
//   characters and '_' one character, both as on PostgreSQL, and ESCAPE takes one character.
void registerSqliteTextFunctions(sqlite3* db);

} // namespace hostdb
