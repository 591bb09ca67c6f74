#pragma once

#include <QtGlobal>

// Decimal rounding of binary doubles, the way a decimal database rounds NUMERIC values: the
// double is read as its shortest decimal text (1.005 stays 1.005, not 1.00499999999999989) and
// rounded there, halves away from zero.
namespace hostdb::decimal
{

// value rounded to `places` decimal places; a negative count rounds to tens, hundreds and so on.
double round(double value, int places);

// value rounded to `places` (0 to 9) and scaled to a whole number: 12.345 at 2 places is 1235.
// Money is added up in cents and index values in millionths this way, so that sums and products
// come out exactly as NUMERIC arithmetic gives them.
qint64 scaled(double value, int places);

} // namespace hostdb::decimal
