// The viewer widget under the offscreen platform: first page at once and the rest from the event
// loop, paging, zoom and scroll bars as the preview window drives them, printing a page range.
#include "layoutreader.h"
#include "memorydb.h"
#include "pdftext.h"
#include "printerdevice.h"
#include "query.h"
#include "report.h"
#include "reporterror.h"
#include "reportviewer.h"

#include <QApplication>
#include <QPrinter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using report::ReportViewer;

namespace
{

// 40 lines a page: the page header takes 20 mm, the footer 8 mm, each line 6 mm.
const QByteArray kLayout = R"({
  "page": {"margins": {"left": 10, "top": 10, "right": 10, "bottom": 10}},
  "passes": 2,
  "pipeline": "linhas",
  "bands": {
    "pageHeader": {"height": 20, "elements": [{"type": "label", "text": "Listagem", "font": {"size": 14, "bold": true}}]},
    "detail": {"name": "linha", "height": 6, "beforePrint": "linhaAntes", "elements": [
      {"type": "field", "field": "TEXTO", "width": 60},
      {"type": "field", "field": "NUMERO", "left": 100, "width": 30, "align": "right", "format": "#,0"}]},
    "pageFooter": {"height": 8, "elements": [
      {"type": "systemVariable", "variable": "pageNofM", "left": 140, "width": 50, "align": "right"}]}
  }
})";
constexpr int kLinesPerPage = 41;

struct Listing {
    explicit Listing(int rows)
        : query(data.alias()), report(report::LayoutReader::read(kLayout, "listagem.json"))
    {
        query.setSqlText(
            "with recursive n(i) as (select 1 union all select i + 1 from n where i < :rows) "
            "select i as numero, 'Linha ' || i as texto from n");
        query.paramByName("rows").setInteger(rows);
        report.setPipeline("linhas", query);
        report.setHandler("linhaAntes", [this](report::Report& r) {
            if (failAt > 0 && r.pipeline("linhas").value("NUMERO").toInt() == failAt)
                throw report::ReportError("falha na linha");
        });
    }
    MemoryDatabase data;
    db::Query query;
    report::Report report;
    int failAt = 0;
};

int pagesFor(int rows)
{
    return (rows + kLinesPerPage - 1) / kLinesPerPage;
}

} // namespace

class TestReportViewer : public QObject
{
    Q_OBJECT
private slots:
    void firstPageAtOnceRestFromTheEventLoop();
    void paging_data();
    void paging();
    void zoomAndScrollBars_data();
    void zoomAndScrollBars();
    void pageIsPainted();
    void printsThePrinterRange();
    void printReportMakesBothPasses();
    void errorInALaterSliceGoesToTheHandler();
    void cancelDuringTheQueryAndDuringPages();
};

void TestReportViewer::firstPageAtOnceRestFromTheEventLoop()
{
    Listing listing(6000);
    ReportViewer viewer;
    viewer.setReport(&listing.report);
    QSignalSpy status(&viewer, &ReportViewer::statusChanged);
    viewer.generate();
    QCOMPARE(viewer.absolutePageNo(), 1);
    QVERIFY(viewer.pageCount() >= 1);
    QVERIFY2(viewer.pageCount() < pagesFor(6000),
             "generate() returned before the whole report was made");
    QVERIFY(viewer.isGenerating());
    QVERIFY(viewer.statusText().contains("gerando"));
    QTRY_VERIFY_WITH_TIMEOUT(viewer.isComplete(), 60000);
    QVERIFY(!viewer.isGenerating());
    QCOMPARE(viewer.pageCount(), pagesFor(6000));
    QCOMPARE(viewer.statusText(), QString("Página 1 de %1").arg(pagesFor(6000)));
    QVERIFY(status.count() >= 2);
    // Pages are display lists: a line of text costs tens of bytes, not a bitmap.
    QVERIFY(viewer.pages().bytes() / viewer.pageCount() < 15 * 1024);
}

void TestReportViewer::paging_data()
{
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<int>("expected");
    QTest::newRow("next twice") << QStringList{"next", "next"} << 3;
    QTest::newRow("next then prior") << QStringList{"next", "next", "prior"} << 2;
    QTest::newRow("prior on the first page stays") << QStringList{"prior"} << 1;
    QTest::newRow("last") << QStringList{"last"} << 5;
    QTest::newRow("next on the last page stays") << QStringList{"last", "next"} << 5;
    QTest::newRow("first after last") << QStringList{"last", "first"} << 1;
    QTest::newRow("go to 3") << QStringList{"goto3"} << 3;
    QTest::newRow("go past the last shows the last") << QStringList{"goto99"} << 5;
    QTest::newRow("go below 1 shows the first") << QStringList{"next", "goto0"} << 1;
}

