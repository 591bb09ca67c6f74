// The engine end to end: layouts read from resources, rows from an in-memory SQLite database,
// output written to PDF and read back with positions (pdftotext -bbox), in millimetres.
#include "error.h"
#include "layoutreader.h"
#include "memorydb.h"
#include "pagepainter.h"
#include "pagestore.h"
#include "pdfexport.h"
#include "pdftext.h"
#include "query.h"
#include "report.h"
#include "reporterror.h"
#include "reportrun.h"
#include "value.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <optional>
#include <unistd.h>

namespace
{

constexpr double kTolerance = 0.5; // mm

// Rows of the grouped fixture: three days; the first with two launch types, the second long
// enough to run onto the next page, the third with a zero value and a long note.
struct GroupedData : MemoryDatabase {
    GroupedData()
    {
        exec("create table movimentos (id integer, data date, tipo varchar(10), doc varchar(20), "
             "valor numeric(18,2), "
             "obs varchar(400))");
        exec("create table resumo (data date, grupo varchar(30), valor numeric(18,2))");
        int id = 0;
        auto add = [&](const QString& day, const QString& tipo, const QString& doc, double valor,
                       const QString& obs = {}) {
            exec("insert into movimentos values (:id, :data, :tipo, :doc, :valor, :obs)",
                 {{"id", ++id},
                  {"data", QDate::fromString(day, Qt::ISODate)},
                  {"tipo", tipo},
                  {"doc", doc},
                  {"valor", valor},
                  {"obs", obs.isEmpty() ? QVariant() : obs}});
        };
        add("2026-03-02", "A", "A-001", 100.5);
        add("2026-03-02", "A", "A-002", 200);
        add("2026-03-02", "A", "A-003", 1234.56);
        add("2026-03-02", "B", "B-001", -50);
        add("2026-03-02", "B", "B-002", 10);
        for (int i = 1; i <= 90; ++i)
            add("2026-03-03", "A", QStringLiteral("L-%1").arg(i, 3, 10, QLatin1Char('0')), i * 10);
        add("2026-03-04", "B", "Z-ZERO", 0);
        add("2026-03-04", "B", "Z-LONGO", 75.25,
            "Observação longa que não cabe numa linha só da coluna e por isso faz a faixa de "
            "detalhe crescer "
            "até caber o texto inteiro, quebrado entre palavras.");
        exec("insert into resumo values ('2026-03-02', 'Compras', 1535.06), ('2026-03-02', "
             "'Vendas', -40), "
             "('2026-03-03', 'Compras', 40950)");
    }
};

// The grouped fixture bound to its data, with the handlers the layout names.
struct GroupedReport {
    explicit GroupedReport(GroupedData& data,
                           const QString& resumoSql =
                               "select grupo, valor from resumo where data = :data order by grupo")
        : movimentos(data.alias()), resumo(data.alias()),
          report(report::LayoutReader::readFile(":/report/fixtures/grouped.json"))
    {
        movimentos.setSqlText(
            "select data, tipo, doc, valor, obs from movimentos order by data, tipo, id");
        resumo.setSqlText(resumoSql);
        report.setPipeline("movimentos", movimentos);
        report.setPipeline("resumo", resumo);
        report.setHandler("inicio", [this](report::Report&) { ++starts; });
        report.setHandler("rodapeDataAntes", [this](report::Report& r) {
            // The footer closes the group of the row it prints: the engine's row, not the
            // query's cursor, which already stands on the next day.
            const QDate day = r.pipeline("movimentos").value("DATA").toDate();
            footerDays << day;
            resumo.close();
            resumo.paramByName("data").setDate(day);
            resumo.open();
        });
    }
    db::Query movimentos;
    db::Query resumo;
    report::Report report;
    int starts = 0;
    QList<QDate> footerDays;
};

bool near(double actual, double expected)
{
    return std::fabs(actual - expected) <= kTolerance;
}

// Words on the same line as w (tops within the tolerance).
std::vector<PdfWord> sameLine(const PdfText& pdf, const PdfWord& w)
{
    std::vector<PdfWord> line;
    for (const PdfWord& o : pdf.onPage(w.page))
        if (near(o.top, w.top))
            line.push_back(o);
    return line;
}

} // namespace

class TestReportGeneration : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void positions_data();
    void positions();
    void pageNumberOfPageCount();
    void groupHeaderReprintedOnContinuedPage();
    void totalsAndBlankWhenZero_data();
    void totalsAndBlankWhenZero();
    void memoStretchesItsBand();
    void subReportInRegionFollowsTheFooter();
    void footerPreparedTwiceCountsOnce();
    void calcSumsAreDecimal_data();
    void calcSumsAreDecimal();
    void chartDrawsItsRowsAndIsNeverCut();
    void regionBeginsANewPage();
    void handlersChangeElementsAndBands();
    void handlersMustBeRegistered();
    void bandsKeptTogetherAcrossAPageBreak_data();
    void bandsKeptTogetherAcrossAPageBreak();
    void numbersShrinkToFitTheirBox();
    void itemTagsNameTheRowPrinted();
    void datasetErrorLeavesDestinationUntouched();
    void unusableDestination_data();
    void unusableDestination();

private:
    QLocale m_savedLocale;
    QTemporaryDir m_dir;
    PdfText m_pdf;
    int m_starts = 0;
    QList<QDate> m_footerDays;
};

