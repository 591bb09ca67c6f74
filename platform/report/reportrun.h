#pragma once

#include "runcontext.h"

#include <QDateTime>
#include <memory>

namespace report
{

class Generator;
class PageComposer;
class PageSink;
class Report;

// One generation of a report into a sink, in steps: start() produces nothing yet, each step()
// handles one row of the layout's pipeline, so the viewer can show the first page while the
// rest is still being made. An exception (a handler, a query) leaves the run unusable.
class ReportRun
{
public:
    ReportRun(Report& report, PageSink& sink, QDateTime printed = QDateTime::currentDateTime());
    ~ReportRun();

    // The count a first pass found; handlers read it as Report::pageCount().
    void setKnownPageCount(int count);
    // Runs the report only to count its pages (see RunContext::measureOnly).
    void setMeasureOnly(bool measureOnly);

    void start();
    bool step(); // false once the report is complete and the sink has been told
    void runToEnd();

    bool done() const { return m_done; }
    int pagesStarted() const;
    qint64 rowsRead() const;
    const std::shared_ptr<StyleTable>& styles() const { return m_context.sharedStyles(); }

private:
    Report& m_report;
    PageSink& m_sink;
    RunContext m_context;
    std::unique_ptr<PageComposer> m_composer;
    std::unique_ptr<Generator> m_generator;
    int m_knownPageCount = 0;
    bool m_started = false;
    bool m_done = false;
};

} // namespace report
