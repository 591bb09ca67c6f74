/*
 * Keeps one runnable copy of a layout and connects names to its parts, its data and its handlers.
 * The constructor copies the layout and indexes pointers into the copy; callers then bind
 * pipelines and handlers, and print() makes one or two runs over it. When the layout has a
 * binding, binding or looking up by name first checks the name against the declared ones. While a
 * run lives, m_run points to its context, which supplies the page numbers.
 */
#include "report.h"

#include "runcontext.h"

#include "pagesink.h"
#include "reporterror.h"
#include "reportrun.h"

#include <QDateTime>
#include <QStringList>

namespace report
{

Report::Report(const Layout& layout) : m_layout(layout.deepCopy()), m_device(layout.defaultDevice)
{
    // The tables hold pointers into m_layout, so elements may be changed in place, but adding to
    // or removing from their vectors would leave pointers dangling.
    std::function<void(Layout&)> index = [&](Layout& l) {
        for (Group& g : l.groups)
            if (!g.name.isEmpty())
                m_bands.insert(g.name, &g.header); // a group's name reaches its header
        for (Band* band : l.bands()) {
            if (!band->name.isEmpty()) {
                // A header may carry the name of its own group, since both lead to the same band;
                // the name on a different band is refused.
                if (m_bands.contains(band->name) && m_bands.value(band->name) != band)
                    throw ReportError(QStringLiteral("%1: the name \"%2\" is used twice")
                                          .arg(l.source, band->name));
                m_bands.insert(band->name, band);
            }
            indexElements(band->elements);
        }
        for (const PipelineEvents& p : l.pipelines)
            if (!p.onFirst.isEmpty())
                m_onFirst.insert(p.name, p.onFirst);
    };
    index(m_layout);
}

Report::~Report() = default;

void Report::indexElements(std::vector<Element>& elements)
{
    for (Element& e : elements) {
        if (!e.name.isEmpty()) {
            // Children and sub-layouts go into the same table, so an element's name can be used
            // once in the whole report.
            if (m_elements.contains(e.name))
                throw ReportError(QStringLiteral("%1: the name \"%2\" is used twice")
                                      .arg(m_layout.source, e.name));
            m_elements.insert(e.name, &e);
        }
        indexElements(e.children);
        if (e.subLayout) {
            Layout& child = *e.subLayout;
            for (Band* band : child.bands()) {
                if (!band->name.isEmpty())
                    m_bands.insert(band->name, band);
                indexElements(band->elements);
            }
            for (const PipelineEvents& p : child.pipelines)
                if (!p.onFirst.isEmpty())
                    m_onFirst.insert(p.name, p.onFirst);
        }
    }
}

void Report::checkDeclared(const QStringList Binding::*list, const QString& name) const
{
    // The member pointer selects which of the binding's lists to check. Without a binding any name
    // passes.
    if (!m_layout.binding || (*m_layout.binding.*list).contains(name))
        return;
    throw ReportError(QStringLiteral("%1: \"%2\" is not among the names its code declares")
                          .arg(m_layout.source, name));
}

void Report::setPipeline(const QString& name, DataPipeline* pipeline)
{
    checkDeclared(&Binding::pipelines, name);
    // Binding a name again destroys its old cursor, and references got earlier from pipeline()
    // with it.
    m_cursors[name] = std::make_unique<PipelineCursor>(name, pipeline);
}

void Report::setPipeline(const QString& name, db::Query& query)
{
    // The adapter lives as long as the report, and its address stays the same when the vector
    // grows.
    m_ownedPipelines.push_back(std::make_unique<QueryPipeline>(query));
    setPipeline(name, m_ownedPipelines.back().get());
}

void Report::setHandler(const QString& name, Handler handler)
{
    checkDeclared(&Binding::handlers, name);
    m_handlers.insert(name, std::move(handler));
}

void Report::setItemTags(const QString& pipeline, const QStringList& keyColumns)
{
    checkDeclared(&Binding::pipelines, pipeline);
    m_tagColumns.insert(pipeline, keyColumns);
}

const QStringList* Report::itemTagColumns(const QString& pipeline) const
{
    const auto it = m_tagColumns.constFind(pipeline);
    // Null means no tags were asked for. The pointer leads into the hash, so it must not be kept
    // across a setItemTags().
    return it == m_tagColumns.constEnd() ? nullptr : &*it;
}

Element* Report::findElement(const QString& name)
{
    checkDeclared(&Binding::elements, name);
    // An undeclared name throws above; a declared one that no element has gives null.
    return m_elements.value(name, nullptr);
}

Element& Report::element(const QString& name)
{
    if (Element* e = findElement(name))
        return *e;
    throw ReportError(QStringLiteral("%1: no element named \"%2\"").arg(m_layout.source, name));
}

Band& Report::band(const QString& name)
{
    checkDeclared(&Binding::elements, name);
    if (Band* b = m_bands.value(name, nullptr))
        return *b;
    throw ReportError(QStringLiteral("%1: no band named \"%2\"").arg(m_layout.source, name));
}

PipelineCursor& Report::pipeline(const QString& name)
{
    checkDeclared(&Binding::pipelines, name);
    const auto it = m_cursors.find(name);
    if (it == m_cursors.end())
        throw ReportError(
            QStringLiteral("%1: no pipeline named \"%2\" is bound").arg(m_layout.source, name));
    return *it->second;
}

int Report::pageNumber() const
{
    return m_run ? m_run->pageNumber() : 0;
}

int Report::pageCount() const
{
    return m_run ? m_run->pageCount() : 0;
}

void Report::raise(const QString& name)
{
    // An empty name means the layout sets no handler for the event. raisePipelineFirst() relies on
    // this for pipelines without one.
    if (name.isEmpty())
        return;
    const auto it = m_handlers.constFind(name);
    if (it == m_handlers.constEnd())
        throw ReportError(
            QStringLiteral("%1: no handler registered as \"%2\"").arg(m_layout.source, name));
    (*it)(*this);
}

void Report::raisePipelineFirst(const QString& pipeline)
{
    raise(m_onFirst.value(pipeline));
}

// Every handler the layout names must be there before anything runs, so a missing one is found
// at the start and not on page 300.
void Report::checkHandlers() const
{
    // Collects all the missing names, each once, so that a single error lists them together.
    QStringList missing;
    auto need = [&](const QString& name) {
        if (!name.isEmpty() && !m_handlers.contains(name) && !missing.contains(name))
            missing << name;
    };
    // Declared ahead of its body because the two functions call each other: a layout's elements
    // may hold sub-layouts with elements of their own.
    std::function<void(const Layout&)> walk;
    std::function<void(const std::vector<Element>&)> elements =
        [&](const std::vector<Element>& list) {
            for (const Element& e : list) {
                elements(e.children);
                if (e.subLayout)
                    walk(*e.subLayout);
            }
        };
    walk = [&](const Layout& l) {
        need(l.beforePrint);
        for (const Band* band : l.bands()) {
            need(band->beforePrint);
            elements(band->elements);
        }
    };
    walk(m_layout);
    // The constructor already gathered these from the sub-layouts as well, so the walk leaves
    // pipelines out.
    for (const QString& handler : m_onFirst)
        need(handler);
    if (!missing.isEmpty())
        throw ReportError(QStringLiteral("%1: handlers not registered: %2")
                              .arg(m_layout.source, missing.join(QStringLiteral(", "))));
}

int Report::print(PageSink& sink, bool countFirst)
{
    // Taken once for both passes, so a printed time is the same when counted and when produced.
    const QDateTime printed = QDateTime::currentDateTime();
    int count = 0;
    if (countFirst && m_layout.passes == 2) {
        CountingSink counter;
        // The counting run must end with this block: its destructor clears the report's current
        // run, which would otherwise wipe out the one set below.
        ReportRun first(*this, counter, printed);
        first.setMeasureOnly(true);
        first.runToEnd();
        count = counter.count();
    }
    ReportRun run(*this, sink, printed);
    run.setKnownPageCount(count);
    run.runToEnd();
    return run.pagesStarted();
}

} // namespace report
