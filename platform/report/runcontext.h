#pragma once

#include "displayformat.h"
#include "styles.h"

#include <QDateTime>
#include <memory>

namespace report
{

class Report;
class PipelineCursor;

// What every part of one run shares: the report (its elements, pipelines and handlers), the
// styles its pages refer to, the formatter with the locale taken at the start, and the moment
// of printing that every page shows.
class RunContext
{
public:
    RunContext(Report& report, std::shared_ptr<StyleTable> styles);

    Report& report() { return m_report; }
    StyleTable& styles() { return *m_styles; }
    const std::shared_ptr<StyleTable>& sharedStyles() const { return m_styles; }
    const DisplayFormatter& formatter() const { return m_formatter; }
    const QDateTime& printed() const { return m_printed; }
    void setPrinted(const QDateTime& printed);
    // A counting pass: only the heights of bands matter, so single-line texts are neither
    // formatted nor measured (their line height is all the layout needs of them).
    bool measureOnly() const { return m_measureOnly; }
    void setMeasureOnly(bool measureOnly) { m_measureOnly = measureOnly; }

    // The cursor of a pipeline by name (the layout's own when name is empty).
    PipelineCursor& cursor(const QString& name);
    // Raises the handler of that name; an empty name raises nothing.
    void raise(const QString& handler);
    void raisePipelineFirst(const QString& pipeline);

    // The page being produced, and the page count when a first pass counted it; 0 when unknown.
    int pageNumber() const { return m_pageNumber; }
    int pageCount() const { return m_pageCount; }
    void setPageNumber(int page) { m_pageNumber = page; }
    void setPageCount(int count) { m_pageCount = count; }

private:
    Report& m_report;
    std::shared_ptr<StyleTable> m_styles;
    DisplayFormatter m_formatter;
    QDateTime m_printed;
    bool m_measureOnly = false;
    int m_pageNumber = 0;
    int m_pageCount = 0;
};

} // namespace report