void TestReportGeneration::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_savedLocale = QLocale();
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    GroupedData data;
    GroupedReport grouped(data);
    const QString path = m_dir.filePath("grouped.pdf");
    report::exportPdf(grouped.report, path);
    m_starts = grouped.starts;
    m_footerDays = grouped.footerDays;
    m_pdf = PdfText::read(path);
    QVERIFY2(m_pdf.error.isEmpty(), qPrintable(m_pdf.error));
}

void TestReportGeneration::cleanupTestCase()
{
    QLocale::setDefault(m_savedLocale);
}

void TestReportGeneration::positions_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("word");
    QTest::addColumn<double>("left");  // NaN: not checked
    QTest::addColumn<double>("right"); // NaN: not checked
    QTest::addColumn<double>("top");
    const double any = std::nan("");
    // Page margins are 10 mm; the page header is 12 mm; positions are band + element offsets.
    QTest::newRow("title, page header") << 1 << "Relatório" << 10.0 << any << 11.0;
    QTest::newRow("date group header label") << 1 << "Dia:" << 10.0 << any << 23.0;
    QTest::newRow("date field with format") << 1 << "02/03/2026" << 22.0 << any << 23.0;
    QTest::newRow("type group header, below the date header")
        << 1 << "Tipo:" << 14.0 << any << 29.5;
    QTest::newRow("first detail line") << 1 << "A-001" << 14.0 << any << 35.0;
    // Right-aligned fields end at their box's right edge (10 + 70 + 30), whatever their width.
    QTest::newRow("right-aligned amount") << 1 << "1.234,56" << any << 110.0 << 45.0;
    QTest::newRow("page footer, right-aligned") << 1 << "Página" << any << any << 282.0;
    QTest::newRow("page footer, printing time")
        << 1 << QDate::currentDate().toString("dd/MM/yyyy") << 10.0 << any << 282.0;
}

void TestReportGeneration::positions()
{
    QFETCH(int, page);
    QFETCH(QString, word);
    QFETCH(double, left);
    QFETCH(double, right);
    QFETCH(double, top);
    const PdfWord* w = m_pdf.find(word, page);
    QVERIFY2(w, qPrintable("not found: " + word + " in: " + m_pdf.pageText(page)));
    if (!std::isnan(left))
        QVERIFY2(near(w->left, left),
                 qPrintable(QString("left %1, expected %2").arg(w->left).arg(left)));
    if (!std::isnan(right))
        QVERIFY2(near(w->right, right),
                 qPrintable(QString("right %1, expected %2").arg(w->right).arg(right)));
    QVERIFY2(near(w->top, top), qPrintable(QString("top %1, expected %2").arg(w->top).arg(top)));
}

void TestReportGeneration::pageNumberOfPageCount()
{
    QVERIFY(m_pdf.pages >= 3);
    QCOMPARE(m_starts, 2); // two passes, each raises the report's BeforePrint once
    for (int page = 1; page <= m_pdf.pages; ++page) {
        const QString expected = QString("Página %1 de %2").arg(page).arg(m_pdf.pages);
        QVERIFY2(m_pdf.pageText(page).contains(expected), qPrintable(m_pdf.pageText(page)));
        // "Página N de M" ends at the right edge of its box: 10 + 140 + 50.
        const PdfWord* total = m_pdf.find(QString::number(m_pdf.pages), page,
                                          m_pdf.count(QString::number(m_pdf.pages), page) - 1);
        QVERIFY(total);
        QVERIFY2(near(total->right, 200.0), qPrintable(QString::number(total->right)));
    }
}

void TestReportGeneration::groupHeaderReprintedOnContinuedPage()
{
    // The second day runs over page 1 into page 2: page 2 opens with its header again, right
    // under the page header, then carries on with its lines.
    const PdfWord* dia = m_pdf.find("Dia:", 2);
    QVERIFY(dia);
    QVERIFY(near(dia->top, 23.0));
    const PdfWord* date = m_pdf.find("03/03/2026", 2);
    QVERIFY(date);
    QVERIFY(near(date->top, 23.0));
    QVERIFY(m_pdf.find("03/03/2026", 1)); // the day started on page 1
    // The launch-type group has no reprint: the next word down is a detail line.
    const auto words = m_pdf.onPage(2);
    const auto next = std::find_if(words.begin(), words.end(),
                                   [](const PdfWord& w) { return near(w.top, 29.0); });
    QVERIFY(next != words.end());
    QVERIFY2(next->text.startsWith("L-"), qPrintable(next->text));
    // Each footer's handler saw the day it closes, in order, once per preparation.
    QVERIFY(m_footerDays.size() >= 6);
    QCOMPARE(m_footerDays.first(), QDate(2026, 3, 2));
    QCOMPARE(m_footerDays.last(), QDate(2026, 3, 4));
}

void TestReportGeneration::totalsAndBlankWhenZero_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("occurrence");
    QTest::addColumn<QString>("atRight110"); // the blank-when-zero column; "" must print nothing
    QTest::addColumn<QString>("atRight140"); // the column without it
    QTest::newRow("type A subtotal and count") << "Subtotal" << 0 << "1.535,06"
                                               << "3";
    QTest::newRow("type B subtotal, negative") << "Subtotal" << 1 << "-40,00"
                                               << "2";
    QTest::newRow("second day: 90 lines over two pages") << "Subtotal" << 2 << "40.950,00"
                                                         << "90";
    QTest::newRow("first day total") << "Total" << 0 << "1.495,06"
                                     << "";
    QTest::newRow("grand total") << "geral" << 0 << "42.520,31"
                                 << "";
    // A zero amount: blank in the blank-when-zero column, "0,00" in the other.
    QTest::newRow("zero line") << "Z-ZERO" << 0 << ""
                               << "0,00";
}

