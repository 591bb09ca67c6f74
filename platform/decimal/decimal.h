#pragma once

#include <QString>
#include <QStringView>
#include <QtGlobal>

// The one decimal arithmetic of money. Amounts travel as binary doubles, but they are decimals:
// every rounding and every sum works on the decimal a double stands for, as a decimal database
// works on NUMERIC values.
//
// The decimal a double stands for is its shortest decimal text (1.005 is 1.005, not the binary
// 1.00499999999999989...). A text of 15 significant digits or fewer is taken as it is: a double
// holds any such decimal faithfully, so 1.0049999999 is just under the half. A text of 16 or 17
// digits is binary arithmetic on decimals landing near the decimal result, not on it: such a
// value within its binary noise of a half counts as the half (100.02 x 21.25 is
// 2125.4249999999997 in binary, 2125.425 in decimal, 2125.43 rounded).
//
// Rounding is half away from zero: 1.005 -> 1.01, 2125.425 -> 2125.43, -0.005 -> -0.01.
namespace decimal
{

// value rounded to `places` decimal places; a negative count rounds to tens, hundreds and so on.
// Never gives a negative zero.
double round(double value, int places);

// An amount to the cent: round(value, 2). What a figure a report prints and carries over (a day's
// balance, a running total) is rounded with.
inline double cents(double value)
{
    return round(value, 2);
}

// value rounded to `places` (0 to 9) and scaled to a whole number: 12.345 at 2 places is 1235.
// Money is added up in cents and index values in millionths this way, so that sums and products
// come out exactly as NUMERIC arithmetic gives them.
qint64 scaled(double value, int places);

// A number written with exactly `places` (0 or more) decimal places, rounded as round() does:
// the sign apart (set only when the rounded number is not zero), the integer digits (at least
// "0", never in exponent form, zeros past a double's precision) and the decimal digits. A NaN
// is written as zero and an infinity as the largest double.
struct FixedText {
    bool negative = false;
    QString integer;
    QString fraction;
};
FixedText toFixed(double value, int places);

// "-1234.50": toFixed joined with a '.' (none when places is 0).
QString fixed(double value, int places);

// Integer digits with `separator` between groups of three: "1234567" -> "1.234.567".
QString groupThousands(QStringView integerDigits, QStringView separator);

// Exact sums of decimal amounts. Each double counts as its decimal value kept to kUnitPlaces
// places (halves away from zero), added as a whole number of units, so that hundreds of
// thousands of amounts add up as NUMERIC adds them instead of drifting by cents.
__extension__ using Units = __int128;
inline constexpr int kUnitPlaces = 12;
inline constexpr qint64 kUnitsPerOne = 1000000000000LL; // 10^kUnitPlaces
// Magnitudes from here on are not amounts; a sum adds them in binary.
inline constexpr double kUnitsLimit = 1e15;

// value (|value| < kUnitsLimit) in units of 10^-kUnitPlaces.
Units toUnits(double value);
// The double nearest to units x 10^-kUnitPlaces.
double fromUnits(Units units);

// A running sum of amounts. Amounts (|value| < kUnitsLimit) add exactly in units; larger and
// non-finite values add in binary beside them. Zero-filled memory is an empty sum.
class Sum
{
public:
    void add(double value) { addReal(value, 1); }
    void subtract(double value) { addReal(value, -1); }
    void add(qint64 value) { addUnits(static_cast<Units>(value) * kUnitsPerOne); }
    void subtract(qint64 value) { addUnits(-static_cast<Units>(value) * kUnitsPerOne); }

    // The double nearest the sum.
    double value() const { return fromUnits(m_units) + m_binary; }
    // The exact part of the sum.
    Units units() const { return m_units; }
    // The units left the range of 128 bits (over 10^26 in amounts): value() is then meaningless.
    bool overflowed() const { return m_overflow; }

    void clear() { *this = Sum(); }

private:
    void addReal(double value, int sign);
    void addUnits(Units units);

    Units m_units = 0;
    double m_binary = 0;
    bool m_overflow = false;
};

} // namespace decimal
