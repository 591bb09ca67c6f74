#pragma once

struct sqlite3;

namespace hostdb
{

// Text functions of SQLite replaced so that text compares as on PostgreSQL:
// - upper and lower change every letter (SQLite's own change ASCII letters only), with Unicode's
//   full case mapping, as ICU does on PostgreSQL ("ß" upper-cased is "SS");
// - LIKE is exact about letter case (SQLite's own ignores ASCII case); '%' matches any run of
//   characters and '_' one character, both as on PostgreSQL, and ESCAPE takes one character.
// - kalmo__sem_acento (KALMO.SEM_ACENTO) takes the accents off letters, as PostgreSQL's unaccent
//   does for the Latin letters (text_pg.sql): a letter loses the marks of its canonical
//   decomposition ("Í" is "I", "ç" is "c"), and the letters that have none to lose are spelled as
//   unaccent spells them ("ß" is "ss", "Æ" is "AE", "Ø" is "O", "Ł" is "L").
void registerSqliteTextFunctions(sqlite3* db);

} // namespace hostdb