void TestReportGeneration::totalsAndBlankWhenZero()
{
    QFETCH(QString, label);
    QFETCH(int, occurrence);
    QFETCH(QString, atRight110);
    QFETCH(QString, atRight140);
    const PdfWord* w = m_pdf.find(label, 0, occurrence);
    QVERIFY2(w, qPrintable(label));
    QString at110, at140;
    for (const PdfWord& o : sameLine(m_pdf, *w)) {
        if (near(o.right, 110.0))
            at110 = o.text;
        if (near(o.right, 140.0))
            at140 = o.text;
    }
    QCOMPARE(at110, atRight110);
    QCOMPARE(at140, atRight140);
}

void TestReportGeneration::memoStretchesItsBand()
{
    const PdfWord* first = m_pdf.find("Observação");
    QVERIFY(first);
    QVERIFY(near(first->left, 145.0));
    const PdfWord* last = m_pdf.find("palavras.");
    QVERIFY(last);
    QVERIFY2(last->top > first->top + 6, "the note wraps onto several lines");
    // The band grew: the type footer below starts under the note's last line.
    const PdfWord* subtotal =
        m_pdf.find("Subtotal", last->page, m_pdf.count("Subtotal", last->page) - 1);
    QVERIFY(subtotal);
    QVERIFY2(subtotal->top >= last->bottom - 0.1,
             qPrintable(QString("%1 < %2").arg(subtotal->top).arg(last->bottom)));
}

void TestReportGeneration::subReportInRegionFollowsTheFooter()
{
    // First day's footer: "Total do dia" line, then the region at 20 mm with the sub-report's
    // title, one line per summary row of that day, and its own sum.
    const PdfWord* total = m_pdf.find("Total");
    QVERIFY(total);
    const PdfWord* grupo = m_pdf.find("Grupo");
    QVERIFY(grupo);
    QVERIFY(near(grupo->left, 10 + 20 + 1));
    QVERIFY(near(grupo->top, total->top - 1 + 7 + 0.5));
    const PdfWord* compras = m_pdf.find("Compras");
    const PdfWord* vendas = m_pdf.find("Vendas");
    QVERIFY(compras && vendas);
    QVERIFY(near(compras->top, grupo->top + 5));
    QVERIFY(near(vendas->top, grupo->top + 10));
    QString sum;
    for (const PdfWord& o : sameLine(m_pdf, *vendas))
        if (near(o.right, 10 + 20 + 110))
            sum = o.text;
    QCOMPARE(sum, QString("-40,00"));
    // The sub-report's sum closes its list, and the date footer grew to hold it: the next day's
    // header comes after.
    const PdfWord* subtotal = m_pdf.find("1.495,06");
    QVERIFY(subtotal);
    const PdfWord* nextDay = m_pdf.find("03/03/2026");
    QVERIFY(nextDay && nextDay->top > vendas->bottom + 5 - kTolerance);
}

// A footer that does not fit at the bottom of a page moves to the next one and is prepared
// again: its BeforePrint runs twice, and its group's sums are the same both times, counted once.
void TestReportGeneration::footerPreparedTwiceCountsOnce()
{
    const QByteArray json = R"({
      "page": {"size": "custom", "width": 100, "height": 100, "margins": {"left": 10, "top": 10, "right": 10, "bottom": 10}},
      "pipeline": "linhas",
      "bands": {
        "pageHeader": {"height": 10, "elements": [{"type": "label", "text": "Topo"}]},
        "detail": {"height": 10, "elements": [{"type": "field", "field": "V", "width": 30, "align": "right"}]},
        "summary": {"height": 10, "elements": [{"type": "calc", "name": "geral", "field": "V", "left": 40, "width": 30, "align": "right", "format": "#,0"}]}
      },
      "groups": [{"name": "g", "breakOn": "G",
        "footer": {"name": "rodape", "height": 30, "beforePrint": "rodapeAntes", "elements": [
          {"type": "calc", "name": "soma", "field": "V", "resetGroup": "g", "left": 40, "width": 30, "align": "right", "format": "#,0"}]}}]
    })";
    MemoryDatabase data;
    data.exec("create table linhas (g integer, v integer)");
    data.exec("insert into linhas values (1,1),(1,2),(1,3),(1,4),(1,5),(1,6),(2,100),(2,200)");
    db::Query q(data.alias());
    q.setSqlText("select g, v from linhas order by g, v");
    report::Report r(report::LayoutReader::read(json, "twice.json"));
    r.setPipeline("linhas", q);
    QList<QPair<int, double>> prepared; // page, group sum at each preparation
    r.setHandler("rodapeAntes", [&](report::Report& rep) {
        prepared.append({rep.pageNumber(), rep.element("soma").calcValue});
    });
    const QString path = m_dir.filePath("twice.pdf");
    report::exportPdf(r, path);
    // 70 mm under the page header: six 10 mm lines leave 10 mm, too little for the 30 mm footer.
    const QList<QPair<int, double>> expected = {{1, 21}, {2, 21}, {2, 300}, {3, 300}};
    QCOMPARE(prepared, expected);
    const PdfText pdf = PdfText::read(path);
    QCOMPARE(pdf.pages, 3);
    QCOMPARE(pdf.count("21"), 1);
    QVERIFY(pdf.find("21", 2)); // printed once, on the page it moved to
    QCOMPARE(pdf.count("300"), 1);
    QVERIFY(pdf.find("321", 3));
}

