// Layouts as data: what the reader fills in when a key is left out, how it reports a malformed
// layout, and the display formats and fonts the layouts name.
#include "displayformat.h"
#include "layoutreader.h"
#include "nearhalf.h"
#include "reporterror.h"
#include "styles.h"

#include <QFontInfo>
#include <QGuiApplication>
#include <QTest>

using namespace report;

// Feeds small literal layouts, numbers, dates and font names to the report library and compares
// what comes back. Qt Test pairs the slots by name: a slot ending in _data fills a table, and its
// namesake then runs once per row, fetching each column by the same name and type it was added
// with. The reader tests check either the defaults in a finished Layout or the parts of the
// LayoutError thrown. The formatter tests fix the locale themselves, so the results do not depend
// on the machine's language; the font test does depend on the fonts installed there.
class TestReportLayout : public QObject
{
    Q_OBJECT
private slots:
    void omittedKeysTakeDefaults();
    void malformed_data();
    void malformed();
    void missingFile();
    void numbers_data();
    void numbers();
    void numbersNearHalf_data();
    void numbersNearHalf();
    void datesAndValues_data();
    void datesAndValues();
    void fontsResolveToInstalledTwins_data();
    void fontsResolveToInstalledTwins();
};

void TestReportLayout::omittedKeysTakeDefaults()
{
    // The second argument does not have to name a file on disk: the JSON comes from the literal.
    // In malformed() the name passed this way comes back as the error's path.
    const Layout l = LayoutReader::read(R"({
      "page": {"orientation": "landscape"},
      "pipeline": "p",
      "font": {"family": "Verdana", "size": 8},
      "bands": {"detail": {"height": 4, "elements": [
        {"type": "field", "name": "f", "field": "A", "font": {"bold": true}},
        {"type": "shape", "name": "s", "width": 5, "height": 5},
        {"type": "line", "name": "l"}
      ]}}
    })",
                                        "defaults.json");
    QCOMPARE(l.page.width, 297.0); // A4 turned
    QCOMPARE(l.page.height, 210.0);
    // 6.35 mm is a quarter of an inch (25.4 / 4).
    QCOMPARE(l.page.marginLeft, 6.35);
    QCOMPARE(l.passes, 1);
    QCOMPARE(l.cachePages, false);
    QCOMPARE(l.printJobName, QString("Report"));
    QCOMPARE(l.defaultDevice, Device::Screen);
    QVERIFY(l.output.showPrintDialog && !l.output.allowPrintToFile);
    // A band the JSON does not name tests false, so code that walks a layout has to check a band
    // before it dereferences it.
    QVERIFY(!l.title && !l.pageHeader && !l.summary && !l.pageFooter);
    // The dereference relies on the JSON above naming a detail band, and the reference is good
    // only as long as l lives.
    const Band& detail = *l.detail;
    QCOMPARE(detail.stretch, false);
    QCOMPARE(detail.visible, true);
    // Elements keep the order of the JSON array, so 0, 1 and 2 are the field, the shape and the
    // line.
    const Element& f = detail.elements[0];
    // The layout's font is every element's default; an element's font keys override one by one.
    QCOMPARE(f.font.family, QString("Verdana"));
    // The element gives a font object with nothing but "bold" in it, yet the size stays 8 from the
    // layout: the two fonts are merged, not swapped.
    QCOMPARE(f.font.size, 8.0);
    QCOMPARE(f.font.bold, true);
    QCOMPARE(f.align, HAlign::Left);
    QCOMPARE(f.color, QColor(Qt::black));
    // An invalid QColor stands for "no fill given". A shape differs: its missing fill becomes
    // white, as checked below.
    QVERIFY(!f.fill.isValid());
    QVERIFY(!f.blankWhenZero);
    const Element& s = detail.elements[1];
    QCOMPARE(s.fill, QColor(Qt::white)); // shapes: white fill, black outline
    QCOMPARE(s.outline, QColor(Qt::black));
    QCOMPARE(detail.elements[2].weight, 0.75);
    QCOMPARE(detail.elements[2].width, 0.0); // a rule across the band
}

