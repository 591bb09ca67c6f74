// The viewer widget under the offscreen platform: first page at once and the rest from the event
// loop, paging, zoom and scroll bars as the preview window drives them, printing a page range.
#include "layoutreader.h"
#include "memorydb.h"
#include "pagethumbnails.h"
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
// An A4 page is 297 mm high. Less 20 mm of margins, 20 of header and 8 of footer, 249 mm are left,
// which hold 41 whole lines of 6 mm (246 mm). A change to a height or margin in the layout above
// has to be followed here, since the expected page counts are built on this number.
constexpr int kLinesPerPage = 41;

// A database, a query and a report wired together for one test. The handler keeps the this
// pointer, so a Listing has to stay where it was built and not be copied or moved.
struct Listing {
    explicit Listing(int rows)
        : query(data.alias()), report(report::LayoutReader::read(kLayout, "listagem.json"))
    {
        // The recursion makes its rows without any table: NUMERO runs from 1 to :rows. The first
        // row comes before the test on :rows, so even 0 would give one line. The columns are lower
        // case here and upper case in the layout and the handler, so looking them up must not mind
        // case.
        query.setSqlText(
            "with recursive n(i) as (select 1 union all select i + 1 from n where i < :rows) "
            "select i as numero, 'Linha ' || i as texto from n");
        query.paramByName("rows").setInteger(rows);
        // The names "linhas" here and "linhaAntes" below must be spelt as in the layout, which
        // refers to the pipeline and the handler by name.
        report.setPipeline("linhas", query);
        report.setHandler("linhaAntes", [this](report::Report& r) {
            // Read anew for each line, so a test can set failAt after the Listing is built. NUMERO
            // starts at 1, and 0 therefore means no failure.
            if (failAt > 0 && r.pipeline("linhas").value("NUMERO").toInt() == failAt)
                throw report::ReportError("falha na linha");
        });
    }
    // The order matters: the query is built from the database's alias, and members are destroyed
    // in reverse, so the report goes first and the database last.
    MemoryDatabase data;
    db::Query query;
    report::Report report;
    int failAt = 0;
};

// A listing whose first line reads "Câmbio à vista" and whose last "CAMBIO a prazo".
void withCambioLines(Listing& listing)
{
    // Only the SQL changes. The value of :rows is not set again, so the tests that use this rely
    // on the query keeping it across setSqlText(). With 205 rows the two special lines fall on
    // pages 1 and 5.
    listing.query.setSqlText(
        "with recursive n(i) as (select 1 union all select i + 1 from n where i < :rows) "
        "select i as numero, case when i = 1 then 'Câmbio à vista' "
        "when i = (select max(i) from n) then 'CAMBIO a prazo' else 'Linha ' || i end as texto "
        "from n");
}

// Rounds up: 6000 lines give (6000 + 40) / 41 = 147 pages, the last with 14 lines, and 205 lines
// give exactly 5.
int pagesFor(int rows)
{
    return (rows + kLinesPerPage - 1) / kLinesPerPage;
}

} // namespace

// Each slot builds a Listing, hands its report to a viewer and drives the viewer as a window
// would. generate() comes back with the first page, and the rest is made while the event loop
// runs, so a test either waits with the QTRY macros, calls generateAll() or works with the pages
// there are. Rows from the _data slots are fetched by column name, as is usual in Qt Test.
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
    void find_data();
    void find();
    void findGoesRoundAndHighlights();
    void findSearchesPagesAsTheyAreMade();
    void thumbnailsDrawOnlyTheSlotsInView();
};

