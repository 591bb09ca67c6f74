#pragma once

#include <QString>
#include <QTest>

// Amounts at and near half a cent, the table every rounding path of the report is tested with
// (the decimal module, the display formatter, the numeric edit, report calcs, the host
// database's round on both engines). Each case is an expression of literals: C++ computes its
// double, the SQL text computes the same on either engine (SQLite in binary, PostgreSQL in
// NUMERIC). `cents` is the amount rounded to two places, halves away from zero on the decimal
// value, written with a '.' and no separators.
struct NearHalfCase {
    const char* name;
    const char* sql;
    double value;
    const char* cents;
};

#define KALMO_NEAR_HALF(name, expression, cents)                                                   \
    {                                                                                              \
        name, #expression, expression, cents                                                       \
    }

inline constexpr NearHalfCase kNearHalfCases[] = {
    // literals whose nearest double lies under the half: their decimal digits count
    KALMO_NEAR_HALF("1.005", 1.005, "1.01"),
    KALMO_NEAR_HALF("2125.425", 2125.425, "2125.43"),
    KALMO_NEAR_HALF("17309.225", 17309.225, "17309.23"),
    KALMO_NEAR_HALF("0.285", 0.285, "0.29"),
    KALMO_NEAR_HALF("0.125", 0.125, "0.13"),
    KALMO_NEAR_HALF("-0.005", -0.005, "-0.01"),
    KALMO_NEAR_HALF("-2.675", -2.675, "-2.68"),
    KALMO_NEAR_HALF("carry through nines", 99.995, "100.00"),
    // the largest amounts whose half cent a double holds (15 significant digits)
    KALMO_NEAR_HALF("999999999999.995", 999999999999.995, "1000000000000.00"),
    KALMO_NEAR_HALF("-99999999999.995", -99999999999.995, "-100000000000.00"),
    // just under the half in decimal: stays under
    KALMO_NEAR_HALF("1.0049999999", 1.0049999999, "1.00"),
    KALMO_NEAR_HALF("2125.424999", 2125.424999, "2125.42"),
    KALMO_NEAR_HALF("a negative that rounds to zero", -0.004999, "0.00"),
    // binary arithmetic landing next to a decimal half counts as the half
    KALMO_NEAR_HALF("product at a half", 100.02 * 21.25, "2125.43"),
    KALMO_NEAR_HALF("negative product at a half", -100.02 * 21.25, "-2125.43"),
    KALMO_NEAR_HALF("difference at a half", 1523074.315 - 1516095.77, "6978.55"),
    KALMO_NEAR_HALF("sum with binary noise", 0.1 + 0.2, "0.30"),
};

// The table as a test's data: the columns "value" (double) and "cents" (QString).
inline void addNearHalfRows()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("cents");
    for (const NearHalfCase& c : kNearHalfCases)
        QTest::newRow(c.name) << c.value << QString::fromLatin1(c.cents);
}
