// kalmo-bench-preview: the analytic cash-flow report (with the financial-group lists) in the
// report viewer under the offscreen platform, on one demo database. Prints, as key=value:
//   first_row_ms     the start of the run to the report query's first row
//   first_page_ms    the first row to page 1 shown in the viewer            target <= 1000
//   stall_max_ms     the longest gap between turns of the event loop while the report is made
//                    (a 5 ms timer's ticks)                                  target < 200
//   pages, seconds   the whole generation
//   cancel_ms        a second run cancelled while its statement still runs (before its first
//                    row) to the viewer's cancelled()                       target <= 1000
// With --modo localizar, instead (find in the preview):
//   word             a text of the last page found on no page before it
//   find_complete_ms find() on the whole report to that match highlighted on the last page
//   find_running_ms  find() at the start of a run to the match highlighted, while the pages are
//                    made; lag_ms is the part after the viewer took the last page  target <= 1000
// With --modo miniaturas or --modo sem-miniaturas (the thumbnail strip's memory, which
// localizar.sh measures as the process's peak): the whole report made and, with the strip, every
// page's thumbnail drawn while scrolling it to the end;
//   renders, cached  thumbnails drawn in all, and held at the end
// Usage: kalmo-bench-preview --database URL --inicio dd/MM/yyyy --fim dd/MM/yyyy [--modo M]
#include "datamodule_library.h"
#include "hostdb.h"
#include "library.h"
#include "pagefind.h"
#include "pagethumbnails.h"
#include "parametros.h"
#include "relatoriofluxo.h"
#include "report.h"
#include "reportviewer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <cstdio>

