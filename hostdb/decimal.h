#pragma once

#include <QtGlobal>

// Decimal rounding of binary doubles, the way a decimal database rounds NUMERIC values: the
// double is read as its shortest decimal text (1.005 stays 1.005, not 1.00499999999999989) and
// rounded there, halves away from zero. A value within its binary noise of a half counts as the
// half (100.02 x 21.25 is 2125.4249999999997 in binary, 2125.425 in decimal).
namespace hostdb::decimal
{

// value rounded to `places` decimal places; a negative count rounds to tens, hundreds and so on.
double round(double value, int places);

// value rounded to `places` (0 to 9) and scaled to a whole number: 12.345 at 2 places is 1235.
// Money is added up in cents and index values in millionths this way, so that sums and products
// come out exactly as NUMERIC arithmetic gives them.
qint64 scaled(double value, int places);

// Exact sums of decimal amounts. Each double counts as its shortest decimal text kept to
// kUnitPlaces places (halves away from zero), added as a whole number of units, so that
// hundreds of thousands of amounts add up as NUMERIC adds them instead of drifting by cents.
__extension__ using Units = __int128;
inline constexpr int kUnitPlaces = 12;
inline constexpr qint64 kUnitsPerOne = 1000000000000LL; // 10^kUnitPlaces
// Magnitudes from here on are not amounts; a sum adds them in binary.
inline constexpr double kUnitsLimit = 1e15;

// value (|value| < kUnitsLimit) in units of 10^-kUnitPlaces.
Units toUnits(double value);
// The double nearest to units x 10^-kUnitPlaces.
double fromUnits(Units units);

} // namespace hostdb::decimal