void TestReportViewer::firstPageAtOnceRestFromTheEventLoop()
{
    // 6000 lines make 147 pages, enough for the run to be still going when generate() returns.
    Listing listing(6000);
    ReportViewer viewer;
    viewer.setReport(&listing.report);
    // Attached after setReport(), so whatever that call emits is not counted.
    QSignalSpy status(&viewer, &ReportViewer::statusChanged);
    viewer.generate();
    QCOMPARE(viewer.absolutePageNo(), 1);
    QVERIFY(viewer.pageCount() >= 1);
    QVERIFY2(viewer.pageCount() < pagesFor(6000),
             "generate() returned before the whole report was made");
    QVERIFY(viewer.isGenerating());
    QVERIFY(viewer.statusText().contains("gerando"));
    // The macro keeps processing events until the condition holds or a minute has passed. A plain
    // loop without events would never see the run finish.
    QTRY_VERIFY_WITH_TIMEOUT(viewer.isComplete(), 60000);
    QVERIFY(!viewer.isGenerating());
    QCOMPARE(viewer.pageCount(), pagesFor(6000));
    QCOMPARE(viewer.statusText(), QString("Página 1 de %1").arg(pagesFor(6000)));
    QVERIFY(status.count() >= 2);
    // Pages are display lists: a line of text costs tens of bytes, not a bitmap.
    QVERIFY(viewer.pages().bytes() / viewer.pageCount() < 15 * 1024);
}

// The report has 5 pages. An action is a word, or "goto" followed by a number, and paging()
// carries the actions out in order.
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
    // The "next" first moves to page 2, so that ending on 1 shows the number was corrected and not
    // that the call did nothing.
    QTest::newRow("go below 1 shows the first") << QStringList{"next", "goto0"} << 1;
}

// Nothing here waits for the run to finish, so "last" has to land on page 5 even if generate() has
// not made all the pages.
void TestReportViewer::paging()
{
    QFETCH(QStringList, actions);
    QFETCH(int, expected);
    Listing listing(5 * kLinesPerPage);
    ReportViewer viewer;
    viewer.setReport(&listing.report);
    viewer.generate();
    // Attached after generate(), so the showing of the first page is not among the signals counted
    // below.
    QSignalSpy changed(&viewer, &ReportViewer::pageChanged);
    for (const QString& a : actions) {
        // What is none of the four words is taken as "gotoN": mid(4) drops "goto", and "goto99"
        // gives 99.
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
    // One signal for each action, even for one that leaves the page as it was, such as "prior" on
    // page 1.
    QCOMPARE(changed.count(), actions.size());
    QCOMPARE(changed.last().at(0).toInt(), expected);
}

// A percent of 0 means the row tests the setting; any other value goes through setZoomPercentage()
// and the setting column is not used.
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
    // At 96 dpi a 210 mm page is about 1190 pixels wide at 150%, more than the 800 of the window;
    // at 10% it is about 79.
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
    // Shown before the report is set, so that the viewport has its real size when the zoom and the
    // scroll ranges are worked out.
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
    // The client height is the viewport's and not the window's 600, since a horizontal scroll bar
    // takes some of it.
    QCOMPARE(viewer.clientHeight(), viewer.viewport()->height());
    QVERIFY(viewer.verticalScrollBar()->singleStep() > 0);
    if (scrollsDown) {
        // The bottom the preview scrolls to is the range: page plus dead space, less the client.
        const double scale = viewer.zoomPercentage() / 100.0 * viewer.logicalDpiX() / 25.4;
        // The scale is in pixels per millimetre: 150% at 96 dpi gives about 5.67, so the page is
        // about 1684 pixels high, to which the 60 of dead space are added. Two pixels of
        // difference are allowed for rounding.
        QVERIFY(qAbs(viewer.verticalScrollBar()->maximum() -
                     (297 * scale + 60 - viewer.clientHeight())) <= 2);
    }
    // Changing page keeps the zoom and brings the view back to the top.
    viewer.verticalScrollBar()->setValue(viewer.verticalScrollBar()->maximum());
    // Page 1 is already the one shown, yet going to it must still reset the scroll position.
    viewer.gotoPage(1);
    QCOMPARE(viewer.verticalScrollBar()->value(), 0);
}