void TestReportViewer::paging()
{
    QFETCH(QStringList, actions);
    QFETCH(int, expected);
    Listing listing(5 * kLinesPerPage);
    ReportViewer viewer;
    viewer.setReport(&listing.report);
    viewer.generate();
    QSignalSpy changed(&viewer, &ReportViewer::pageChanged);
    for (const QString& a : actions) {
        if (a == "next")
            viewer.nextPage();
        else if (a == "prior")
            viewer.priorPage();
        else if (a == "first")
            viewer.firstPage();
        else if (a == "last")
            viewer.lastPage();
        else
            viewer.gotoPage(a.mid(4).toInt());
    }
    QCOMPARE(viewer.absolutePageNo(), expected);
    QCOMPARE(changed.count(), actions.size());
    QCOMPARE(changed.last().at(0).toInt(), expected);
}

void TestReportViewer::zoomAndScrollBars_data()
{
    QTest::addColumn<int>("setting"); // ReportViewer::ZoomSetting
    QTest::addColumn<int>("percent");
    QTest::addColumn<bool>("scrollsAcross");
    QTest::addColumn<bool>("scrollsDown");
    QTest::newRow("page width: no horizontal scrolling")
        << int(ReportViewer::ZoomSetting::PageWidth) << 0 << false << true;
    QTest::newRow("whole page: no scrolling")
        << int(ReportViewer::ZoomSetting::WholePage) << 0 << false << false;
    QTest::newRow("150%: both") << int(ReportViewer::ZoomSetting::Percentage) << 150 << true
                                << true;
    QTest::newRow("10%: none") << int(ReportViewer::ZoomSetting::Percentage) << 10 << false
                               << false;
}

void TestReportViewer::zoomAndScrollBars()
{
    QFETCH(int, setting);
    QFETCH(int, percent);
    QFETCH(bool, scrollsAcross);
    QFETCH(bool, scrollsDown);
    Listing listing(10);
    ReportViewer viewer;
    viewer.resize(800, 600);
    viewer.show();
    viewer.setReport(&listing.report);
    viewer.generate();
    if (percent > 0) {
        viewer.setZoomPercentage(percent);
        QCOMPARE(viewer.zoomPercentage(), percent);
    } else {
        viewer.setZoomSetting(ReportViewer::ZoomSetting(setting));
    }
    QCOMPARE(viewer.horizontalScrollBar()->maximum() > 0, scrollsAcross);
    QCOMPARE(viewer.verticalScrollBar()->maximum() > 0, scrollsDown);
    QCOMPARE(viewer.clientHeight(), viewer.viewport()->height());
    QVERIFY(viewer.verticalScrollBar()->singleStep() > 0);
    if (scrollsDown) {
        // The bottom the preview scrolls to is the range: page plus dead space, less the client.
        const double scale = viewer.zoomPercentage() / 100.0 * viewer.logicalDpiX() / 25.4;
        QVERIFY(qAbs(viewer.verticalScrollBar()->maximum() -
                     (297 * scale + 60 - viewer.clientHeight())) <= 2);
    }
    // Changing page keeps the zoom and brings the view back to the top.
    viewer.verticalScrollBar()->setValue(viewer.verticalScrollBar()->maximum());
    viewer.gotoPage(1);
    QCOMPARE(viewer.verticalScrollBar()->value(), 0);
}

void TestReportViewer::pageIsPainted()
{
    Listing listing(10);
    ReportViewer viewer;
    viewer.resize(600, 800);
    viewer.setBackgroundColor(Qt::darkGray);
    viewer.setPageColor(Qt::white);
    viewer.show();
    viewer.setReport(&listing.report);
    viewer.generate();
    viewer.setZoomSetting(ReportViewer::ZoomSetting::WholePage);
    const QImage image = viewer.viewport()->grab().toImage();
    int white = 0, dark = 0, grey = 0;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2) {
            const QColor c = image.pixelColor(x, y);
            if (c == Qt::white)
                ++white;
            else if (c == QColor(Qt::darkGray))
                ++grey;
            else if (c.lightness() < 100)
                ++dark;
        }
    QVERIFY2(white > 1000 && grey > 1000 && dark > 20,
             qPrintable(QString("%1 %2 %3").arg(white).arg(grey).arg(dark)));
}

