#include "decimal.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace decimal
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

// 10^n for 0 <= n <= 27: units of amounts under kUnitsLimit carry at most 27 digits.
Units unitPower(int n)
{
    static constexpr auto table = [] {
        std::array<Units, 28> powers{};
        powers[0] = 1;
        for (std::size_t i = 1; i < powers.size(); ++i)
            powers[i] = powers[i - 1] * 10;
        return powers;
    }();
    Q_ASSERT(n >= 0 && n < static_cast<int>(table.size()));
    return table[static_cast<std::size_t>(n)];
}

constexpr double kExactWhole = 4503599627370496.0; // 2^52

// Digits a double holds faithfully: every decimal of this many significant digits reads back
// from its nearest double.
constexpr int kFaithfulDigits = 15;

// A decimal as sign, significant digits and the position of the decimal point among them:
// digits "12345" with point 2 is 123.45, with point -1 is 0.0012345, with point 7 is 1234500.
// No digits is zero.
struct Digits {
    bool negative = false;
    char digits[24] = {};
    int count = 0;
    int point = 0;

    char at(int i) const { return i >= 0 && i < count ? digits[i] : '0'; }
};

// The shortest digits that read back as the same (finite) double.
Digits shortest(double value)
{
    Digits d;
    if (value == 0.0)
        return d;
    d.negative = value < 0;
    char text[64];
    const auto written =
        std::to_chars(text, text + sizeof text, std::fabs(value), std::chars_format::scientific);
    const char* c = text;
    const char* const end = written.ptr; // "d.ddde+XX" or "de-XX", no terminator
    for (; c != end && *c != 'e'; ++c)
        if (*c != '.')
            d.digits[d.count++] = *c;
    int exponent = 0;
    if (c != end && ++c != end && *c == '+')
        ++c;
    std::from_chars(c, end, exponent);
    d.point = exponent + 1;
    while (d.count > 0 && d.digits[d.count - 1] == '0')
        --d.count;
    return d;
}

// Binary arithmetic on decimal amounts lands near the decimal result, not on it: a product that
// NUMERIC gives as an exact half cent comes out a few units of the last binary place under it,
// and a difference of two large amounts carries their noise. Such a value is moved away from
// zero by its noise (its relative noise, at least a millionth and at most a ten-thousandth of
// the place rounded to), so that one that close to a half counts as the half. Amounts carry few
// enough places (cents, shares of percentages with four) that a value so near a half is one.
double towardHalf(double value, int places)
{
    if (places < -22 || places > 16)
        return value;
    const double place = places >= 0 ? 1.0 / power10(places) : power10(places);
    const double noise = std::clamp(std::fabs(value) * 1e-15, place * 1e-6, place * 1e-4);
    return value + std::copysign(noise, value);
}

// The decimal value of a finite double, for rounding at `places`.
Digits decimalValue(double value, int places)
{
    const Digits d = shortest(value);
    return d.count > kFaithfulDigits ? shortest(towardHalf(value, places)) : d;
}

// Keeps the digits down to `places` decimal places, the rest rounded off with halves away from
// zero.
void roundDigits(Digits& d, int places)
{
    const int keep = d.point + places;
    if (keep >= d.count)
        return;
    if (keep < 0) { // under half of the last place kept
        d.count = 0;
        return;
    }
    const bool up = d.digits[keep] >= '5';
    d.count = keep;
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[i] == '9')
            --i; // trailing nines become zeros and are dropped
        if (i >= 0) {
            ++d.digits[i];
            d.count = i + 1;
        } else {
            d.digits[0] = '1';
            d.count = 1;
            ++d.point;
        }
    }
    while (d.count > 0 && d.digits[d.count - 1] == '0')
        --d.count;
}

double toDouble(const Digits& d)
{
    if (d.count == 0)
        return 0.0;
    char text[48];
    const int length = std::snprintf(text, sizeof text, "0.%.*se%d", d.count, d.digits, d.point);
    double result = 0.0;
    std::from_chars(text, text + length, result);
    return d.negative ? -result : result;
}

// The common case without text: value x 10^places is nowhere near a half, so binary rounding of
// the scaled double lands where decimal rounding of its decimal value does. Scaled magnitudes
// below 1e9 carry an error under 4e-7 and a noise move (towardHalf) of at most 1e-6, both inside
// the margin kept from the half.
bool roundQuickly(double value, int places, double& result)
{
    if (places < -22 || places > 22)
        return false;
    const double scaledValue = places >= 0 ? value * power10(places) : value / power10(places);
    const double magnitude = std::fabs(scaledValue);
    if (magnitude >= 1e9 || std::fabs(magnitude - std::floor(magnitude) - 0.5) < 2e-6)
        return false;
    const double whole = std::round(scaledValue);
    result = places >= 0 ? whole / power10(places) : whole * power10(places);
    if (result == 0.0)
        result = 0.0; // no negative zero, as NUMERIC has none
    return true;
}

} // namespace