// A chart reads its pipeline's rows when its band is laid out: one slot a row, a line segment
// between neighbouring points (a null value leaves its point out), a bar a non-null value from
// zero. A band split between pages is cut above it, never through it.
void TestReportGeneration::chartDrawsItsRowsAndIsNeverCut()
{
    const QByteArray json = R"({
      "page": {"size": "custom", "width": 100, "height": 100, "margins": {"left": 10, "top": 10, "right": 10, "bottom": 10}},
      "bands": {
        "summary": {"height": 10, "stretch": true, "elements": [
          {"type": "memo", "text": "a b c d e f g h i j k l m n o", "width": 4, "stretch": true},
          {"type": "chart", "name": "g", "pipeline": "pontos", "top": 50, "width": 80, "height": 40,
           "x": {"field": "D", "format": "dd/mm"}, "y": {"zeroColor": "#ff0000"},
           "series": [{"kind": "bars", "field": "B", "color": "#00ff00"},
                      {"kind": "line", "field": "V", "color": "#0000ff", "weight": 2}]}]}
      }
    })";
    MemoryDatabase data;
    data.exec("create table pontos (d date, v real, b real)");
    data.exec("insert into pontos values ('2026-03-01', 10, 5), ('2026-03-02', -20, null), "
              "('2026-03-03', null, -5), ('2026-03-04', 30, 0), ('2026-03-05', 40, 1)");
    db::Query q(data.alias());
    q.setSqlText("select d, v, b from pontos order by d");
    report::Report r(report::LayoutReader::read(json, "chart.json"));
    r.setPipeline("pontos", q);
    report::PageStore pages;
    r.print(pages, false);
    QCOMPARE(pages.count(), 2);

    const report::StyleTable& styles = *pages.styles();
    const auto itemsOf = [&](int page, report::ItemKind kind, QRgb colour) {
        std::vector<report::Item> found;
        for (const report::Item& i : pages.page(page).items()) {
            const report::Style& s = styles.at(i.style);
            if (i.kind == kind && (kind == report::ItemKind::Rect ? s.fill : s.color) == colour)
                found.push_back(i);
        }
        return found;
    };
    const auto frame = [&](int page) {
        for (const report::Item& i : pages.page(page).items())
            if (i.flags & report::ItemKeepWhole)
                return std::optional<report::Item>(i);
        return std::optional<report::Item>();
    };
    // The memo's lines ran past the page; the chart went whole to the next page.
    QVERIFY(!frame(0));
    QVERIFY(frame(1));
    QCOMPARE(int(frame(1)->h), 4000);
    QVERIFY(itemsOf(0, report::ItemKind::Line, qRgb(0, 0, 255)).empty());

    // Points 1-2 and 4-5 are joined; the null third leaves 2-3 and 3-4 out.
    const auto line = itemsOf(1, report::ItemKind::Line, qRgb(0, 0, 255));
    QCOMPARE(line.size(), size_t(2));
    const auto zero = itemsOf(1, report::ItemKind::Line, qRgb(255, 0, 0));
    QCOMPARE(zero.size(), size_t(1));
    const int z = zero[0].y;
    const double unit = (z - line[0].y) / 10.0; // the height of 1
    QVERIFY(std::abs(line[0].h - (z + 20 * unit)) <= 1);
    QVERIFY(std::abs(line[1].y - (z - 30 * unit)) <= 1);
    QVERIFY(std::abs(line[1].h - (z - 40 * unit)) <= 1);
    const int slot = (line[1].x - line[0].x) / 3;
    QVERIFY(std::abs(line[0].w - line[0].x - slot) <= 1);

    // Bars for 5, -5 and 1 (a null and a zero draw none), above and below zero.
    const auto bars = itemsOf(1, report::ItemKind::Rect, qRgb(0, 255, 0));
    QCOMPARE(bars.size(), size_t(3));
    QCOMPARE(bars[0].y + bars[0].h, z);
    QCOMPARE(int(bars[1].y), z);
    QVERIFY(std::abs(bars[1].h - 5 * unit) <= 1);
    QVERIFY(std::abs(bars[2].x + bars[2].w / 2 - line[1].w) <= 1);
}