// Counts the pixels of a grabbed picture by colour instead of comparing it with a stored image, so
// the result does not hang on the exact look of the font.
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
    // With the whole page in view, the background around it is in the picture too, and both
    // colours can be counted.
    viewer.setZoomSetting(ReportViewer::ZoomSetting::WholePage);
    const QImage image = viewer.viewport()->grab().toImage();
    int white = 0, dark = 0, grey = 0;
    // Every second pixel in each direction is enough and takes a quarter of the work.
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2) {
            const QColor c = image.pixelColor(x, y);
            // Page and background must match their colours exactly. Qt::darkGray has a lightness
            // of 128, so it cannot be mistaken for text, which has to be below 100; the blended
            // edges of letters may count as none of the three.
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
    // Page numbers start at 1 and both ends are included, so 2 to 3 is two pages.
    printer.setFromTo(2, 3);
    viewer.print(printer);
    QCOMPARE(listing.report.device(), report::Device::Printer);
    // Read right after print() returns, so the PDF has to be complete by then.
    const PdfText pdf = PdfText::read(dir.filePath("range.pdf"));
    QCOMPARE(pdf.pages, 2);
    // The first page of the PDF is page 2 of the report and keeps the report's numbering. Its
    // first line is number 42, because page 1 took 41.
    QVERIFY(pdf.pageText(1).contains("Página 2 de 5"));
    QVERIFY(pdf.pageText(2).contains("Página 3 de 5"));
    QVERIFY(pdf.pageText(1).contains("Linha 42"));
}

// No viewer is involved here. The total in "Página 3 de 3" is not known while the first pages are
// being made, which is what the layout's second pass is for.
void TestReportViewer::printReportMakesBothPasses()
{
    QTemporaryDir dir;
    // Three full pages of 41 lines: a fourth, empty page would show up in the count.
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
    // The error comes as an exception_ptr and has to be thrown again to be read. Anything other
    // than a ReportError would leave this lambda uncaught and the message would stay empty.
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
    // 5000 / 41 is 121, so at least 120 pages must still be there after the failure.
    QVERIFY(viewer.pageCount() >= 5000 / kLinesPerPage - 1); // the pages made before stay
}

// Cancel while the statement still runs (a sort of millions of rows before the first) and while
// pages are being made: the run ends without an error, and the next report is whole.
void TestReportViewer::cancelDuringTheQueryAndDuringPages()
{
    // One viewer goes through all three runs, so anything a cancelled run left behind would show
    // in the next. The error count and the spy also add up over the runs.
    ReportViewer viewer;
    int errors = 0;
    viewer.errorHandler = [&](std::exception_ptr) { ++errors; };
    QSignalSpy cancelled(&viewer, &ReportViewer::cancelled);

    { // the memory database of a listing is one at a time
        Listing slow(50000000);
        // The sort forces the statement to go through all 50 million rows before it can hand over
        // the first.
        slow.query.setSqlText(slow.query.sqlText() + " order by numero desc");
        slow.query.paramByName("rows").setInteger(50000000);
        viewer.setReport(&slow.report);
        // Not generate(), which returns with a first page already made; here that would mean
        // waiting for the whole sort.
        viewer.startGeneration();
        QTest::qWait(300);
        QVERIFY(viewer.isGenerating());
        // No page yet means that the statement is still running and that cancel() below interrupts
        // the query, not the making of pages.
        QCOMPARE(viewer.pageCount(), 0);
        viewer.cancel();
        // cancel() only has to ask for the end; the signal may come later from the event loop,
        // hence the wait.
        QTRY_COMPARE_WITH_TIMEOUT(cancelled.count(), 1, 10000);
        QVERIFY(!viewer.isGenerating());
        QVERIFY(viewer.wasCancelled());
        // The viewer outlives the Listing of this block, so it has to let go of the report before
        // the closing brace destroys it.
        viewer.setReport(nullptr);
    }
    {
        Listing listing(6000);
        viewer.setReport(&listing.report);
        // This time at least one page exists before the cancel, so it falls in the making of the
        // pages. The spy goes to 2 because the first run already counted 1.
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
    // Cancelling is announced by its own signal and must not reach the error handler as well.
    QCOMPARE(errors, 0);
}

void TestReportViewer::find_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<bool>("ignoreAccents");
    QTest::addColumn<QList<int>>("pages"); // of each match, in order
    QTest::newRow("accent counts, case does not") << "câmbio" << false << false << QList<int>{1};
    QTest::newRow("without accents: first and last page")
        << "cambio" << false << true << QList<int>{1, 5};
    QTest::newRow("accented word without accents finds the bare one")
        << "CÂMBIO" << false << true << QList<int>{1, 5};
    QTest::newRow("case counts") << "CAMBIO" << true << false << QList<int>{5};
    // Without its accent "Câmbio" equals "Cambio" letter for letter, while "CAMBIO" still differs
    // in case.
    QTest::newRow("case counts, accents do not") << "Cambio" << true << true << QList<int>{1};
    QTest::newRow("none") << "débito" << false << true << QList<int>{};
    QTest::newRow("a middle page") << "linha 85" << false << false << QList<int>{3};
    QTest::newRow("blank word finds nothing") << "  " << false << false << QList<int>{};
}

