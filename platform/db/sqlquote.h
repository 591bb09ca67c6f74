#pragma once

#include "db_export.h"

#include <QString>

namespace db
{

// A name as a quoted identifier: between double quotes, a double quote inside it doubled.
KALMO_DB_EXPORT QString quoteIdentifier(const QString& name);

// The escape character of the LIKE patterns the system builds ("LIKE :p ESCAPE '\'").
inline constexpr char16_t likeEscape = u'\\';

// Text that a LIKE pattern with ESCAPE '\' matches literally: '%', '_' and '\' escaped.
KALMO_DB_EXPORT QString likeLiteral(const QString& text);

} // namespace db
