/*
 * Sends report pages to a printer, either as a run produces them or from a store of finished
 * pages. Both ways first set the paper size and job name, then give the pages to one sink, which
 * counts them, skips those outside the print range and paints the others. The painter begins at
 * the first page in range, so the printer must be set up before that.
 */
#include "printerdevice.h"

#include "pagepainter.h"
#include "pagesink.h"
#include "pagestore.h"
#include "report.h"
#include "reporterror.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <optional>

namespace report
{

namespace
{

QString noPrinterMessage()
{
    return QStringLiteral("Nenhuma impressora instalada.");
}

void preparePrinter(QPrinter& printer, const PageSetup& page, const QString& jobName)
{
    printer.setFullPage(true); // the painter's origin is the paper's corner, as the layout's is
    printer.setDocName(jobName);
    // The size is taken as given, so a wide page stays wide although the orientation says
    // portrait.
    printer.setPageLayout(
        QPageLayout(QPageSize(QSizeF(page.width, page.height), QPageSize::Millimeter, QString(),
                              QPageSize::ExactMatch),
                    QPageLayout::Portrait, QMarginsF()));
}

// Paints the pages that fall in the printer's range as they arrive.
class PrinterSink : public PageSink
{
public:
    explicit PrinterSink(QPrinter& printer) : m_printer(printer)
    {
        // With no page range chosen both limits stay 0, which paint() takes as no limit.
        if (printer.printRange() == QPrinter::PageRange) {
            m_from = printer.fromPage();
            m_to = printer.toPage();
        }
    }

    void begin(const std::shared_ptr<StyleTable>& styles, const Layout&,
               int knownPageCount) override
    {
        m_painter.emplace(styles);
        m_pageCount = knownPageCount;
    }
    void addPage(Page&& page) override { paint(page); }

    void paint(const Page& page)
    {
        // Skipped pages are counted too, so the printed numbers stay those of the report: for the
        // range 3 to 5, the third page opens the painter and is still numbered 3.
        ++m_number;
        if ((m_from > 0 && m_number < m_from) || (m_to > 0 && m_number > m_to))
            return;
        // Beginning the painter already provides the first sheet; newPage() is only for the later
        // ones.
        if (!m_qpainter.isActive()) {
            if (!m_qpainter.begin(&m_printer))
                throw ReportError(noPrinter(m_printer)
                                      ? noPrinterMessage()
                                      : QStringLiteral("Não foi possível iniciar a impressão em "
                                                       "\"%1\".")
                                            .arg(m_printer.printerName()));
        } else if (!m_printer.newPage()) {
            throw ReportError(QStringLiteral("A impressora recusou uma nova página."));
        }
        m_qpainter.save();
        PagePainter::useUnits(m_qpainter, m_printer.resolution());
        m_painter->paint(m_qpainter, page, m_number, m_pageCount);
        m_qpainter.restore();
    }

    void finish()
    {
        // The painter was never begun when no page fell in the range.
        if (m_qpainter.isActive())
            m_qpainter.end();
    }

private:
    QPrinter& m_printer;
    QPainter m_qpainter;
    std::optional<PagePainter> m_painter;
    int m_from = 0, m_to = 0;
    int m_number = 0;
    int m_pageCount = 0;
};

} // namespace

bool noPrinter(const QPrinter& printer)
{
    // Neither a printer of the system nor a file to print into.
    return printer.printerName().isEmpty() && printer.outputFileName().isEmpty();
}

void printReport(Report& report, QPrinter& printer)
{
    // Said before the report is made, not after.
    if (noPrinter(printer))
        throw ReportError(noPrinterMessage());
    report.setDevice(Device::Printer);
    preparePrinter(printer, report.layout().page, report.layout().printJobName);
    PrinterSink sink(printer);
    try {
        report.print(sink, true);
    } catch (...) {
        // Drops the print job before the error goes on to the caller.
        printer.abort();
        throw;
    }
    sink.finish();
}

void printPages(const PageStore& pages, QPrinter& printer)
{
    preparePrinter(printer, pages.pageSetup(), pages.printJobName());
    PrinterSink sink(printer);
    // The sink ignores the layout, so an empty one will do; a store still incomplete gives 0 for
    // the page count.
    sink.begin(pages.styles(), Layout(), pages.complete() ? pages.count() : 0);
    for (int i = 0; i < pages.count(); ++i)
        sink.paint(pages.page(i));
    sink.finish();
}

} // namespace report