// Each row is a layout that must be refused, the element to be blamed and a part of the message.
// Rows that use a detail band for some other purpose also give "pipeline": "p", because a detail
// band without a pipeline is an error of its own and could be reported instead of the one meant.
void TestReportLayout::malformed_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("element"); // the name, or the place of an unnamed element
    QTest::addColumn<QString>("message");
    // The text breaks off after the colon, so there is no element to blame and the error is put on
    // "layout", as it is for top-level keys.
    QTest::newRow("not JSON") << QByteArray("{\"bands\": ") << "layout"
                              << "not valid JSON";
    QTest::newRow("misspelt top-level key") << QByteArray(R"({"pages": {}})") << "layout"
                                            << "unknown key \"pages\"";
    QTest::newRow("passes out of range") << QByteArray(R"({"passes": 3})") << "layout"
                                         << "\"passes\" must be between 1 and 2";
    // A fault inside the page object is reported under "page", not under "layout".
    QTest::newRow("unknown paper without a size")
        << QByteArray(R"({"page": {"size": "B9"}})") << "page"
        << "unknown paper";
    // With no name to go by, the place is spelt out from the band, the array and an index that
    // counts from 0.
    QTest::newRow("element without a type")
        << QByteArray(R"({"bands": {"title": {"elements": [{"text": "x"}]}}})")
        << "bands.title.elements[0]"
        << "needs a \"type\"";
    QTest::newRow("unknown element type")
        << QByteArray(R"({"bands": {"title": {"elements": [{"type": "image"}]}}})")
        << "bands.title.elements[0]"
        << "\"type\" must be one of";
    // A key that belongs to another kind is refused rather than ignored.
    QTest::newRow("check-box key on a field")
        << QByteArray(
               R"({"pipeline": "p", "bands": {"detail": {"elements": [{"type": "field", "name": "campoX", "field": "A", "checked": true}]}}})")
        << "campoX"
        << "key \"checked\" is not known for a field";
    QTest::newRow("field without a column")
        << QByteArray(
               R"({"pipeline": "p", "bands": {"detail": {"elements": [{"type": "field", "name": "campoY"}]}}})")
        << "campoY"
        << "needs a \"field\"";
    // The quoted "10" is not converted to a number: a value of the wrong JSON type is an error
    // even when its text would parse.
    QTest::newRow("position as text")
        << QByteArray(
               R"({"bands": {"title": {"elements": [{"type": "label", "name": "rotulo", "left": "10"}]}}})")
        << "rotulo"
        << "\"left\" must be a number";
    QTest::newRow("bad colour")
        << QByteArray(
               R"({"bands": {"title": {"elements": [{"type": "label", "name": "cor", "color": "bluish"}]}}})")
        << "cor"
        << "is not a colour";
    // Right-aligned text needs a right edge to end at, and that comes from the width. The
    // left-aligned labels in this table have no width either, and their rows expect other errors.
    QTest::newRow("right-aligned text without a width")
        << QByteArray(
               R"({"bands": {"title": {"elements": [{"type": "label", "name": "direita", "align": "right"}]}}})")
        << "direita"
        << "needs a \"width\"";
    // The sub-report has a width and an inline layout but sits directly in the title band, so the
    // missing region is what must be reported.
    QTest::newRow("sub-report outside a region")
        << QByteArray(
               R"({"bands": {"title": {"elements": [{"type": "subReport", "name": "sub", "width": 10, "layout": {}}]}}})")
        << "sub"
        << "inside a region";
    // Here the sub-report is inside a region as required. The region has no name, but the error
    // goes to the sub-report, the innermost element at fault, and its path is still that of the
    // outer layout.
    QTest::newRow("sub-report file missing")
        << QByteArray(
               R"({"bands": {"title": {"elements": [{"type": "region", "width": 10, "elements": [{"type": "subReport", "name": "sub", "width": 10, "pipeline": "p", "file": "nao-existe.json"}]}]}}})")
        << "sub"
        << "cannot read the sub-report file";
    // "resetGroup" has to match a group declared in the layout, and this layout declares none.
    QTest::newRow("calc restarting on no group")
        << QByteArray(
               R"({"pipeline": "p", "bands": {"detail": {}, "summary": {"elements": [{"type": "calc", "name": "soma", "field": "V", "resetGroup": "grupo1"}]}}})")
        << "soma"
        << "names no group";
    // Names are shared by elements of different kinds: a label and a line clash just as two labels
    // would.
    QTest::newRow("name used twice")
        << QByteArray(
               R"({"bands": {"title": {"elements": [{"type": "label", "name": "dup"}, {"type": "line", "name": "dup"}]}}})")
        << "dup"
        << "used twice";
    QTest::newRow("group without break column")
        << QByteArray(R"({"pipeline": "p", "bands": {"detail": {}}, "groups": [{"name": "g1"}]})")
        << "g1"
        << "needs a \"breakOn\"";
    QTest::newRow("detail without a pipeline")
        << QByteArray(R"({"bands": {"detail": {}}})") << "layout"
        << "needs a \"pipeline\"";
    QTest::newRow("chart without a pipeline")
        << QByteArray(
               R"({"bands": {"summary": {"elements": [{"type": "chart", "name": "g", "width": 100, "height": 50, "x": {"field": "D"}, "series": [{"field": "V"}]}]}}})")
        << "g"
        << "needs a \"pipeline\"";
    QTest::newRow("chart without series")
        << QByteArray(
               R"({"bands": {"summary": {"elements": [{"type": "chart", "name": "g", "pipeline": "p", "width": 100, "height": 50, "x": {"field": "D"}}]}}})")
        << "g"
        << "at least one of \"series\"";
    // A series is blamed by its chart's name and its index from 0. The chart has a name, so the
    // place starts there and not at the band.
    QTest::newRow("misspelt key of a chart series")
        << QByteArray(
               R"({"bands": {"summary": {"elements": [{"type": "chart", "name": "g", "pipeline": "p", "width": 100, "height": 50, "x": {"field": "D"}, "series": [{"field": "V", "colour": "red"}]}]}}})")
        << "g.series[0]"
        << "\"colour\"";
    // An inline sub-report layout is checked while the outer one is read, and the band's own name,
    // "cab", is what the error carries.
    QTest::newRow("page header in a sub-report")
        << QByteArray(
               R"({"bands": {"title": {"elements": [{"type": "region", "width": 10, "elements": [{"type": "subReport", "name": "sub", "width": 10, "pipeline": "p", "layout": {"bands": {"pageHeader": {"name": "cab"}}}}]}]}}})")
        << "cab"
        << "a sub-report has no pageHeader band";
}

