#include "pdfexport.h"

#include "outputfile.h"

#include "pagepainter.h"
#include "pagesink.h"
#include "report.h"
#include "reporterror.h"
#include "styles.h"

#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <optional>

namespace report
{

namespace
{

// PDF page coordinates are fine enough at this resolution that text positions survive rounding.
constexpr int kPdfResolution = 1200;

// Paints each page as it arrives and forgets it: memory stays flat however long the report.
class PdfSink : public PageSink
{
public:
    explicit PdfSink(QPdfWriter& writer) : m_writer(writer) {}

    void begin(const std::shared_ptr<StyleTable>& styles, const Layout&,
               int knownPageCount) override
    {
        m_painter.emplace(styles);
        m_pageCount = knownPageCount;
        m_number = 0;
    }

    void addPage(Page&& page) override
    {
        ++m_number;
        if (!m_qpainter.isActive()) {
            if (!m_qpainter.begin(&m_writer))
                throw ReportError(QStringLiteral("Não foi possível iniciar o arquivo PDF."));
        } else {
            m_writer.newPage();
        }
        m_qpainter.save();
        PagePainter::useUnits(m_qpainter, kPdfResolution);
        m_painter->paint(m_qpainter, page, m_number, m_pageCount);
        m_qpainter.restore();
    }

    void finish()
    {
        if (!m_qpainter.isActive()) // a report of no pages still makes a valid, blank document
            m_qpainter.begin(&m_writer);
        m_qpainter.end();
    }

private:
    QPdfWriter& m_writer;
    QPainter m_qpainter;
    std::optional<PagePainter> m_painter;
    int m_number = 0;
    int m_pageCount = 0;
};

} // namespace

void exportPdf(Report& report, const QString& fileName)
{
    if (const QString problem = destinationProblem(fileName); !problem.isEmpty())
        throw WriteError(problem);
    const QFileInfo info(fileName);
    OutputFile file(info.absoluteFilePath());
    file.openForWriting();
    {
        const Layout& layout = report.layout();
        QPdfWriter writer(&file);
        writer.setResolution(kPdfResolution);
        writer.setTitle(layout.printJobName);
        writer.setCreator(QStringLiteral("Kalmo"));
        writer.setPageLayout(
            QPageLayout(QPageSize(QSizeF(layout.page.width, layout.page.height),
                                  QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                        QPageLayout::Portrait, QMarginsF()));
        PdfSink sink(writer);
        report.print(sink, true);
        sink.finish();
    }
    file.commit(); // a write that failed on the way (a full disk) shows here
}

} // namespace report