double round(double value, int places)
{
    if (!std::isfinite(value) || value == 0.0)
        return value == 0.0 ? 0.0 : value;
    double quick = 0.0;
    if (roundQuickly(value, places, quick))
        return quick;
    // A value moved by its noise may land on a decimal with no more places than asked for: the
    // double is then that decimal's, not the value's.
    Digits d = decimalValue(value, places);
    roundDigits(d, places);
    return toDouble(d);
}

qint64 scaled(double value, int places)
{
    Q_ASSERT(places >= 0 && places <= 9);
    return static_cast<qint64>(std::llround(round(value, places) * power10(places)));
}

FixedText toFixed(double value, int places)
{
    places = std::max(places, 0);
    if (std::isnan(value))
        value = 0.0;
    else if (std::isinf(value))
        value = std::copysign(std::numeric_limits<double>::max(), value);
    Digits d = decimalValue(value, places);
    roundDigits(d, places);

    FixedText text;
    text.negative = d.negative && d.count > 0;
    text.integer.reserve(std::max(d.point, 1));
    for (int i = 0; i < d.point; ++i)
        text.integer += QLatin1Char(d.at(i));
    if (text.integer.isEmpty())
        text.integer = QStringLiteral("0");
    text.fraction.reserve(places);
    for (int i = d.point; i < d.point + places; ++i)
        text.fraction += QLatin1Char(d.at(i));
    return text;
}

QString fixed(double value, int places)
{
    const FixedText text = toFixed(value, places);
    QString out = text.negative ? QStringLiteral("-") + text.integer : text.integer;
    if (!text.fraction.isEmpty())
        out += QLatin1Char('.') + text.fraction;
    return out;
}

QString groupThousands(QStringView integerDigits, QStringView separator)
{
    QString grouped;
    const qsizetype n = integerDigits.size();
    grouped.reserve(n + n / 3 * separator.size());
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            grouped += separator;
        grouped += integerDigits[i];
    }
    return grouped;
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

    // Otherwise from the shortest digits, rounded at kUnitPlaces.
    Digits d = shortest(value);
    roundDigits(d, kUnitPlaces);
    // digits[i] weighs 10^(point - 1 - i); units keep weights down to 10^-kUnitPlaces.
    Units units = 0;
    for (int i = 0; i < d.count; ++i)
        units = units * 10 + (d.digits[i] - '0');
    if (d.count > 0)
        units *= unitPower(d.point + kUnitPlaces - d.count);
    return d.negative ? -units : units;
}

double fromUnits(Units units)
{
    // Whole and fraction apart, the fraction's trailing zeros dropped, joined again as whole
    // units of the coarsest place that carries them: exact when below 2^53, and then one
    // division gives the nearest double. Sums held as running values are read on every row, so
    // this avoids 128-bit divisions where the amounts allow.
    const Units magnitude = units < 0 ? -units : units;
    qint64 whole = 0;
    qint64 fraction = 0;
    if (magnitude <= std::numeric_limits<qint64>::max()) {
        const auto m = static_cast<qint64>(magnitude);
        whole = m / kUnitsPerOne;
        fraction = m % kUnitsPerOne;
    } else {
        const Units w = magnitude / kUnitsPerOne;
        if (w < static_cast<Units>(kExactWhole)) {
            whole = static_cast<qint64>(w);
            fraction = static_cast<qint64>(magnitude - w * kUnitsPerOne);
        } else {
            whole = -1; // beyond 2^52: through text
        }
    }
    if (whole >= 0) {
        int places = kUnitPlaces;
        while (places > 0 && fraction % 10 == 0) {
            fraction /= 10;
            --places;
        }
        qint64 joined = 0;
        if (!__builtin_mul_overflow(whole, static_cast<qint64>(unitPower(places)), &joined) &&
            !__builtin_add_overflow(joined, fraction, &joined) &&
            joined < static_cast<qint64>(kExactWhole) * 2) {
            const double value = static_cast<double>(joined) / power10(places);
            return units < 0 ? -value : value;
        }
    }

    int places = kUnitPlaces;
    while (places > 0 && units % 10 == 0) {
        units /= 10;
        --places;
    }
    char text[64];
    char* end = text + sizeof text;
    char* c = end;
    *--c = '\0';
    Units rest = units < 0 ? -units : units;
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

void Sum::addReal(double value, int sign)
{
    if (!(std::fabs(value) < kUnitsLimit)) {
        m_binary += sign * value;
        return;
    }
    const Units units = toUnits(value);
    addUnits(sign < 0 ? -units : units);
}

void Sum::addUnits(Units units)
{
    if (__builtin_add_overflow(m_units, units, &m_units))
        m_overflow = true;
}

} // namespace decimal