// The element must match exactly, but the message only has to contain the row's text, so its
// wording may grow around that part.
void TestReportLayout::malformed()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, element);
    QFETCH(QString, message);
    try {
        LayoutReader::read(json, "relatorios/ruim.json");
        // Reached only when read() did not throw. QFAIL records the failure and leaves the
        // function.
        QFAIL("the layout was accepted");
    } catch (const LayoutError& e) {
        QCOMPARE(e.path(), QString("relatorios/ruim.json"));
        QCOMPARE(e.element(), element);
        QVERIFY2(e.message().contains(message), qPrintable(e.message()));
        // text() puts the path and the element before the message, as in "relatorios/ruim.json:
        // campoX: ".
        QVERIFY(e.text().startsWith("relatorios/ruim.json: " + element + ": "));
    }
}

void TestReportLayout::missingFile()
{
    try {
        // To Qt's file classes a path that begins with ":/" is a resource built into the program,
        // so no file on the disk can turn up under this name.
        LayoutReader::readFile(":/nao/existe.json");
        QFAIL("read a missing file");
    } catch (const LayoutError& e) {
        QCOMPARE(e.path(), QString(":/nao/existe.json"));
        QVERIFY(e.message().contains("cannot read the file"));
    }
}

// Every format is written with '.' for decimals and ',' for thousands whatever the locale; only
// the output changes, so each row lists both results.
void TestReportLayout::numbers_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("brazil");  // ',' decimals, '.' thousands
    QTest::addColumn<QString>("english"); // '.' decimals, ',' thousands
    // money and counts as the layouts print them
    QTest::newRow("money") << 1234567.891 << "#,0.00;-#,0.00"
                           << "1.234.567,89"
                           << "1,234,567.89";
    // The section after ';' is used for negatives and brings its own minus. Adding another in
    // front would give "--1,234.50".
    QTest::newRow("money, negative section") << -1234.5 << "#,0.00;-#,0.00"
                                             << "-1.234,50"
                                             << "-1,234.50";
    // The '0' placeholders force digits out, so zero prints as "0.00" and not as nothing.
    QTest::newRow("money, zero is not blank") << 0.0 << "#,0.00;-#,0.00"
                                              << "0,00"
                                              << "0.00";
    QTest::newRow("below a hundred, no separator") << 99.9 << "#,0.00;-#,0.00"
                                                   << "99,90"
                                                   << "99.90";
    QTest::newRow("count") << 1234.0 << "#,0;-#,0"
                           << "1.234"
                           << "1,234";
    QTest::newRow("count, negative") << -5.0 << "#,0;-#,0"
                                     << "-5"
                                     << "-5";
    // rounding
    QTest::newRow("rounds half up") << 2.675000001 << "#,0.00"
                                    << "2,68"
                                    << "2.68";
    // The sign has to be judged after rounding: -0.004 becomes 0.00, and going by the raw value
    // would print "-0.00".
    QTest::newRow("a negative that rounds to zero has no minus") << -0.004 << "#,0.00;-#,0.00"
                                                                 << "0,00"
                                                                 << "0.00";
    // grammar
    QTest::newRow("no negative section: a minus in front") << -1000.0 << "#,0.00"
                                                           << "-1.000,00"
                                                           << "-1,000.00";
    // Each '#' after the point prints a digit only if there is one: 12.5 gives "12.5", where
    // "0.000" would give "12.500".
    QTest::newRow("optional decimals") << 12.5 << "0.###"
                                       << "12,5"
                                       << "12.5";
    QTest::newRow("literal prefix") << 5.0 << "\"R$ \"#,0.00"
                                    << "R$ 5,00"
                                    << "R$ 5.00";
    // The third section is for zero alone, and its quoted text replaces the digits altogether.
    QTest::newRow("zero section") << 0.0 << "#,0.00;-#,0.00;\"-\""
                                  << "-"
                                  << "-";
    // Without a format there is no grouping and no fixed number of decimals, but the decimal sign
    // still follows the locale.
    QTest::newRow("no format: plain number") << 1234.5 << ""
                                             << "1234,5"
                                             << "1234.5";
}

