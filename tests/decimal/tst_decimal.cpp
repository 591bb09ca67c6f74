// The decimal module: rounding on the decimal value (the near-half table and the edges of
// places and magnitude), fixed-place text, and exact sums of amounts.
#include "decimal.h"
#include "nearhalf.h"

#include <QTest>
#include <cmath>
#include <limits>

namespace
{

// Doubles compared bit for bit (QCOMPARE on doubles is fuzzy), shown with every digit.
#define COMPARE_EXACTLY(actual, expected)                                                          \
    QVERIFY2(                                                                                      \
        (actual) == (expected),                                                                    \
        qPrintable(                                                                                \
            QStringLiteral("%1, expected %2").arg(actual, 0, 'g', 17).arg(expected, 0, 'g', 17)))

} // namespace

class TestDecimal : public QObject
{
    Q_OBJECT

private slots:
    void nearHalf_data();
    void nearHalf();
    void roundingEdges_data();
    void roundingEdges();
    void fixedText_data();
    void fixedText();
    void sums();
    void sumsBeyondAmounts();
};

void TestDecimal::nearHalf_data()
{
    addNearHalfRows();
}

void TestDecimal::nearHalf()
{
    QFETCH(double, value);
    QFETCH(QString, cents);
    QCOMPARE(decimal::fixed(value, 2), cents);
    COMPARE_EXACTLY(decimal::cents(value), cents.toDouble());
    QCOMPARE(decimal::scaled(value, 2), std::llround(cents.toDouble() * 100));
}

void TestDecimal::roundingEdges_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("places");
    QTest::addColumn<double>("rounded");
    QTest::newRow("half to a whole number") << 2.5 << 0 << 3.0;
    QTest::newRow("negative half to a whole number") << -2.5 << 0 << -3.0;
    QTest::newRow("hundreds") << 1250.0 << -2 << 1300.0;
    QTest::newRow("hundreds, under the half") << 1249.99 << -2 << 1200.0;
    QTest::newRow("more places than the value has") << 1.5 << 4 << 1.5;
    QTest::newRow("far below the last place") << 1e-9 << 2 << 0.0;
    QTest::newRow("four places of an index") << 0.00015 << 4 << 0.0002;
    // 9999999999999.995 has 16 digits: its double is 9999999999999.994140625, which a double
    // cannot tell from 9999999999999.994, so it rounds down (NUMERIC keeps the half)
    QTest::newRow("beyond the digits a double holds") << 9999999999999.995 << 2 << 9999999999999.99;
    QTest::newRow("already whole, huge") << 1e300 << 2 << 1e300;
    QTest::newRow("infinity passes")
        << std::numeric_limits<double>::infinity() << 2 << std::numeric_limits<double>::infinity();
}

void TestDecimal::roundingEdges()
{
    QFETCH(double, value);
    QFETCH(int, places);
    QFETCH(double, rounded);
    COMPARE_EXACTLY(decimal::round(value, places), rounded);
}

void TestDecimal::fixedText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("places");
    QTest::addColumn<QString>("text");
    QTest::newRow("no places") << 1234.5 << 0 << "1235";
    QTest::newRow("zeros to fill the places") << 1.5 << 4 << "1.5000";
    QTest::newRow("a negative rounding to zero has no sign") << -0.004 << 2 << "0.00";
    QTest::newRow("past a double's digits: zeros, no exponent")
        << 1e20 << 2 << "100000000000000000000.00";
    QTest::newRow("tiny: zeros, no exponent") << 1.25e-7 << 9 << "0.000000125";
    QTest::newRow("NaN as zero") << std::nan("") << 2 << "0.00";
}

void TestDecimal::fixedText()
{
    QFETCH(double, value);
    QFETCH(int, places);
    QFETCH(QString, text);
    QCOMPARE(decimal::fixed(value, places), text);
}

void TestDecimal::sums()
{
    // amounts whose binary sum drifts
    decimal::Sum tenths;
    double binary = 0;
    for (int i = 0; i < 100000; ++i) {
        tenths.add(0.1);
        binary += 0.1;
    }
    QVERIFY(binary != 10000.0);
    COMPARE_EXACTLY(tenths.value(), 10000.0);

    decimal::Sum sevenths;
    for (int i = 0; i < 100000; ++i)
        sevenths.add(0.7);
    sevenths.add(0.005);
    COMPARE_EXACTLY(sevenths.value(), 70000.005);
    QCOMPARE(decimal::fixed(sevenths.value(), 2), QStringLiteral("70000.01"));

    // a product with binary noise counts as its decimal; a window takes it out again
    decimal::Sum window;
    window.add(100.02 * 21.25);
    window.add(qint64(3));
    COMPARE_EXACTLY(window.value(), 2128.425);
    window.subtract(100.02 * 21.25);
    COMPARE_EXACTLY(window.value(), 3.0);
    QCOMPARE(window.units(), decimal::Units(3) * decimal::kUnitsPerOne);

    // large amounts with cents, and whole amounts past 2^52 hundredths
    decimal::Sum large;
    large.add(1234567890123.45);
    large.add(70000000000000.0);
    large.add(-0.45);
    COMPARE_EXACTLY(large.value(), 71234567890123.0);

    // sums whose digits no longer fit a double's whole numbers: the nearest double
    decimal::Sum digits;
    digits.add(12345678901.23);
    digits.add(0.004567);
    COMPARE_EXACTLY(digits.value(), 12345678901.234567);
    digits.subtract(12345678901.23);
    digits.add(-0.004567);
    COMPARE_EXACTLY(digits.value(), 0.0);
    decimal::Sum widest;
    for (int i = 0; i < 10; ++i)
        widest.add(999999999999999.0 - 0.5);
    COMPARE_EXACTLY(widest.value(), 9999999999999985.0);
}

void TestDecimal::sumsBeyondAmounts()
{
    // magnitudes beyond amounts add in binary beside the exact part
    decimal::Sum sum;
    sum.add(1e20);
    sum.add(0.1);
    sum.add(0.2);
    COMPARE_EXACTLY(sum.value(), 1e20);
    sum.subtract(1e20);
    COMPARE_EXACTLY(sum.value(), 0.3);

    // the units overflow past 10^26: reported, not wrapped silently
    decimal::Sum huge;
    for (int i = 0; i < 200; ++i)
        huge.add(std::numeric_limits<qint64>::max());
    QVERIFY(!huge.overflowed());
    for (int i = 0; i < 20000000 && !huge.overflowed(); ++i)
        huge.add(std::numeric_limits<qint64>::max());
    QVERIFY(huge.overflowed());
}

QTEST_GUILESS_MAIN(TestDecimal)
#include "tst_decimal.moc"
