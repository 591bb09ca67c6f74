#pragma once

#include "sqllexer.h"

#include <QString>
#include <vector>

namespace db
{

// Token passes that make one text of the system's SQL mean the same on every engine. They run
// before the dialect step and only insert tokens.

// A sub-select in FROM or JOIN without a name gets one ("SELECT * FROM ( ... )" is refused by
// PostgreSQL up to version 15 and accepted by SQLite and Oracle): " derivada_N" after its
// closing parenthesis.
void nameDerivedTables(std::vector<SqlToken>& tokens);

// UPPER(x) and LOWER(x) change every letter, not only ASCII ones, when the engine needs a
// collation for that: UPPER((x) COLLATE c) COLLATE "default", so the result compares as any
// other text of the database. Nothing when collation is empty.
void collateCaseFunctions(std::vector<SqlToken>& tokens, const QString& collation);

} // namespace db