// Matches by page, the shown one first on or after the page shown; each highlight is its run's
// box on the screen.
void TestReportViewer::find()
{
    QFETCH(QString, word);
    QFETCH(bool, matchCase);
    QFETCH(bool, ignoreAccents);
    QFETCH(QList<int>, pages);
    Listing listing(5 * kLinesPerPage);
    withCambioLines(listing);
    ReportViewer viewer;
    viewer.resize(700, 500);
    viewer.show();
    viewer.setReport(&listing.report);
    viewer.generate();
    // Makes the remaining pages before returning, so that the search covers the whole report at
    // once.
    viewer.generateAll();
    QCOMPARE(viewer.pageCount(), 5);
    viewer.find(word, {matchCase, ignoreAccents});
    QList<int> found;
    for (const report::FoundText& f : viewer.foundTexts()) {
        // Pages in a match count from 0, while the page shown and the table count from 1.
        found << f.page + 1;
        const report::Item& item = viewer.pages().page(f.page).items().at(size_t(f.item));
        QCOMPARE(f.box, QRect(item.x, item.y, item.w, item.h));
    }
    QCOMPARE(found, pages);
    // Has to be dealt with before front() is called below, which is undefined on an empty list.
    if (pages.isEmpty()) {
        QCOMPARE(viewer.currentFound(), 0);
        QCOMPARE(viewer.highlightRect(), QRectF());
        // A blank word is treated as no search at all, so the status is empty and does not say
        // that nothing was found.
        QCOMPARE(viewer.findStatus(), word.trimmed().isEmpty() ? QString() : "Nenhuma ocorrência");
        return;
    }
    QCOMPARE(viewer.absolutePageNo(), pages.first());
    QCOMPARE(viewer.findStatus(), QString("1 de %1").arg(pages.size()));
    const report::FoundText& first = viewer.foundTexts().front();
    // Width and height are added by hand because QRect::bottomRight() lies one unit short of the
    // true edge.
    const QRectF expected(
        viewer.viewportPoint(first.box.topLeft()),
        viewer.viewportPoint(first.box.topLeft() + QPoint(first.box.width(), first.box.height())));
    QVERIFY2(qAbs(viewer.highlightRect().left() - expected.left()) < 0.01 &&
                 qAbs(viewer.highlightRect().bottom() - expected.bottom()) < 0.01 &&
                 qAbs(viewer.highlightRect().width() - expected.width()) < 0.01,
             qPrintable(QString("%1,%2 %3x%4")
                            .arg(viewer.highlightRect().x())
                            .arg(viewer.highlightRect().y())
                            .arg(viewer.highlightRect().width())
                            .arg(viewer.highlightRect().height())));
    // Going to a match has to scroll as well as change page: "CAMBIO a prazo" is the last line of
    // page 5 and can lie below the window's 500 pixels.
    QVERIFY(viewer.viewport()->rect().contains(viewer.highlightRect().toRect()));
}