namespace
{

QString argument(const QStringList& args, const QString& name)
{
    const qsizetype at = args.indexOf(name);
    return at >= 0 && at + 1 < args.size() ? args.at(at + 1) : QString();
}

// Runs the event loop until done() holds; the longest gap between ticks of a 5 ms timer.
qint64 loopUntil(const std::function<bool()>& done)
{
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0, longest = 0;
    QTimer tick;
    tick.setInterval(5);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
    tick.start();
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    return longest;
}

// A text of the last page that no page before it holds (the longest such text).
QString wordOfTheLastPage(const report::PageStore& pages)
{
    const report::Page& last = pages.page(pages.count() - 1);
    std::vector<QString> texts;
    for (const report::Item& item : last.items())
        if (item.kind == report::ItemKind::Text && last.text(item).trimmed().size() >= 4)
            texts.push_back(last.text(item).trimmed());
    std::sort(texts.begin(), texts.end(),
              [](const QString& a, const QString& b) { return a.size() > b.size(); });
    for (const QString& text : texts) {
        const report::PageFinder finder(text, {});
        bool before = false;
        for (int i = 0; i < pages.count() - 1 && !before; ++i)
            before = !finder.find(pages.page(i), i).empty();
        if (!before)
            return text;
    }
    return {};
}

// Find: on the whole report, then from the start of a run while its pages are made.
int benchFind(report::ReportViewer& viewer, report::Report& report)
{
    viewer.setReport(&report);
    viewer.startGeneration();
    loopUntil([&] { return !viewer.isGenerating(); });
    const int pages = viewer.pageCount();
    const QString word = wordOfTheLastPage(viewer.pages());
    if (!viewer.isComplete() || word.isEmpty()) {
        std::fputs("kalmo-bench-preview: no report, or no text of its own on the last page\n",
                   stderr);
        return 1;
    }
    const auto onTheLastPage = [&] {
        return viewer.absolutePageNo() == pages && !viewer.highlightRect().isEmpty();
    };
    viewer.firstPage();
    QElapsedTimer clock;
    clock.start();
    viewer.find(word);
    loopUntil(onTheLastPage);
    const qint64 complete = clock.elapsed();
    viewer.clearFind();

    viewer.setReport(&report);
    qint64 lastPageTaken = -1;
    const QMetaObject::Connection taken =
        QObject::connect(&viewer, &report::ReportViewer::pagesAdded, [&](int count) {
            if (count == pages && lastPageTaken < 0)
                lastPageTaken = clock.elapsed();
        });
    viewer.startGeneration();
    clock.restart();
    viewer.find(word);
    loopUntil([&] { return onTheLastPage() || !viewer.isGenerating(); });
    const qint64 running = clock.elapsed();
    const bool found = onTheLastPage();
    QObject::disconnect(taken);
    loopUntil([&] { return !viewer.isGenerating(); });
    std::printf("word=\"%s\" pages=%d find_complete_ms=%lld find_running_ms=%lld lag_ms=%lld "
                "found=%d\n",
                qPrintable(word), pages, static_cast<long long>(complete),
                static_cast<long long>(running), static_cast<long long>(running - lastPageTaken),
                found ? 1 : 0);
    return found ? 0 : 1;
}

// The preview's memory with the thumbnail strip scrolled over every page, or without the strip.
int benchThumbnails(report::ReportViewer& viewer, report::Report& report, bool strip)
{
    report::PageThumbnails thumbnails;
    if (strip) {
        thumbnails.setViewer(&viewer);
        thumbnails.resize(thumbnails.width(), 1200);
        thumbnails.show();
    }
    viewer.setReport(&report);
    viewer.startGeneration();
    loopUntil([&] { return !viewer.isGenerating(); });
    viewer.lastPage();
    viewer.viewport()->grab();
    if (strip) {
        QScrollBar* bar = thumbnails.verticalScrollBar();
        for (int v = 0;; v += bar->pageStep()) {
            bar->setValue(v);
            thumbnails.viewport()->grab();
            if (v >= bar->maximum())
                break;
        }
    }
    std::printf("strip=%d pages=%d renders=%d cached=%d\n", strip ? 1 : 0, viewer.pageCount(),
                thumbnails.renderCount(), thumbnails.cachedCount());
    return viewer.isComplete() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString url = argument(args, QStringLiteral("--database"));
    const QDate inicio =
        QDate::fromString(argument(args, QStringLiteral("--inicio")), QStringLiteral("dd/MM/yyyy"));
    const QDate fim =
        QDate::fromString(argument(args, QStringLiteral("--fim")), QStringLiteral("dd/MM/yyyy"));
    if (url.isEmpty() || !inicio.isValid() || !fim.isValid()) {
        std::fputs("usage: kalmo-bench-preview --database URL --inicio D --fim D\n", stderr);
        return 2;
    }
    hostdb::install();
    frame::startLibrary();
    // The first of a name wins: these go before the deployment's.
    QStringList params = TDataModule_Library::deploymentDefaults();
    params.prepend(QStringLiteral("DEFAULT COMPANY=1"));
    params.prepend(QStringLiteral("SERVER NAME=") + url);
    DataModule_Library->Database1.setParams(params);
    DataModule_Library->Database1.open();

    cashflow::Parametros p;
    p.inicio = inicio;
    p.fim = fim;
    p.dataBase = inicio;
    p.formato = cashflow::Formato::Analitico;
    p.resumoGrupo = true;
    p.vencidos = true;
    p.previsaoCompras = p.previsaoGado = p.previsaoComissao = p.previsaoFrete = true;
    int status = 0;
    const QString modo = argument(args, QStringLiteral("--modo"));
    if (!modo.isEmpty()) {
        cashflow::RelatorioFluxo relatorio;
        report::ReportViewer viewer;
        viewer.resize(900, 1200);
        viewer.show();
        report::Report& report = relatorio.prepara(p, 1);
        status = modo == QLatin1String("localizar")
                     ? benchFind(viewer, report)
                     : benchThumbnails(viewer, report, modo == QLatin1String("miniaturas"));
        relatorio.encerra();
        viewer.setReport(nullptr);
        frame::libExit();
        return status;
    }
    {
        cashflow::RelatorioFluxo relatorio;
        report::ReportViewer viewer;
        viewer.resize(900, 1200);
        viewer.show();
        bool failed = false;
        viewer.errorHandler = [&](std::exception_ptr) { failed = true; };

        viewer.setReport(&relatorio.prepara(p, 1));
        QElapsedTimer clock;
        clock.start();
        viewer.startGeneration();
        qint64 firstPage = -1;
        const qint64 stall = loopUntil([&] {
            if (firstPage < 0 && viewer.pageCount() > 0)
                firstPage = clock.elapsed();
            return !viewer.isGenerating();
        });
        const double seconds = clock.elapsed() / 1000.0;
        const qint64 firstRow = viewer.firstRowMs();
        const int pages = viewer.pageCount();
        if (failed || !viewer.isComplete()) {
            std::fputs("kalmo-bench-preview: the report failed\n", stderr);
            status = 1;
        }
        relatorio.encerra();

        // Cancelled a second after the start: the statement is still running then at large scales
        // (cancelled_in_statement says whether it was).
        viewer.setReport(&relatorio.prepara(p, 1));
        viewer.startGeneration();
        QElapsedTimer before;
        before.start();
        loopUntil([&] { return before.elapsed() >= 1000; });
        const bool inStatement = viewer.firstRowMs() < 0;
        QElapsedTimer cancel;
        cancel.start();
        viewer.cancel();
        loopUntil([&] { return !viewer.isGenerating(); });
        const qint64 cancelMs = cancel.elapsed();
        const bool cancelled = viewer.wasCancelled();
        relatorio.encerra();
        viewer.setReport(nullptr);

        std::printf("first_row_ms=%lld first_page_ms=%lld stall_max_ms=%lld pages=%d seconds=%.2f "
                    "cancel_ms=%lld cancelled=%d cancelled_in_statement=%d\n",
                    static_cast<long long>(firstRow), static_cast<long long>(firstPage - firstRow),
                    static_cast<long long>(stall), pages, seconds, static_cast<long long>(cancelMs),
                    cancelled ? 1 : 0, inStatement ? 1 : 0);
    }
    frame::libExit();
    return status;
}
