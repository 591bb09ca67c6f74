#include "decimal.h"

#include "value.h"

#include <QByteArray>
#include <algorithm>
#include <charconv>
#include <iterator>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace hostdb::decimal
{

namespace
{

// 10^n for |n| <= 22, exact in a double.
double power10(int n)
{
    static const double table[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    return table[n < 0 ? -n : n];
}

// The common case without text: value x 10^places is nowhere near a half, so binary rounding of
// the scaled double lands where decimal rounding of its decimal text does. Scaled magnitudes
// below 1e9 carry an error under 4e-7, well inside the 1e-6 margin kept from the half.
bool roundQuickly(double value, int places, double& result)
{
    if (places < -22 || places > 22)
        return false;
    const double scaledValue = places >= 0 ? value * power10(places) : value / power10(places);
    const double magnitude = std::fabs(scaledValue);
    if (magnitude >= 1e9 || std::fabs(magnitude - std::floor(magnitude) - 0.5) < 1e-6)
        return false;
    const double whole = std::round(scaledValue);
    result = places >= 0 ? whole / power10(places) : whole * power10(places);
    if (result == 0.0)
        result = 0.0; // no negative zero, as NUMERIC has none
    return true;
}

// 10^n for 0 <= n <= kUnitPlaces.
Units unitPower(int n)
{
    static constexpr qint64 table[] = {1LL,           10LL,           100LL,         1000LL,
                                       10000LL,       100000LL,       1000000LL,     10000000LL,
                                       100000000LL,   1000000000LL,   10000000000LL, 100000000000LL,
                                       1000000000000LL};
    static_assert(std::size(table) == kUnitPlaces + 1);
    return table[n];
}

constexpr double kExactWhole = 4503599627370496.0; // 2^52

// Binary arithmetic on decimal amounts lands near the decimal result, not on it: a product that
// NUMERIC gives as an exact half cent comes out a few units of the last binary place under it,
// and a difference of two large amounts carries their noise. Rounding takes a value that close to
// a half as the half, by first moving it away from zero by its noise: its relative noise, at
// least a millionth and at most a ten-thousandth of the place rounded to. Amounts carry few
// enough places (cents, shares of percentages with four) that a value so near a half is one.
double towardHalf(double value, int places)
{
    if (places < -22 || places > 16)
        return value;
    const double place = places >= 0 ? 1.0 / power10(places) : power10(places);
    const double noise = std::clamp(std::fabs(value) * 1e-15, place * 1e-6, place * 1e-4);
    return value + std::copysign(noise, value);
}

} // namespace

double round(double value, int places)
{
    if (!std::isfinite(value) || value == 0.0)
        return value == 0.0 ? 0.0 : value;
    const double original = value;
    value = towardHalf(value, places);
    double quick = 0.0;
    if (roundQuickly(value, places, quick))
        return quick;
    QByteArray text = db::shortestDecimal(value).toLatin1();
    if (text.contains('e') || text.contains('E'))
        return original; // beyond 1e21: already a whole number at any sensible place count
    const bool negative = text.startsWith('-');
    if (negative)
        text.remove(0, 1);

    // value = 0.DIGITS x 10^point, with no leading zero in DIGITS.
    const qsizetype dot = text.indexOf('.');
    QByteArray digits = dot < 0 ? text : text.left(dot) + text.mid(dot + 1);
    qsizetype point = dot < 0 ? text.size() : dot;
    while (!digits.isEmpty() && digits.front() == '0') {
        digits.remove(0, 1);
        --point;
    }
    if (digits.isEmpty())
        return 0.0;

    const qsizetype keep = point + places; // digits that stay
    if (keep >= digits.size())
        return value; // its text has no more places: the double nearest that decimal
    if (keep < 0)
        return 0.0;
    QByteArray kept = digits.left(keep);
    if (digits.at(keep) >= '5') {
        qsizetype i = kept.size() - 1;
        while (i >= 0 && kept.at(i) == '9')
            kept[i--] = '0';
        if (i >= 0) {
            kept[i] = static_cast<char>(kept.at(i) + 1);
        } else {
            kept.prepend('1');
            ++point;
        }
    }
    if (kept.isEmpty())
        return 0.0;
    const QByteArray result = (negative ? "-0." : "0.") + kept + 'e' + QByteArray::number(point);
    return result.toDouble();
}

qint64 scaled(double value, int places)
{
    Q_ASSERT(places >= 0 && places <= 9);
    return static_cast<qint64>(std::llround(round(value, places) * power10(places)));
}

Units toUnits(double value)
{
    Q_ASSERT(std::fabs(value) < kUnitsLimit);
    // Most amounts have a few places: value x 10^p is then a whole number c whose quotient
    // c / 10^p gives value back. Below 2^52 no other p-place decimal lies as close to value, so
    // c is value's shortest decimal text at p places.
    double scale = 100.0;
    for (int p = 2; p <= kUnitPlaces; ++p, scale *= 10.0) {
        const double whole = std::nearbyint(value * scale);
        if (std::fabs(whole) >= kExactWhole)
            break;
        if (whole / scale == value)
            return static_cast<Units>(static_cast<qint64>(whole)) * unitPower(kUnitPlaces - p);
    }

    // Otherwise from the shortest text, d.ddd...e±x, rounded at kUnitPlaces.
    char text[64];
    const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific);
    const char* c = text;
    const char* const end = written.ptr;
    const bool negative = *c == '-';
    if (negative)
        ++c;
    char digits[32];
    int count = 0;
    for (; c != end && *c != 'e'; ++c)
        if (*c != '.')
            digits[count++] = *c;
    int exponent = 0; // to_chars writes no terminator: read the exponent within the text only
    if (c != end && ++c != end && *c == '+')
        ++c;
    std::from_chars(c, end, exponent);
    // digits[i] weighs 10^(exponent - i); units keep weights down to 10^-kUnitPlaces.
    const int kept = std::min(count, exponent + kUnitPlaces + 1);
    if (kept < 0)
        return 0;
    Units units = 0;
    for (int i = 0; i < kept; ++i)
        units = units * 10 + (digits[i] - '0');
    if (kept < count) {
        if (digits[kept] >= '5')
            ++units;
    } else {
        units *= unitPower(exponent + kUnitPlaces + 1 - kept);
    }
    return negative ? -units : units;
}

double fromUnits(Units units)
{
    // Whole units of the coarsest place that carries them: exact when below 2^53, and then one
    // division gives the nearest double.
    int places = kUnitPlaces;
    while (places > 0 && units % 10 == 0) {
        units /= 10;
        --places;
    }
    const Units magnitude = units < 0 ? -units : units;
    if (magnitude < static_cast<Units>(kExactWhole) * 2)
        return static_cast<double>(static_cast<qint64>(units)) / power10(places);

    char text[64];
    char* end = text + sizeof text;
    char* c = end;
    *--c = '\0';
    Units rest = magnitude;
    while (rest > 0) {
        *--c = static_cast<char>('0' + static_cast<int>(rest % 10));
        rest /= 10;
    }
    if (units < 0)
        *--c = '-';
    char number[80];
    std::snprintf(number, sizeof number, "%se-%d", c, places);
    return std::strtod(number, nullptr);
}

} // namespace hostdb::decimal