void TestReportViewer::printsThePrinterRange()
{
    QTemporaryDir dir;
    Listing listing(5 * kLinesPerPage);
    ReportViewer viewer;
    viewer.setReport(&listing.report);
    viewer.generate();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("range.pdf"));
    printer.setPrintRange(QPrinter::PageRange);
    printer.setFromTo(2, 3);
    viewer.print(printer);
    QCOMPARE(listing.report.device(), report::Device::Printer);
    const PdfText pdf = PdfText::read(dir.filePath("range.pdf"));
    QCOMPARE(pdf.pages, 2);
    QVERIFY(pdf.pageText(1).contains("Página 2 de 5"));
    QVERIFY(pdf.pageText(2).contains("Página 3 de 5"));
    QVERIFY(pdf.pageText(1).contains("Linha 42"));
}

void TestReportViewer::printReportMakesBothPasses()
{
    QTemporaryDir dir;
    Listing listing(3 * kLinesPerPage);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("all.pdf"));
    report::printReport(listing.report, printer);
    const PdfText pdf = PdfText::read(dir.filePath("all.pdf"));
    QCOMPARE(pdf.pages, 3);
    QVERIFY(pdf.pageText(3).contains("Página 3 de 3"));
}

void TestReportViewer::errorInALaterSliceGoesToTheHandler()
{
    Listing listing(6000);
    listing.failAt = 5000;
    ReportViewer viewer;
    viewer.setReport(&listing.report);
    QString caught;
    viewer.errorHandler = [&](std::exception_ptr e) {
        try {
            std::rethrow_exception(e);
        } catch (const report::ReportError& error) {
            caught = error.message();
        }
    };
    viewer.generate();
    QTRY_VERIFY_WITH_TIMEOUT(!caught.isEmpty(), 60000);
    QCOMPARE(caught, QString("falha na linha"));
    QVERIFY(!viewer.isGenerating());
    QVERIFY(viewer.statusText().contains("falha na linha"));
    QVERIFY(viewer.pageCount() >= 5000 / kLinesPerPage - 1); // the pages made before stay
}

// Cancel while the statement still runs (a sort of millions of rows before the first) and while
// pages are being made: the run ends without an error, and the next report is whole.
void TestReportViewer::cancelDuringTheQueryAndDuringPages()
{
    ReportViewer viewer;
    int errors = 0;
    viewer.errorHandler = [&](std::exception_ptr) { ++errors; };
    QSignalSpy cancelled(&viewer, &ReportViewer::cancelled);

    { // the memory database of a listing is one at a time
        Listing slow(50000000);
        slow.query.setSqlText(slow.query.sqlText() + " order by numero desc");
        slow.query.paramByName("rows").setInteger(50000000);
        viewer.setReport(&slow.report);
        viewer.startGeneration();
        QTest::qWait(300);
        QVERIFY(viewer.isGenerating());
        QCOMPARE(viewer.pageCount(), 0);
        viewer.cancel();
        QTRY_COMPARE_WITH_TIMEOUT(cancelled.count(), 1, 10000);
        QVERIFY(!viewer.isGenerating());
        QVERIFY(viewer.wasCancelled());
        viewer.setReport(nullptr);
    }
    {
        Listing listing(6000);
        viewer.setReport(&listing.report);
        viewer.generate();
        viewer.cancel();
        QTRY_COMPARE_WITH_TIMEOUT(cancelled.count(), 2, 10000);
        QVERIFY(!viewer.isComplete());
        QVERIFY(viewer.pageCount() < pagesFor(6000));
        viewer.setReport(nullptr);
    }
    Listing after(100);
    viewer.setReport(&after.report);
    viewer.generate();
    QTRY_VERIFY_WITH_TIMEOUT(viewer.isComplete(), 60000);
    QCOMPARE(viewer.pageCount(), pagesFor(100));
    QCOMPARE(viewer.statusText(), QString("Página 1 de %1").arg(pagesFor(100)));
    QCOMPARE(errors, 0);
}

QTEST_MAIN(TestReportViewer)
#include "tst_reportviewer.moc"