// F3 past the last match goes round to the first, Shift+F3 before the first to the last; the
// run found is drawn highlighted where highlightRect() says.
void TestReportViewer::findGoesRoundAndHighlights()
{
    Listing listing(5 * kLinesPerPage);
    withCambioLines(listing);
    ReportViewer viewer;
    viewer.resize(700, 500);
    viewer.setPageColor(Qt::white);
    viewer.show();
    viewer.setReport(&listing.report);
    viewer.generate();
    viewer.generateAll();
    // Page 3 lies between the two matches, so the search has one behind it and one ahead.
    viewer.gotoPage(3);
    viewer.find("cambio", {false, true});
    // From the page shown: the match on page 5 first.
    QCOMPARE(viewer.absolutePageNo(), 5);
    // Matches are numbered from the start of the report and not from the page where the search
    // began.
    QCOMPARE(viewer.findStatus(), QString("2 de 2"));
    const QStringList steps{"next", "next", "previous", "previous"};
    // From page 5, next goes round to 1 and next again to 5; then previous goes to 1, and previous
    // once more goes round to 5.
    const QList<int> expected{1, 5, 1, 5};
    for (int i = 0; i < steps.size(); ++i) {
        if (steps[i] == "next")
            viewer.findNext();
        else
            viewer.findPrevious();
        QCOMPARE(viewer.absolutePageNo(), expected[i]);
    }
    // Cut to the viewport so that the loops below do not ask for pixels outside the image.
    const QRect lit = viewer.highlightRect().toAlignedRect().intersected(viewer.viewport()->rect());
    QVERIFY(!lit.isEmpty());
    const QImage image = viewer.viewport()->grab().toImage();
    int orange = 0, outside = 0;
    for (int y = lit.top(); y <= lit.bottom(); ++y)
        for (int x = lit.left(); x <= lit.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // White paper fails on its blue and black text on its red, so what counts is the
            // highlight's tint. A third of the area is enough below, as the letters cover part of
            // it.
            if (c.red() > 200 && c.blue() < 160 && c.red() - c.blue() > 60)
                ++orange;
        }
    for (int x = lit.left(); x <= lit.right(); ++x) { // the line below the run is not lit
        // Twelve pixels under the highlight, held to the last row of the image in case the match
        // lies at the bottom edge.
        const QColor c = image.pixelColor(x, qMin(image.height() - 1, lit.bottom() + 12));
        if (c.red() - c.blue() > 60)
            ++outside;
    }
    QVERIFY2(orange > lit.width() * lit.height() / 3, qPrintable(QString::number(orange)));
    QCOMPARE(outside, 0);
    viewer.clearFind();
    QCOMPARE(viewer.highlightRect(), QRectF());
    QCOMPARE(viewer.findStatus(), QString());
}

// While the run goes on, the pages are searched as they come: past the last match made so far
// the viewer says so and moves to the next match as soon as its page exists.
void TestReportViewer::findSearchesPagesAsTheyAreMade()
{
    // 147 pages, with one match on the first and the other on the last, so the second cannot be
    // found until the run is about to end.
    constexpr int rows = 6000;
    ReportViewer viewer;
    viewer.resize(700, 500);
    viewer.show();
    { // the memory database of a listing is one at a time
        Listing listing(rows);
        withCambioLines(listing);
        viewer.setReport(&listing.report);
        viewer.generate();
        QVERIFY(viewer.isGenerating());
        viewer.find("cambio", {false, true});
        QCOMPARE(viewer.absolutePageNo(), 1);
        QCOMPARE(viewer.currentFound(), 1);
        // Must not go round to page 1 as it would in a finished report: the next match may still
        // be on a page to come.
        viewer.findNext();
        // The waiting state exists only while the run goes on, so it is checked under this
        // condition.
        if (viewer.isGenerating()) {
            QVERIFY(viewer.findWaiting());
            QVERIFY2(viewer.findStatus().contains("fim das") &&
                         viewer.findStatus().contains("páginas feitas até agora"),
                     qPrintable(viewer.findStatus()));
        }
        // There is no second findNext(): the viewer itself moves on once the page with the match
        // is made.
        QTRY_COMPARE_WITH_TIMEOUT(viewer.currentFound(), 2, 60000);
        QCOMPARE(viewer.absolutePageNo(), pagesFor(rows));
        QVERIFY(!viewer.findWaiting());
        QTRY_VERIFY_WITH_TIMEOUT(viewer.isComplete(), 60000);
        QCOMPARE(viewer.findStatus(), QString("2 de 2"));
        // The Listing ends with this block while the viewer goes on, so the report is taken away
        // from it first.
        viewer.setReport(nullptr);
    }

    // A word that is nowhere: said of the pages made while the run goes on, then of all.
    Listing second(rows);
    viewer.setReport(&second.report);
    viewer.generate();
    viewer.find("inexistente");
    if (viewer.isGenerating())
        QVERIFY2(viewer.findStatus().startsWith("Nenhuma ocorrência nas"),
                 qPrintable(viewer.findStatus()));
    QTRY_VERIFY_WITH_TIMEOUT(viewer.isComplete(), 60000);
    QCOMPARE(viewer.findStatus(), QString("Nenhuma ocorrência"));
    // A search that finds nothing leaves the page shown as it was.
    QCOMPARE(viewer.absolutePageNo(), 1);
}

