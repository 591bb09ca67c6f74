/*
 * Carries out one run of a report by joining a context, a page composer and a generator, and
 * advancing the generator one step at a time. The first step only starts the run: the handlers are
 * checked and the sink receives the styles and layout before the generator begins. Once the
 * generator has nothing left, the sink is told the page count. The report points to this run's
 * context until the destructor, so a report can serve one run at a time.
 */
#include "reportrun.h"

#include "composer.h"
#include "generator.h"
#include "pagesink.h"
#include "pipeline.h"
#include "report.h"
#include "units.h"

namespace report
{

// --- RunContext ----------------------------------------------------------------------------

RunContext::RunContext(Report& report, std::shared_ptr<StyleTable> styles)
    : m_report(report), m_styles(std::move(styles)),
      m_formatter(QLocale(), report.shortDateFormat()), m_printed(QDateTime::currentDateTime())
{
}

PipelineCursor& RunContext::cursor(const QString& name)
{
    return m_report.pipeline(name);
}

void RunContext::raise(const QString& handler)
{
    m_report.raise(handler);
}

void RunContext::raisePipelineFirst(const QString& pipeline)
{
    m_report.raisePipelineFirst(pipeline);
}

void RunContext::setPrinted(const QDateTime& printed)
{
    m_printed = printed;
}

// --- ReportRun -----------------------------------------------------------------------------

ReportRun::ReportRun(Report& report, PageSink& sink, QDateTime printed)
    : m_report(report), m_sink(sink), m_context(report, std::make_shared<StyleTable>())
{
    // Replaces the time the context took for itself, so that two passes can share one.
    m_context.setPrinted(printed);
    const Layout& layout = report.layout();
    const int footer = layout.pageFooter ? toUnits(layout.pageFooter->height) : 0;
    m_composer = std::make_unique<PageComposer>(layout.page, footer, sink);
    m_generator = std::make_unique<Generator>(m_context, report.layout(), *m_composer,
                                              toUnits(layout.page.printableWidth()));
    // The generator needs the composer to be built, so the link back is made afterwards.
    m_composer->setHooks(m_generator.get());
    m_composer->setPageStartedCallback([this](int page) { m_context.setPageNumber(page); });
    m_report.setRun(&m_context);
}

ReportRun::~ReportRun()
{
    m_report.setRun(nullptr);
}

void ReportRun::setKnownPageCount(int count)
{
    m_knownPageCount = count;
    m_context.setPageCount(count);
}

void ReportRun::setMeasureOnly(bool measureOnly)
{
    m_context.setMeasureOnly(measureOnly);
    m_composer->setMeasureOnly(measureOnly);
}

int ReportRun::pagesStarted() const
{
    return m_composer->pageNumber();
}

qint64 ReportRun::rowsRead() const
{
    return m_generator->rowsRead();
}

void ReportRun::start()
{
    if (m_started)
        return;
    // Set before the work, so a start that throws is not tried again.
    m_started = true;
    m_report.checkHandlers();
    m_context.setPageNumber(0);
    // Sets the count again from the member, so setKnownPageCount() must be called before this.
    m_context.setPageCount(m_knownPageCount);
    m_sink.begin(m_context.sharedStyles(), m_report.layout(), m_knownPageCount);
    m_generator->start();
}

bool ReportRun::step()
{
    if (m_done)
        return false;
    if (!m_started) {
        start();
        return true;
    }
    if (m_generator->step()) {
        // Reports at multiples of 256 rows, such as 256 and 512; a count of 0 passes as well.
        if (m_report.progress && m_generator->rowsRead() % 256 == 0)
            m_report.progress(m_generator->rowsRead(), m_composer->pageNumber());
        return true;
    }
    // Set first, so the sink is not told twice even if end() throws.
    m_done = true;
    m_sink.end(m_composer->pageNumber());
    return false;
}

void ReportRun::runToEnd()
{
    while (step()) {
    }
}

} // namespace report
