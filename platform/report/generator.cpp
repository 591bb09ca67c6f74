#include "generator.h"

#include "pipeline.h"
#include "reporterror.h"
#include "runcontext.h"
#include "value.h"

#include <algorithm>

namespace report
{

Generator::Generator(RunContext& run, Layout& layout, Composer& composer, int width)
    : m_run(run), m_layout(layout), m_composer(composer),
      m_pages(dynamic_cast<PageComposer*>(&composer)), m_width(width),
      m_layouter(run, [this](Element& e, int w) { return runSubReport(e, w); })
{
}

void Generator::start()
{
    m_run.raise(m_layout.beforePrint);
    startOtherPipelines(m_layout.bands());
    bool hasRow = false;
    if (m_layout.detail) {
        m_cursor = &m_run.cursor(m_layout.pipeline);
        hasRow = m_cursor->start();
    }
    bind();
    if (hasRow)
        m_run.raisePipelineFirst(m_layout.pipeline);
    m_composer.begin();
    if (m_layout.title)
        printBand(*m_layout.title);
    if (hasRow) {
        openGroups(0);
        m_state = State::Rows;
    } else {
        m_state = State::Closing;
    }
}

// The pipelines the layout's elements read beside its own (a row of parameters, say) open before
// its own starts streaming, so that no statement has to run while its rows are arriving.
void Generator::startOtherPipelines(const std::vector<Band*>& bands)
{
    std::function<void(const std::vector<Element>&)> walk = [&](const std::vector<Element>& list) {
        for (const Element& e : list) {
            walk(e.children);
            const bool reads = e.kind == ElementKind::Field || e.kind == ElementKind::Calc ||
                               (e.kind == ElementKind::Memo && !e.field.isEmpty());
            if (!reads || e.pipeline.isEmpty() || e.pipeline == m_layout.pipeline)
                continue;
            PipelineCursor& cursor = m_run.cursor(e.pipeline);
            if (!cursor.hasRow() || !cursor.source() || !cursor.source()->isActive())
                cursor.start();
        }
    };
    for (const Band* band : bands)
        walk(band->elements);
}

// Field elements find their column once per run, not once per row; calcs learn which group
// restarts them.
void Generator::bind()
{
    m_calcs.clear();
    m_breakColumns.clear();
    m_open.assign(m_layout.groups.size(), false);
    m_headerHeld.assign(m_layout.groups.size(), false);
    m_held.clear();
    m_keepLines = 0;
    for (const Group& g : m_layout.groups) {
        m_keepLines = qMax(m_keepLines, g.footer.keepDetailLines);
        const int column = m_cursor->columnIndex(g.breakOn);
        if (column < 0)
            throw ReportError(QStringLiteral("group \"%1\": pipeline \"%2\" has no column \"%3\"")
                                  .arg(g.name, m_cursor->name(), g.breakOn));
        m_breakColumns.push_back(column);
    }
    for (Band* band : m_layout.bands())
        bindElements(band->elements);
}

void Generator::bindElements(std::vector<Element>& elements)
{
    for (Element& e : elements) {
        bindElements(e.children);
        const bool reads = e.kind == ElementKind::Field || e.kind == ElementKind::Calc ||
                           (e.kind == ElementKind::Memo && !e.field.isEmpty());
        if (!reads)
            continue;
        e.boundCursor = nullptr;
        e.boundColumn = -1;
        const bool own = e.pipeline.isEmpty() || e.pipeline == m_layout.pipeline;
        PipelineCursor* cursor = own ? m_cursor : &m_run.cursor(e.pipeline);
        // A pipeline the layout does not walk gives its current row: its first one when it was
        // closed since (a one-row pipeline of the run's parameters, say), else where it stands.
        if (!own && (!cursor->hasRow() || !cursor->source() || !cursor->source()->isActive()))
            cursor->start();
        if (cursor && !e.field.isEmpty()) {
            e.boundColumn = cursor->columnIndex(e.field);
            if (e.boundColumn < 0)
                throw ReportError(
                    QStringLiteral("%1 \"%2\": pipeline \"%3\" has no column \"%4\"")
                        .arg(elementKindName(e.kind), e.name, cursor->name(), e.field));
            e.boundCursor = cursor;
        }
        if (e.kind == ElementKind::Calc) {
            e.calcValue = 0;
            int group = -1;
            for (int i = 0; i < static_cast<int>(m_layout.groups.size()); ++i)
                if (m_layout.groups[i].name == e.resetGroup)
                    group = i;
            m_calcs.push_back({&e, group, {}});
        }
    }
}

bool Generator::step()
{
    switch (m_state) {
    case State::Idle:
        start();
        return true;
    case State::Rows:
        ++m_rowsRead;
        accumulate();
        if (m_layout.detail)
            printBand(*m_layout.detail, kDetail);
        if (m_cursor->advance()) {
            const int broken = brokenGroup();
            if (broken >= 0) {
                // The footers close the group of the previous row and print (and show their
                // handlers) that row; the headers that follow belong to the new one.
                m_cursor->holdPrevious(true);
                closeGroups(broken);
                m_cursor->holdPrevious(false);
                openGroups(broken);
            }
        } else {
            closeGroups(0);
            m_state = State::Closing;
        }
        return true;
    case State::Closing:
        releaseHeld(-1);
        if (m_layout.summary)
            printBand(*m_layout.summary);
        m_composer.finish();
        m_state = State::Done;
        return false;
    case State::Done:
        return false;
    }
    return false;
}

int Generator::brokenGroup() const
{
    for (int i = 0; i < static_cast<int>(m_breakColumns.size()); ++i) {
        const int column = m_breakColumns[i];
        m_cursor->holdPrevious(true);
        const QVariant before = m_cursor->value(column);
        m_cursor->holdPrevious(false);
        if (before != m_cursor->value(column))
            return i;
    }
    return -1;
}

void Generator::accumulate()
{
    for (Calc& c : m_calcs) {
        Element& e = *c.element;
        if (e.function == CalcFunction::Count) {
            if (!e.boundCursor || !e.boundCursor->value(e.boundColumn).isNull())
                e.calcValue += 1;
        } else if (e.boundCursor) {
            c.sum.add(db::variantToFloat(e.boundCursor->value(e.boundColumn)));
            e.calcValue = c.sum.value();
        }
    }
}

void Generator::openGroups(int from)
{
    for (int i = from; i < static_cast<int>(m_layout.groups.size()); ++i) {
        for (Calc& c : m_calcs)
            if (c.resetGroup == i) {
                c.element->calcValue = 0;
                c.sum.clear();
            }
        printBand(m_layout.groups[i].header, i);
        m_open[i] = true; // after its header: a header moved to a new page is not printed twice
    }
}

void Generator::closeGroups(int downTo)
{
    for (int i = static_cast<int>(m_layout.groups.size()) - 1; i >= downTo; --i) {
        printBand(m_layout.groups[i].footer, i > 0 ? kInnerFooter : kOther);
        m_open[i] = false;
    }
    // An outer group that goes on may still want the last lines for its own footer.
    releaseHeld(downTo > 0 ? m_keepLines : -1);
}

BandBox Generator::prepare(Band& band, bool& shown)
{
    shown = false;
    if (!band.visible)
        return {};
    m_run.raise(band.beforePrint);
    if (!band.visible) // the handler may hide it
        return {};
    shown = true;
    return m_layouter.layout(band, m_width);
}

void Generator::printBand(Band& band, int role)
{
    bool shown = false;
    BandBox box = prepare(band, shown);
    if (!shown || (box.height == 0 && box.items.empty()))
        return; // takes no room: what is kept with the next band waits for one that does
    if (role >= 0)
        m_headerHeld[static_cast<size_t>(role)] = true;
    for (Held& h : m_held)
        h.justPrepared = false;
    // A footer keeps its group's last lines: they, and what lies between, stay with the next.
    for (int seen = 0, i = static_cast<int>(m_held.size()) - 1;
         i >= 0 && seen < band.keepDetailLines; --i) {
        m_held[static_cast<size_t>(i)].keepWithNext = true;
        if (m_held[static_cast<size_t>(i)].role == kDetail)
            ++seen;
    }
    m_held.push_back({std::move(box), &band, role, band.keepWithNext, true});
    // Lines, and the headers and footers of groups inside others, wait while a footer may still
    // want them; anything else is placed with all that is held before it.
    const bool mayWait = role == kDetail || role == kInnerFooter || role > 0 || band.keepWithNext;
    releaseHeld(mayWait ? m_keepLines : -1);
}

int Generator::heldDetails() const
{
    return static_cast<int>(std::count_if(m_held.begin(), m_held.end(),
                                          [](const Held& h) { return h.role == kDetail; }));
}

void Generator::releaseHeld(int keepLines)
{
    while (!m_held.empty() && (keepLines < 0 || heldDetails() > keepLines ||
                               (keepLines == 0 && !m_held.back().keepWithNext))) {
        size_t end = 0;
        while (end < m_held.size() && m_held[end].keepWithNext)
            ++end;
        if (end == m_held.size()) {
            if (keepLines >= 0)
                return; // the last band waits for its next one
            --end;      // nothing more comes: the unit ends where the bands end
        }
        std::vector<Held> unit(std::make_move_iterator(m_held.begin()),
                               std::make_move_iterator(m_held.begin() + end + 1));
        m_held.erase(m_held.begin(), m_held.begin() + end + 1);
        placeUnit(std::move(unit));
    }
}

void Generator::placeUnit(std::vector<Held> unit)
{
    // The room the unit takes on this page: up to a region that begins a page of its own.
    int height = 0;
    for (const Held& h : unit) {
        if (!h.box.pageBreaks.empty()) {
            height += h.box.pageBreaks.front();
            break;
        }
        height += h.box.height;
    }
    if (height > m_composer.remaining() && !m_composer.fresh() &&
        height <= m_composer.freshSpace()) {
        // It fits on a new page: move it there. The band just prepared, when it ends the unit,
        // is prepared again, as a footer that lands on another page may show other values (its
        // page number, a re-opened sub-report); the rows of bands held before it have passed.
        m_composer.breakPage();
        Held& last = unit.back();
        if (last.justPrepared) {
            bool shown = false;
            last.box = prepare(*last.band, shown);
            if (!shown)
                unit.pop_back();
        }
    }
    for (Held& h : unit) {
        if (h.role >= 0)
            m_headerHeld[static_cast<size_t>(h.role)] = false;
        m_composer.place(std::move(h.box));
    }
}

void Generator::pageStarted()
{
    bool shown = false;
    if (m_layout.pageHeader) {
        BandBox box = prepare(*m_layout.pageHeader, shown);
        if (shown)
            m_pages->placeHeader(box);
    }
    for (size_t i = 0; i < m_layout.groups.size(); ++i) {
        // A header still held comes with the bands it is kept with.
        if (!m_open[i] || !m_layout.groups[i].reprintHeader || m_headerHeld[i])
            continue;
        BandBox box = prepare(m_layout.groups[i].header, shown);
        if (shown)
            m_pages->placeHeader(box);
    }
}

void Generator::pageEnding()
{
    bool shown = false;
    if (m_layout.pageFooter) {
        BandBox box = prepare(*m_layout.pageFooter, shown);
        if (shown)
            m_pages->placeFooter(box);
    }
}

BandBox Generator::runSubReport(Element& element, int width)
{
    StackComposer stack;
    Generator child(m_run, *element.subLayout, stack, width);
    child.start();
    while (child.step()) {
    }
    return stack.take();
}

} // namespace report