// The strip draws the pages whose slots are in view, once; scrolling to the end draws the slots
// that come into view, never the whole report, and keeps a bounded number of pictures.
void TestReportViewer::thumbnailsDrawOnlyTheSlotsInView()
{
    Listing listing(40 * kLinesPerPage);
    ReportViewer viewer;
    viewer.setReport(&listing.report);
    viewer.generate();
    viewer.generateAll();
    QCOMPARE(viewer.pageCount(), 40);

    report::PageThumbnails strip;
    strip.setViewer(&viewer);
    // Only the height is set; the strip keeps its own width.
    strip.resize(strip.width(), 500);
    QCOMPARE(strip.renderCount(), 0); // nothing is drawn while the strip is hidden
    strip.show();
    // slotRect() moves with the scroll position, so this has to be called again after each scroll
    // to count what is in view then.
    const auto slotsInView = [&] {
        int n = 0;
        for (int page = 0; page < viewer.pageCount(); ++page)
            n += strip.slotRect(page).intersects(strip.viewport()->rect()) ? 1 : 0;
        return n;
    };
    // grab() paints the viewport at once, so the number of pictures drawn can be read without
    // waiting for the event loop.
    strip.viewport()->grab();
    const int first = slotsInView();
    // More than one slot, yet far fewer than 40, or the counts below would not tell drawing what
    // is in view from drawing everything.
    QVERIFY(first >= 2 && first < 10);
    QCOMPARE(strip.renderCount(), first);
    strip.viewport()->grab(); // drawn again from the pictures held
    QCOMPARE(strip.renderCount(), first);

    strip.verticalScrollBar()->setValue(strip.verticalScrollBar()->maximum());
    strip.viewport()->grab();
    // The sum holds because the slots at the top and at the end have none in common: fewer than 10
    // of the 40 are in view at a time.
    QCOMPARE(strip.renderCount(), first + slotsInView());
    // Goes through the whole strip a page step at a time, to give it more pictures than a single
    // view needs before the limit is checked.
    for (int v = 0; v <= strip.verticalScrollBar()->maximum();
         v += strip.verticalScrollBar()->pageStep()) {
        strip.verticalScrollBar()->setValue(v);
        strip.viewport()->grab();
    }
    QVERIFY(strip.cachedCount() <= report::PageThumbnails::kCachedPictures);

    // A click on a slot goes to its page; the strip follows the page shown.
    strip.verticalScrollBar()->setValue(0);
    // Slots count from 0, so slot 2 is page 3. The rectangle is taken after scrolling to the top,
    // where the slot is in view and can be clicked.
    const QRect third = strip.slotRect(2);
    QTest::mouseClick(strip.viewport(), Qt::LeftButton, {}, third.center());
    QCOMPARE(viewer.absolutePageNo(), 3);
    viewer.gotoPage(35);
    QVERIFY(strip.slotRect(34).intersects(strip.viewport()->rect()));
}

QTEST_MAIN(TestReportViewer)
#include "tst_reportviewer.moc"