void TestReportLayout::numbers()
{
    QFETCH(double, value);
    QFETCH(QString, format);
    QFETCH(QString, brazil);
    QFETCH(QString, english);
    // A default-constructed QLocale is a copy of the current default, kept here to be put back.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    // The formatter is given no locale and so has to pick up the default just set; that is why a
    // new one is made after each change.
    const QString br = DisplayFormatter().number(value, format);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QString en = DisplayFormatter().number(value, format);
    // Restored before the comparisons, because a failing QCOMPARE returns at once and would leave
    // the later tests with the English default.
    QLocale::setDefault(saved);
    QCOMPARE(br, brazil);
    QCOMPARE(en, english);
}

// The near-half table through the formatter, with and without a negative section.
void TestReportLayout::numbersNearHalf_data()
{
    // The shared helper has to add the columns "value" and "cents", which are the ones fetched
    // below.
    addNearHalfRows();
}

void TestReportLayout::numbersNearHalf()
{
    QFETCH(double, value);
    QFETCH(QString, cents);
    const DisplayFormatter english(QLocale(QLocale::English, QLocale::UnitedStates));
    QCOMPARE(english.number(value, QStringLiteral("0.00")), cents);
    // Both formats must give the same text: the minus may come from the formatter or from the
    // negative section, and rounding must not depend on which.
    QCOMPARE(english.number(value, QStringLiteral("0.00;-0.00")), cents);
}