// A region that begins a page of its own: what lies above it in its band stays under the last
// line (the band's room on the page is measured up to the region, not to its end), the region's
// content opens the next page, and the page count of a two-pass run counts that page.
void TestReportGeneration::regionBeginsANewPage()
{
    const QByteArray json = R"({
      "page": {"size": "custom", "width": 100, "height": 100, "margins": {"left": 10, "top": 10, "right": 10, "bottom": 10}},
      "passes": 2,
      "pipeline": "linhas",
      "bands": {
        "detail": {"height": 20, "elements": [{"type": "field", "field": "N"}]},
        "summary": {"height": 8, "stretch": true, "elements": [
          {"type": "label", "text": "antes"},
          {"type": "region", "newPage": true, "top": 8, "width": 80, "height": 50, "elements": [
            {"type": "label", "text": "depois", "top": 2}]}]},
        "pageFooter": {"height": 5, "elements": [{"type": "systemVariable", "variable": "pageNofM"}]}
      }
    })";
    MemoryDatabase data;
    data.exec("create table linhas (n integer)");
    data.exec("insert into linhas values (1), (2), (3)");
    db::Query q(data.alias());
    q.setSqlText("select n from linhas order by n");
    report::Report r(report::LayoutReader::read(json, "novapagina.json"));
    r.setPipeline("linhas", q);
    report::PageStore pages;
    r.print(pages, true);
    QCOMPARE(pages.count(), 2);
    // y of a text on a page, -1 when it is not there.
    const auto topOf = [](const report::PageStore& store, int page, const QString& text) {
        for (const report::Item& i : store.page(page).items())
            if (i.kind == report::ItemKind::Text && store.page(page).text(i) == text)
                return int(i.y);
        return -1;
    };
    // Three lines of 20 mm leave 15 mm: "antes" stays below them, though the whole band would not.
    QCOMPARE(topOf(pages, 0, "3"), 5000);
    QCOMPARE(topOf(pages, 0, "antes"), 7000);
    QCOMPARE(topOf(pages, 0, "depois"), -1);
    QCOMPARE(topOf(pages, 1, "depois"), 1200);
    QCOMPARE(topOf(pages, 1, "antes"), -1);
    // Without the page of its own, the band goes whole to the next page.
    report::PageStore one;
    report::Report r2(report::LayoutReader::read(
        QByteArray(json).replace("\"newPage\": true, ", ""), "novapagina.json"));
    r2.setPipeline("linhas", q);
    r2.print(one, true);
    QCOMPARE(one.count(), 2);
    QCOMPARE(topOf(one, 0, "antes"), -1);
    QCOMPARE(topOf(one, 1, "antes"), 1000);
}

// A calc adds its rows as decimals: a hundred thousand tenths make exactly 10000, and a binary
// sum that drifts under a half cent does not lose it.
void TestReportGeneration::calcSumsAreDecimal_data()
{
    QTest::addColumn<QString>("rows"); // a query on n(i), i from 1 to 100000
    QTest::addColumn<QString>("sum");  // the calc's value, shortest decimal
    QTest::addColumn<QString>("printed");
    QTest::newRow("100000 x 0.10") << "select 0.1 as v from n"
                                   << "10000"
                                   << "10.000,00";
    QTest::newRow("100000 x 0.70 and a half cent")
        << "select 0.7 as v from n union all select 0.005"
        << "70000.005"
        << "70.000,01";
    QTest::newRow("signs cancel")
        << "select v from (select 1234567.89 as v union all select -1234567.88 union all "
           "select 0.1 union all select 0.2)"
        << "0.31"
        << "0,31";
}

void TestReportGeneration::calcSumsAreDecimal()
{
    QFETCH(QString, rows);
    QFETCH(QString, sum);
    QFETCH(QString, printed);
    const QByteArray json = R"({
      "page": {"size": "A4"},
      "pipeline": "linhas",
      "bands": {
        "detail": {"height": 0},
        "summary": {"height": 10, "beforePrint": "total", "elements": [
          {"type": "calc", "name": "soma", "field": "V", "width": 60, "align": "right", "format": "#,0.00"}]}
      }
    })";
    MemoryDatabase data;
    db::Query q(data.alias());
    q.setSqlText(
        "with recursive n(i) as (select 1 union all select i + 1 from n where i < 100000) " + rows);
    report::Report r(report::LayoutReader::read(json, "somas.json"));
    r.setPipeline("linhas", q);
    double total = 0;
    r.setHandler("total", [&](report::Report& rep) { total = rep.element("soma").calcValue; });
    const QString path = m_dir.filePath("somas.pdf");
    report::exportPdf(r, path);
    QCOMPARE(db::shortestDecimal(total), sum);
    const PdfText pdf = PdfText::read(path);
    QVERIFY2(pdf.find(printed), qPrintable(printed));
}

// What the form's handlers do to a layout: texts, check boxes, visibility of elements and bands,
// variables, and the opening balance taken from the first row when the pipeline opens.
void TestReportGeneration::handlersChangeElementsAndBands()
{
    const QByteArray json = R"({
      "page": {"size": "custom", "width": 100, "height": 60, "margins": {"left": 0, "top": 0, "right": 0, "bottom": 0}},
      "pipeline": "p",
      "pipelines": [{"name": "p", "onFirst": "primeiraLinha"}],
      "beforePrint": "inicio",
      "bands": {
        "title": {"height": 10, "elements": [
          {"type": "label", "name": "rotulo", "text": "original"},
          {"type": "label", "name": "escondido", "text": "oculto", "left": 20},
          {"type": "checkBox", "name": "marcar", "left": 50, "width": 8, "height": 8},
          {"type": "checkBox", "name": "desmarcar", "left": 70, "width": 8, "height": 8, "checked": true}]},
        "detail": {"name": "detalhe", "height": 5, "elements": [{"type": "field", "field": "V"}]},
        "summary": {"height": 10, "elements": [
          {"type": "variable", "name": "saldo", "dataType": "currency", "width": 30, "align": "right"}]}
      }
    })";
    MemoryDatabase data;
    data.exec("create table t (v numeric(18,2))");
    data.exec("insert into t values (1234.5), (7)");
    db::Query q(data.alias());
    q.setSqlText("select v from t order by v desc");
    report::Report r(report::LayoutReader::read(json, "handlers.json"));
    r.setPipeline("p", q);
    r.setHandler("inicio", [](report::Report& rep) {
        rep.element("rotulo").text = "trocado";
        rep.element("escondido").visible = false;
        rep.element("marcar").checked = true;
        rep.element("desmarcar").checked = false;
        rep.band("detalhe").visible = false;
    });
    r.setHandler("primeiraLinha", [](report::Report& rep) {
        rep.element("saldo").value = rep.pipeline("p").value("V");
    });
    report::PageStore store;
    report::ReportRun run(r, store);
    run.runToEnd();
    QCOMPARE(store.count(), 1);
    const report::Page& page = store.page(0);
    QStringList texts;
    QList<const report::Item*> boxes;
    for (const report::Item& item : page.items()) {
        if (item.kind == report::ItemKind::Text)
            texts << page.text(item);
        if (item.kind == report::ItemKind::CheckBox)
            boxes << &item;
    }
    QCOMPARE(texts, QStringList({"trocado", "1.234,50"})); // no hidden label, no detail lines
    QCOMPARE(boxes.size(), 2);
    // Drawn: an X through the middle of the set box; the other box is empty inside.
    QImage image(1000, 600, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(0.1, 0.1); // 10 pixels a millimetre
    report::PagePainter(store.styles()).paint(painter, page, 1, 1);
    painter.end();
    QVERIFY(qGray(image.pixel(540, 40)) < 128); // centre of "marcar", 50 + 4 mm across, 4 mm down
    QVERIFY(qGray(image.pixel(740, 40)) > 200); // centre of "desmarcar"
    QVERIFY(qGray(image.pixel(700, 40)) < 128); // its left side (70 mm) is still drawn
}

