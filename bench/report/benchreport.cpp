// One measurement of the report engine per run, printed as key=value pairs on one line:
//   kalmo-bench-report pdf|floor|store|viewer PAGES [DIR]
// pdf     the grouped layout (two passes, page N of M) to a PDF file through the engine
// floor   the same texts and rules drawn by a bare QPainter loop into QPdfWriter
// store   the grouped layout into the viewer's page store (display lists kept in memory)
// viewer  the viewer widget: time until page 1 is shown, then until the last page is made
// Rows come from a generated pipeline, so the figures are the engine's, not a database's.
#include "benchdata.h"
#include "floor.h"
#include "layoutreader.h"
#include "pagestore.h"
#include "pdfexport.h"
#include "report.h"
#include "reportrun.h"
#include "reportviewer.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLocale>
#include <cstdio>
#include <sys/resource.h>

namespace
{

long peakRssKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

struct Bench {
    explicit Bench(int rows)
        : pipeline(rows),
          report(report::LayoutReader::readFile(QStringLiteral(":/bench/grouped.json")))
    {
        report.setPipeline(QStringLiteral("movimentos"), &pipeline);
    }
    BenchPipeline pipeline;
    report::Report report;
};

void print(const char* mode, int pages, double seconds, const QString& extra = {})
{
    std::printf("mode=%s pages=%d seconds=%.3f ms_per_page=%.3f peak_rss_kb=%ld%s\n", mode, pages,
                seconds, pages ? seconds * 1000 / pages : 0.0, peakRssKb(), qPrintable(extra));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: kalmo-bench-report pdf|floor|store|viewer PAGES [DIR]\n");
        return 2;
    }
    const QString mode = args[1];
    const int rows = args[2].toInt() * BenchRows::kRowsPerPage;
    const QString dir = args.size() > 3 ? args[3] : QDir::tempPath();
    QElapsedTimer clock;
    if (mode == QLatin1String("floor")) {
        clock.start();
        const int pages = drawFloor(rows, dir + QStringLiteral("/bench-floor.pdf"));
        print("floor", pages, clock.nsecsElapsed() / 1e9);
    } else if (mode == QLatin1String("pdf")) {
        Bench bench(rows);
        clock.start();
        report::exportPdf(bench.report, dir + QStringLiteral("/bench-engine.pdf"));
        print("pdf", bench.report.pageNumber(), clock.nsecsElapsed() / 1e9);
    } else if (mode == QLatin1String("store")) {
        Bench bench(rows);
        report::PageStore store;
        clock.start();
        report::ReportRun run(bench.report, store);
        run.runToEnd();
        const double seconds = clock.nsecsElapsed() / 1e9;
        print("store", store.count(), seconds,
              QStringLiteral(" bytes_per_page=%1").arg(store.bytes() / qMax(1, store.count())));
    } else if (mode == QLatin1String("viewer")) {
        Bench bench(rows);
        report::ReportViewer viewer;
        viewer.resize(1000, 800);
        viewer.show();
        viewer.setReport(&bench.report);
        QEventLoop loop;
        QObject::connect(&viewer, &report::ReportViewer::generationFinished, &loop,
                         &QEventLoop::quit);
        clock.start();
        viewer.generate();
        const double first = clock.nsecsElapsed() / 1e9;
        if (viewer.isGenerating())
            loop.exec();
        const double seconds = clock.nsecsElapsed() / 1e9;
        print("viewer", viewer.pageCount(), seconds,
              QStringLiteral(" first_page_seconds=%1 bytes_per_page=%2")
                  .arg(first, 0, 'f', 3)
                  .arg(viewer.pages().bytes() / qMax(1, viewer.pageCount())));
    } else {
        std::fprintf(stderr, "unknown mode\n");
        return 2;
    }
    return 0;
}