void TestReportLayout::datesAndValues_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("blankWhenZero");
    QTest::addColumn<QString>("expected");
    // Day 2, month 3 and minute 5 all differ, so a swapped day and month, or a month printed for
    // the minutes, shows in the result.
    const QDateTime moment(QDate(2026, 3, 2), QTime(14, 5, 9));
    const int text = int(DataType::String), date = int(DataType::Date),
              stamp = int(DataType::DateTime);
    QTest::newRow("date") << QVariant(QDate(2026, 3, 2)) << date << "dd/mm/yyyy" << false
                          << "02/03/2026";
    QTest::newRow("short date when no format")
        << QVariant(QDate(2026, 3, 2)) << date << "" << false << "02/03/2026";
    QTest::newRow("printing time")
        << QVariant(moment) << stamp << "dd/mm/yyyy hh:nn" << false << "02/03/2026 14:05";
    // The same letters mean the month in a date. Reading them so here would print "14:03".
    QTest::newRow("mm after an hour is minutes")
        << QVariant(moment) << stamp << "hh:mm" << false << "14:05";
    QTest::newRow("short forms") << QVariant(QDate(2026, 3, 2)) << date << "d/m/yy" << false
                                 << "2/3/26";
    QTest::newRow("weekday name, locale language")
        << QVariant(QDate(2026, 3, 2)) << date << "dddd" << false << "segunda-feira";
    // SQLite hands dates back as ISO text; a bucket label in the same column prints as it is.
    QTest::newRow("ISO text under a date format")
        << QVariant(QString("2026-03-02")) << text << "dd/mm/yyyy" << false << "02/03/2026";
    QTest::newRow("label under a date format")
        << QVariant(QString("VENCIDOS")) << text << "dd/mm/yyyy" << false << "VENCIDOS";
    // A null prints as nothing even under a number format; it is not turned into "0,00".
    QTest::newRow("null") << QVariant() << text << "#,0.00" << false << "";
    // The flag wins over the format, which by itself would print "0,00".
    QTest::newRow("blank when zero")
        << QVariant(0.0) << int(DataType::Float) << "#,0.00;-#,0.00" << true << "";
    QTest::newRow("not blank when not zero")
        << QVariant(0.01) << int(DataType::Float) << "#,0.00;-#,0.00" << true << "0,01";
    QTest::newRow("integer column, no format")
        << QVariant(qint64(123456)) << int(DataType::Integer) << "" << false << "123456";
    // The column type decides when there is no format: currency gets grouping and two decimals,
    // while the integer above prints its bare digits.
    QTest::newRow("currency variable, no format")
        << QVariant(-1234.5) << int(DataType::Currency) << "" << false << "-1.234,50";
}

void TestReportLayout::datesAndValues()
{
    QFETCH(QVariant, value);
    QFETCH(int, type);
    QFETCH(QString, format);
    QFETCH(bool, blankWhenZero);
    QFETCH(QString, expected);
    const DisplayFormatter f(QLocale(QLocale::Portuguese, QLocale::Brazil));
    // The type went through the table as an int and is cast back here.
    QCOMPARE(f.value(value, DataType(type), format, blankWhenZero), expected);
}

// The right-hand names have to be installed on the machine that runs the tests, or every row
// fails.
void TestReportLayout::fontsResolveToInstalledTwins_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("resolved");
    QTest::newRow("Arial: same metrics") << "Arial"
                                         << "Liberation Sans";
    QTest::newRow("Verdana") << "Verdana"
                             << "DejaVu Sans";
    QTest::newRow("Tahoma") << "Tahoma"
                            << "DejaVu Sans";
}

void TestReportLayout::fontsResolveToInstalledTwins()
{
    QFETCH(QString, family);
    QFETCH(QString, resolved);
    FontSpec spec;
    spec.family = family;
    // QFontInfo tells which font was really matched; QFont::family() would just repeat the name
    // that was asked for.
    QCOMPARE(QFontInfo(StyleTable::makeFont(spec)).family(), resolved);
}

QTEST_MAIN(TestReportLayout)
#include "tst_reportlayout.moc"