void TestReportGeneration::handlersMustBeRegistered()
{
    report::Report r(report::LayoutReader::read(
        R"({"beforePrint": "inicio", "bands": {"title": {"beforePrint": "tituloAntes"}}})",
        "h.json"));
    r.setHandler("inicio", [](report::Report&) {});
    report::PageStore store;
    try {
        report::ReportRun(r, store).runToEnd();
        QFAIL("ran without its handlers");
    } catch (const report::ReportError& e) {
        QVERIFY2(e.message().contains("tituloAntes"), qPrintable(e.message()));
        QVERIFY(!e.message().contains("inicio"));
    }
    QCOMPARE(store.count(), 0);
}

// A page 50 mm high between its margins: a day's heading of 6 mm, lines of 5 mm, a day's total
// of 8 mm; the heading repeats on a page the day runs onto. The rows of two days are chosen so
// that the break falls right after a heading or right before a total.
void TestReportGeneration::bandsKeptTogetherAcrossAPageBreak_data()
{
    QTest::addColumn<int>("firstDayLines");
    QTest::addColumn<int>("secondDayLines");
    QTest::addColumn<bool>("keep");
    // The day's lines in two launch types (the last line alone in the second), each closed by a
    // 5 mm subtotal that keeps its last line.
    QTest::addColumn<bool>("nested");
    // Page where each word is first printed: headings, lines, totals.
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QList<int>>("pages");

    // 6 + 6 x 5 + 8 = 44 mm: the second day's heading fits in the 6 mm left, its first line not.
    const QStringList heading{"DIA-2", "L2-1"};
    QTest::newRow("heading at the foot, as it was")
        << 6 << 3 << false << false << heading << QList{1, 2};
    QTest::newRow("heading kept with its first line")
        << 6 << 3 << true << false << heading << QList{2, 2};
    // 6 + 8 x 5 = 46 mm: the total (8 mm) does not fit in the 4 mm left.
    const QStringList total{"L1-6", "L1-7", "L1-8", "TOTAL-1"};
    QTest::newRow("total alone at the head, as it was")
        << 8 << 1 << false << false << total << QList{1, 1, 1, 2};
    QTest::newRow("total takes its last two lines along")
        << 8 << 1 << true << false << total << QList{1, 2, 2, 2};
    // 6 + 7 x 5 + 8 = 49 mm: a day of one line moves whole, heading, line and total.
    QTest::newRow("short day whole")
        << 7 << 1 << true << false << QStringList{"TOTAL-1", "DIA-2", "L2-1", "TOTAL-2"}
        << QList{1, 2, 2, 2};
    // 6 + 6 x 5 + 5 + 5 = 46 mm: the second type's subtotal (5 mm) does not fit; the day's total
    // takes its last two lines along, across the first type's subtotal.
    const QStringList nested{"L1-5", "L1-6", "SUB-A", "L1-7", "SUB-B", "TOTAL-1"};
    QTest::newRow("subtotal alone at the head, as it was")
        << 7 << 1 << false << true << nested << QList{1, 1, 1, 1, 2, 2};
    QTest::newRow("total takes two lines across the inner groups")
        << 7 << 1 << true << true << nested << QList{1, 2, 2, 2, 2, 2};
    // Lines that fill pages are placed as they come; only the last two wait for the total.
    QTest::newRow("long day still fills its pages")
        << 20 << 1 << true << false << QStringList{"L1-8", "L1-9", "L1-16", "TOTAL-1"}
        << QList{1, 2, 2, 3};
}

