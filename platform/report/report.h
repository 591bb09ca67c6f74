#pragma once

#include "layout.h"
#include "pipeline.h"

#include <QHash>
#include <QString>
#include <functional>
#include <map>
#include <memory>

namespace db
{
class Query;
}

namespace report
{

class PageSink;
class RunContext;

// A layout ready to run: its own copy of the layout (handlers change elements during a run),
// the pipelines bound by name, and the event handlers registered by name. The layout names its
// handlers (report BeforePrint, band BeforePrint, pipeline OnFirst); a run refuses to start
// while one of them is not registered.
//
// In a handler, read the data through pipeline(name): it gives the row being printed, which in
// a group footer is the last row of the group being closed, even when the query's own cursor
// already stands on the next row.
//
// A layout read with a binding (binding.h) is reached only by the names it holds: binding, raising
// or looking up any other throws ReportError, so the table checked at load is the whole of what
// the code uses.
class Report
{
public:
    using Handler = std::function<void(Report&)>;

    explicit Report(const Layout& layout);
    ~Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    Layout& layout() { return m_layout; }
    const Layout& layout() const { return m_layout; }

    // Binding. A pipeline is not owned; a query gets an adapter that the report owns.
    void setPipeline(const QString& name, DataPipeline* pipeline);
    void setPipeline(const QString& name, db::Query& query);
    void setHandler(const QString& name, Handler handler);
    // Tags every text printed from a column of the pipeline with the values of keyColumns in the
    // row it printed (ItemTag on the page); set before a run. No tags unless asked.
    void setItemTags(const QString& pipeline, const QStringList& keyColumns);
    const QStringList* itemTagColumns(const QString& pipeline) const;

    // For handlers. element() and band() throw ReportError for an unknown name.
    Element& element(const QString& name);
    Element* findElement(const QString& name);
    Band& band(const QString& name);
    PipelineCursor& pipeline(const QString& name);
    // The page the run under way is producing, and (in the second pass of a two-pass run) the
    // page count; 0 when unknown or when no run is under way. The run keeps them.
    int pageNumber() const;
    int pageCount() const;

    // Output settings of the caller: the device the next output goes to, and the file a PDF
    // device writes.
    Device device() const { return m_device; }
    void setDevice(Device device) { m_device = device; }
    QString outputFileName() const { return m_outputFileName; }
    void setOutputFileName(const QString& name) { m_outputFileName = name; }

    // The format of dates printed without one; the library's short date.
    QString shortDateFormat() const { return m_shortDateFormat; }

    // Produces the whole report into sink and returns its page count. A two-pass layout is
    // produced twice when countFirst is set (files and printers need the page count before the
    // first page): the first pass only counts.
    int print(PageSink& sink, bool countFirst);

    // Called by a run now and then with the rows of the layout's pipeline read and the pages
    // started so far (a batch program's progress line).
    std::function<void(qint64 rows, int pages)> progress;

    // Raises a handler by name (the engine does; exposed for tests of handlers).
    void raise(const QString& name);

private:
    friend class ReportRun;
    friend class RunContext;
    void checkHandlers() const;
    // A name reached by the code must be in the layout's binding, when it was read with one.
    void checkDeclared(const QStringList Binding::*list, const QString& name) const;
    void indexElements(std::vector<Element>& elements);
    void raisePipelineFirst(const QString& pipeline);
    // The run under way, set by ReportRun while it lives.
    void setRun(const RunContext* run) { m_run = run; }

    Layout m_layout;
    QHash<QString, Element*> m_elements;
    QHash<QString, Band*> m_bands;
    QHash<QString, QString> m_onFirst; // pipeline -> handler
    std::map<QString, std::unique_ptr<PipelineCursor>> m_cursors;
    std::vector<std::unique_ptr<DataPipeline>> m_ownedPipelines;
    QHash<QString, Handler> m_handlers;
    QHash<QString, QStringList> m_tagColumns; // pipeline -> key columns of its items' tags
    const RunContext* m_run = nullptr;
    Device m_device;
    QString m_outputFileName;
    QString m_shortDateFormat = QStringLiteral("dd/mm/yyyy");
};

} // namespace report