void TestReportGeneration::bandsKeptTogetherAcrossAPageBreak()
{
    QFETCH(int, firstDayLines);
    QFETCH(int, secondDayLines);
    QFETCH(bool, keep);
    QFETCH(bool, nested);
    QFETCH(QStringList, words);
    QFETCH(QList<int>, pages);

    MemoryDatabase data;
    data.exec("create table dias (dia varchar(10), total varchar(10), tipo varchar(10), "
              "doc varchar(10), n integer)");
    for (int day = 1; day <= 2; ++day)
        for (int i = 1; i <= (day == 1 ? firstDayLines : secondDayLines); ++i)
            data.exec("insert into dias values (:dia, :total, :tipo, :doc, :n)",
                      {{"dia", QStringLiteral("DIA-%1").arg(day)},
                       {"total", QStringLiteral("TOTAL-%1").arg(day)},
                       {"tipo", day == 1 && i == firstDayLines ? QStringLiteral("SUB-B")
                                                               : QStringLiteral("SUB-A")},
                       {"doc", QStringLiteral("L%1-%2").arg(day).arg(i)},
                       {"n", i}});
    const QByteArray keepHeading = keep ? R"("keepWithNext": true,)" : "";
    const QByteArray keepLines = keep ? R"("keepDetailLines": 2,)" : "";
    const QByteArray inner =
        !nested ? ""
                : QByteArray(R"(, {"name": "tipo", "breakOn": "TIPO", "footer": {)") +
                      (keep ? R"("keepDetailLines": 1,)" : "") +
                      R"( "height": 5, "elements": [{"type": "field", "field": "TIPO"}]}})";
    report::Report r(report::LayoutReader::read(
        R"({"page": {"size": "Ficha", "width": 100, "height": 60, "margins": {"top": 5, "bottom": 5}},
            "pipeline": "dias",
            "bands": {"detail": {"height": 5, "elements": [{"type": "field", "field": "DOC"}]}},
            "groups": [{"name": "dia", "breakOn": "DIA", "reprintHeader": true,
              "header": {)" +
            keepHeading + R"( "height": 6, "elements": [{"type": "field", "field": "DIA"}]},
              "footer": {)" +
            keepLines + R"( "height": 8, "elements": [{"type": "field", "field": "TOTAL"}]}})" +
            inner + "]}",
        "keep.json"));
    db::Query dias(data.alias());
    dias.setSqlText("select dia, total, tipo, doc from dias order by dia, n");
    r.setPipeline("dias", dias);
    const QString path = m_dir.filePath(
        QStringLiteral("keep-%1.pdf").arg(QString::fromUtf8(QTest::currentDataTag())));
    report::exportPdf(r, path);
    const PdfText pdf = PdfText::read(path);
    QVERIFY2(pdf.error.isEmpty(), qPrintable(pdf.error));

    QList<int> found;
    for (const QString& word : words) {
        const PdfWord* w = pdf.find(word);
        found << (w ? w->page : 0);
    }
    QCOMPARE(found, pages);
    // Nothing held back is lost or printed twice; a heading is never doubled on a page.
    for (int i = 1; i <= firstDayLines; ++i)
        QCOMPARE(pdf.count(QStringLiteral("L1-%1").arg(i)), 1);
    QCOMPARE(pdf.count(QStringLiteral("L2-%1").arg(secondDayLines)), 1);
    QCOMPARE(pdf.count(QStringLiteral("TOTAL-1")) + pdf.count(QStringLiteral("TOTAL-2")), 2);
    for (int page = 1; page <= pdf.pages; ++page)
        QVERIFY(pdf.count(QStringLiteral("DIA-2"), page) <= 1);
}

void TestReportGeneration::datasetErrorLeavesDestinationUntouched()
{
    const QString path = m_dir.filePath("existing.pdf");
    {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("the previous report");
    }
    GroupedData data;
    // The sub-report's query fails when the engine opens it in the first day's footer, after the
    // first page is under way.
    GroupedReport grouped(data,
                          "select grupo, valor from tabela_que_nao_existe where data = :data");
    grouped.report.setHandler("rodapeDataAntes", [](report::Report&) {});
    try {
        report::exportPdf(grouped.report, path);
        QFAIL("the export succeeded");
    } catch (const db::DatabaseError& e) {
        QVERIFY2(e.message().contains("tabela_que_nao_existe"), qPrintable(e.message()));
    }
    QFile check(path);
    QVERIFY(check.open(QIODevice::ReadOnly));
    QCOMPARE(check.readAll(), QByteArray("the previous report"));
    // No temporary file is left behind.
    const QStringList left = QDir(m_dir.path()).entryList(QDir::Files);
    for (const QString& name : left)
        QVERIFY2(!name.startsWith("existing.pdf."), qPrintable(name));
}

void TestReportGeneration::unusableDestination_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing folder") << m_dir.filePath("nao-existe") << "não existe";
    QTest::newRow("a file where the folder should be")
        << m_dir.filePath("arquivo.txt") << "não é uma pasta";
    // Root writes anywhere permissions allow nothing, so as root the folder is one no one may
    // create files in.
    QTest::newRow("unwritable folder")
        << (geteuid() == 0 ? QString("/proc") : m_dir.filePath("somente-leitura"))
        << "não é possível criar arquivos";
}

void TestReportGeneration::unusableDestination()
{
    QFETCH(QString, folder);
    QFETCH(QString, message);
    {
        QFile file(m_dir.filePath("arquivo.txt"));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    const QString readOnly = m_dir.filePath("somente-leitura");
    QDir().mkpath(readOnly);
    QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ExeOwner);
    report::Report r(report::LayoutReader::read(
        R"({"bands": {"title": {"height": 10, "elements": [{"type": "label", "text": "x"}]}}})",
        "t.json"));
    try {
        report::exportPdf(r, folder + "/saida.pdf");
        QFAIL("the export succeeded");
    } catch (const report::ReportError& e) {
        QVERIFY2(e.message().contains(message), qPrintable(e.message()));
        QVERIFY2(e.message().contains("saida.pdf"), qPrintable(e.message()));
    }
    QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// An amount too wide for its box is printed whole in a smaller size of its font, inside its box
// and on the line's baseline; a text too wide is cut.
void TestReportGeneration::numbersShrinkToFitTheirBox()
{
    const QByteArray json = R"({
      "page": {"size": "custom", "width": 100, "height": 60, "margins": {"left": 0, "top": 0, "right": 0, "bottom": 0}},
      "pipeline": "p",
      "bands": {
        "detail": {"height": 5, "elements": [
          {"type": "field", "field": "V", "left": 40, "width": 16, "align": "right", "format": "#,0.00;-#,0.00"},
          {"type": "field", "field": "T", "left": 60, "width": 8},
          {"type": "field", "field": "V", "left": 70, "width": 30, "align": "right", "format": "#,0.00;-#,0.00"}]}
      }
    })";
    MemoryDatabase data;
    data.exec("create table t (v numeric(18,2), t varchar(40))");
    data.exec("insert into t values (-2212851.35, 'Descrição comprida demais')");
    db::Query q(data.alias());
    q.setSqlText("select v, t from t");
    report::Report r(report::LayoutReader::read(json, "narrow.json"));
    r.setPipeline("p", q);
    report::PageStore store;
    report::ReportRun run(r, store);
    run.runToEnd();
    const report::Page& page = store.page(0);
    std::vector<report::Item> items;
    QStringList texts;
    for (const report::Item& item : page.items())
        if (item.kind == report::ItemKind::Text) {
            texts << page.text(item);
            items.push_back(item);
        }
    QCOMPARE(texts.size(), 3);
    QCOMPARE(texts[0], QString("-2.212.851,35"));
    QCOMPARE(texts[2], texts[0]);
    const report::Item& narrow = items[0];
    const report::Item& wide = items[2];
    QVERIFY2(narrow.x >= 4000 - 5 && narrow.x + narrow.w <= 5600 + 5,
             qPrintable(QString("%1..%2").arg(narrow.x).arg(narrow.x + narrow.w)));
    QVERIFY(narrow.w > 1500); // shrunk no further than needed
    const auto& styles = *run.styles();
    QVERIFY(styles.at(narrow.style).font.size < styles.at(wide.style).font.size);
    // Baselines line up with the box that kept its size.
    QVERIFY(qAbs(narrow.y + styles.metrics(narrow.style).ascent() -
                 (wide.y + styles.metrics(wide.style).ascent())) <= 1);
    QVERIFY2(texts[1].size() < 20 && QString("Descrição comprida demais").startsWith(texts[1]),
             qPrintable(texts[1]));
}

// A report that asks for tags gets, for every text printed from the pipeline's columns, the
// element and the key values of the row it printed, over the element's whole box; labels and
// reports that do not ask get none.
void TestReportGeneration::itemTagsNameTheRowPrinted()
{
    const QByteArray json = R"({
      "page": {"size": "custom", "width": 100, "height": 60, "margins": {"left": 0, "top": 0, "right": 0, "bottom": 0}},
      "pipeline": "p",
      "bands": {
        "detail": {"height": 5, "elements": [
          {"type": "label", "text": "Valor:", "left": 0, "width": 10},
          {"type": "field", "name": "valor", "field": "V", "left": 20, "width": 30, "align": "right", "format": "#,0.00"},
          {"type": "field", "field": "T", "left": 60, "width": 20}]}
      }
    })";
    MemoryDatabase data;
    data.exec("create table t (k integer, v numeric(18,2), t varchar(10))");
    data.exec("insert into t values (1, 10, 'um'), (2, 20, 'dois')");
    for (const bool tagged : {true, false}) {
        db::Query q(data.alias());
        q.setSqlText("select k, v, t from t order by k");
        report::Report r(report::LayoutReader::read(json, "tags.json"));
        r.setPipeline("p", q);
        if (tagged)
            r.setItemTags("p", {"K"});
        report::PageStore store;
        report::ReportRun run(r, store);
        run.runToEnd();
        const report::Page& page = store.page(0);
        if (!tagged) {
            QVERIFY(page.taggedCells().empty());
            continue;
        }
        QCOMPARE(page.taggedCells().size(), size_t(4));
        const report::TaggedCell& second = page.taggedCells()[2];
        QCOMPARE(second.tag->element, QString("valor"));
        QCOMPARE(second.tag->pipeline, QString("p"));
        QCOMPARE(second.tag->keys.value("K").toInt(), 2);
        QCOMPARE(page.taggedCells()[3].tag->element, QString("T")); // unnamed: its column
        // The cell is the element's box across: its left end, far from the right-aligned run,
        // still finds it; the label and the space between elements find nothing.
        QCOMPARE(int(second.x), 2000);
        QCOMPARE(int(second.w), 3000);
        QCOMPARE(page.tagAt(2001, second.y + 1), second.tag.get());
        QVERIFY(!page.tagAt(500, second.y + 1));
        QVERIFY(!page.tagAt(5500, second.y + 1));
    }
}

QTEST_MAIN(TestReportGeneration)
#include "tst_reportgeneration.moc"
