/*
 * Shows a report's pages in a scrolling window while a thread is still producing them, and lets
 * the user zoom, search and print them. The thread puts pages and new styles into a shared job
 * under its mutex; the viewer moves them into its own store, on a timer or by blocking when a page
 * is wanted at once. Painting and searching work on that store. m_job is set from the start of a
 * run until finishRun() or stop() clears it, and both join the thread first, since it uses the job
 * and the report by reference.
 */
#include "reportviewer.h"

#include "pagepainter.h"
#include "printerdevice.h"
#include "report.h"
#include "reporterror.h"
#include "reportrun.h"
#include "units.h"

#include "connection.h"

#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPen>
#include <QScrollBar>
#include <QTimer>
#include <QtMath>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>

namespace report
{

// What the generation thread and the viewer share. The thread puts finished pages here, with
// the styles they use that the viewer has not seen yet (the viewer keeps a copy of the run's
// style table, grown index for index, since the thread keeps adding to its own).
struct GenerationJob {
    // The thread holds this whenever it writes one of the plain fields below.
    std::mutex mutex;
    // Signalled for each page added and once at the end of the run; waitFor() sleeps on it.
    std::condition_variable changed;
    std::vector<Page> pages;
    std::vector<Style> styles;
    PageSetup setup;
    QString jobName;
    bool begun = false;
    bool begunTaken = false; // the viewer's side only
    bool finished = false;
    // Stays null when the run was cancelled, even if a statement failed because of it.
    std::exception_ptr error;
    // Raised by the viewer and looked at by the thread after each step.
    std::atomic<bool> cancel{false};
    std::atomic<qint64> rows{0};
    std::atomic<int> pagesMade{0};
    std::atomic<qint64> firstRowMs{-1}; // since the start, once the pipeline's first row is read
    // Started before the thread exists, so the thread only reads it.
    QElapsedTimer clock;
};

namespace
{

// How often the viewer takes the pages made: often enough that a page shows at once, seldom
// enough that the window's own work does not notice.
constexpr int kPollMs = 25;
constexpr int kScrollStep = 20; // pixels per small increment of the scroll bars

// The generation thread's sink: hands each page over with the styles new since the last.
class JobSink : public PageSink
{
public:
    explicit JobSink(GenerationJob& job) : m_job(job) {}

    void begin(const std::shared_ptr<StyleTable>& styles, const Layout& layout, int) override
    {
        m_styles = styles;
        // The viewer begins its own store when it sees begun, so the setup and job name are
        // written under the same lock.
        const std::lock_guard lock(m_job.mutex);
        m_job.setup = layout.page;
        m_job.jobName = layout.printJobName;
        m_job.begun = true;
    }

    void addPage(Page&& page) override
    {
        {
            const std::lock_guard lock(m_job.mutex);
            // Styles go over under the same lock as the page that uses them, so a page cannot
            // arrive ahead of its styles. With 5 sent and 8 in the table, styles 5, 6 and 7 are
            // added and m_sent becomes 8.
            for (; m_sent < m_styles->count(); ++m_sent)
                m_job.styles.push_back(m_styles->at(static_cast<quint16>(m_sent)));
            m_job.pages.push_back(std::move(page));
        }
        ++m_job.pagesMade;
        m_job.changed.notify_all();
    }

private:
    GenerationJob& m_job;
    std::shared_ptr<StyleTable> m_styles;
    int m_sent = 0;
};

// Thrown to leave the step loop after a cancel, and caught in the same function.
class Cancelled
{
};

// Body of the generation thread. It catches everything, because an exception leaving a thread's
// function ends the program. The run is destroyed when the try block is left, before finished is
// set, so by then the report no longer points to it.
void generateOnThread(Report& report, GenerationJob& job)
{
    try {
        JobSink sink(job);
        ReportRun run(report, sink);
        // Started apart from the loop so that the time up to the first row can be measured.
        run.start();
        job.firstRowMs = job.clock.elapsed();
        while (run.step()) {
            job.rows = run.rowsRead();
            if (job.cancel)
                throw Cancelled();
        }
        job.rows = run.rowsRead();
    } catch (...) {
        // A statement interrupted by the cancel fails like any other: the flag tells them apart.
        if (!job.cancel) {
            const std::lock_guard lock(job.mutex);
            job.error = std::current_exception();
        }
    }
    {
        const std::lock_guard lock(job.mutex);
        // Set after the error is stored, so whoever sees it finds the outcome in place.
        job.finished = true;
    }
    job.changed.notify_all();
}

} // namespace

ReportViewer::ReportViewer(QWidget* parent)
    : QAbstractScrollArea(parent), m_timer(new QTimer(this)),
      m_background(palette().color(QPalette::Dark)), m_pageColor(palette().color(QPalette::Base))
{
    m_timer->setInterval(kPollMs);
    connect(m_timer, &QTimer::timeout, this, &ReportViewer::poll);
    verticalScrollBar()->setSingleStep(kScrollStep);
    horizontalScrollBar()->setSingleStep(kScrollStep);
    // Takes the focus by click as well as by Tab, so that the arrow and page keys can scroll.
    setFocusPolicy(Qt::StrongFocus);
    updateStatus();
}

ReportViewer::~ReportViewer()
{
    stop();
}

// Ends a run under way: cancelled and waited for, its pages and outcome dropped.
void ReportViewer::stop()
{
    m_timer->stop();
    if (m_job) {
        // The flag goes up before the statements are interrupted, so the thread already sees it
        // when one of them throws.
        m_job->cancel = true;
        if (!m_job->finished)
            db::interruptAll();
    }
    if (m_thread.joinable())
        m_thread.join();
    m_job.reset();
}

void ReportViewer::setReport(Report* report)
{
    // The thread works on the old report, so it must be gone before the pointer changes. A null
    // report is allowed: the viewer is then empty, and startGeneration() throws.
    stop();
    m_store.clear();
    m_report = report;
    m_page = 0;
    m_finder = {};
    m_found.clear();
    m_searched = 0;
    m_current = -1;
    m_findWaiting = false;
    updateScrollBars();
    updateStatus();
    viewport()->update();
}

bool ReportViewer::isGenerating() const
{
    // Stays true after the thread has finished, until the viewer has taken the last pages and
    // closed the run.
    return m_job != nullptr;
}

void ReportViewer::startGeneration()
{
    if (!m_report)
        throw ReportError(QStringLiteral("the viewer has no report"));
    stop();
    m_store.clear();
    // Pages refer to styles by index and a new run numbers them afresh, so the copy has to start
    // empty too.
    m_styles = std::make_shared<StyleTable>();
    m_page = 0;
    m_rowsRead = 0;
    m_pagesMade = 0;
    m_firstRowMs = -1;
    m_cancelled = false;
    // A word being looked for is looked for in the new run's pages, from its first.
    m_found.clear();
    m_searched = 0;
    m_current = -1;
    // A search kept from before waits for its first match, which searchNewPages() shows when a
    // page brings one.
    m_findWaiting = !m_finder.isEmpty();
    m_job = std::make_shared<GenerationJob>();
    m_job->clock.start();
    m_thread = std::thread(generateOnThread, std::ref(*m_report), std::ref(*m_job));
    m_timer->start();
    updateStatus();
}

void ReportViewer::generate()
{
    // Returns with the first page shown, or at the end of a run that made none; later pages come
    // in by the timer.
    startGeneration();
    waitFor([this] { return m_store.count() >= 1; });
}

// Takes the pages made so far into the page store; the first shows at once.
void ReportViewer::takePages()
{
    if (!m_job)
        return;
    std::vector<Page> pages;
    std::vector<Style> styles;
    {
        // Only swaps the vectors under the lock, so the thread is hardly held up while the pages
        // are stored.
        const std::lock_guard lock(m_job->mutex);
        pages.swap(m_job->pages);
        styles.swap(m_job->styles);
        // The store is begun once for each run, before its first page. The layout made here
        // carries just the two values the job passed on, and the page count is 0 because it is not
        // known yet.
        if (m_job->begun && !m_job->begunTaken) {
            m_job->begunTaken = true;
            Layout layout;
            layout.page = m_job->setup;
            layout.printJobName = m_job->jobName;
            m_store.begin(m_styles, layout, 0);
        }
    }
    m_rowsRead = m_job->rows;
    m_firstRowMs = m_job->firstRowMs;
    m_pagesMade = m_job->pagesMade;
    // Styles are added before the pages, whose indexes must already find them.
    for (const Style& style : styles)
        m_styles->add(style);
    // Has to be worked out before the pages are added, when an empty store still shows that none
    // came earlier.
    const bool first = m_store.count() == 0 && !pages.empty();
    for (Page& page : pages)
        m_store.addPage(std::move(page));
    if (first)
        showPage(0);
    // The pages were moved from, but the vector keeps its size, so this still tells whether any
    // arrived.
    if (!pages.empty()) {
        searchNewPages();
        emit pagesAdded(m_store.count());
    }
}

void ReportViewer::poll()
{
    takePages();
    bool finished;
    {
        // The lock is taken only after takePages() has returned, since that locks the same mutex
        // itself.
        const std::lock_guard lock(m_job->mutex);
        finished = m_job->finished;
    }
    if (finished)
        finishRun();
    else
        updateStatus();
}

// The run has ended: its last pages, then the outcome (complete, cancelled or failed).
void ReportViewer::finishRun()
{
    // The thread may have added pages between the last take and setting finished, so they are
    // collected once more.
    takePages();
    m_timer->stop();
    if (m_thread.joinable())
        m_thread.join();
    // m_job is emptied before the signals go out, so slots find isGenerating() false; the local
    // pointer keeps the outcome readable.
    const std::shared_ptr<GenerationJob> job = std::move(m_job);
    m_job.reset();
    if (m_findWaiting) {
        // Past the last match and no page after it held another: round to the first.
        m_findWaiting = false;
        if (!m_found.empty())
            showFound(0);
        else
            emit findChanged();
    }
    emit runEnded();
    // Tested before the error, so a cancel counts as one whatever the thread met. The pages made
    // so far stay in the store, which is not marked as ended.
    if (job->cancel) {
        m_cancelled = true;
        updateStatus();
        emit cancelled();
    } else if (job->error) {
        failed(job->error);
    } else {
        m_store.end(m_store.count());
        viewport()->update(); // the page count is known now
        updateStatus();
        emit generationFinished();
    }
}

// Waits, without the event loop, until enough() holds or the run has ended.
void ReportViewer::waitFor(const std::function<bool()>& enough)
{
    while (m_job && !enough()) {
        {
            std::unique_lock lock(m_job->mutex);
            // The condition is checked before sleeping, so a page or an end signalled earlier is
            // not missed.
            m_job->changed.wait(lock, [&] { return m_job->finished || !m_job->pages.empty(); });
        }
        // The waiting lock is released by now; takePages() locks the mutex again, and a std::mutex
        // cannot be locked twice by one thread.
        takePages();
        const std::lock_guard lock(m_job->mutex);
        // A finished run with nothing left to take can never satisfy enough(), so waiting on would
        // not end.
        if (m_job->finished && m_job->pages.empty())
            break;
    }
    if (m_job) {
        bool finished;
        {
            const std::lock_guard lock(m_job->mutex);
            finished = m_job->finished;
        }
        // Closes the run here instead of at the next timer tick, so callers such as lastPage() go
        // on with the outcome settled.
        if (finished)
            finishRun();
    }
}

void ReportViewer::generateAll()
{
    // The condition never holds, so this blocks until the run ends; with no run it returns at
    // once.
    waitFor([] { return false; });
    viewport()->update();
    updateStatus();
}

void ReportViewer::cancel()
{
    if (!m_job || m_job->cancel)
        return;
    // Does not wait for the thread: poll() later sees it finished, and finishRun() sends
    // cancelled(). The flag is raised before the interrupt for the same reason as in stop().
    m_job->cancel = true;
    db::interruptAll();
}

void ReportViewer::failed(std::exception_ptr error)
{
    QString message;
    // Rethrown only to read its message; errorHandler gets the original exception with its type
    // intact.
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        message = QString::fromUtf8(e.what());
    } catch (...) {
        message = QStringLiteral("erro desconhecido");
    }
    m_status = QStringLiteral("Erro ao gerar o relatório: %1").arg(message);
    emit statusChanged(m_status);
    if (errorHandler)
        errorHandler(error);
    else
        qWarning("report viewer: %s", qPrintable(message));
}

void ReportViewer::showPage(int index)
{
    const int count = m_store.count();
    // Out-of-range indexes go to the nearest page: with 5 pages, 9 becomes 4 and -1 becomes 0.
    // priorPage() and gotoPage() count on this.
    m_page = count == 0 ? 0 : qBound(0, index, count - 1);
    updateScrollBars();
    verticalScrollBar()->setValue(0);
    viewport()->update();
    updateStatus();
    emit pageChanged(absolutePageNo());
}

void ReportViewer::firstPage()
{
    showPage(0);
}
void ReportViewer::priorPage()
{
    showPage(m_page - 1);
}

void ReportViewer::nextPage()
{
    // m_page counts from 0 and gotoPage() from 1, hence the 2: on the last of 5 pages m_page is 4
    // and page 6 is asked for.
    if (m_page + 1 >= m_store.count())
        gotoPage(m_page + 2); // may have to make it first
    else
        showPage(m_page + 1);
}

void ReportViewer::lastPage()
{
    generateAll();
    showPage(m_store.count() - 1);
}

void ReportViewer::gotoPage(int page)
{
    // Blocks until the page exists or the run ends. If the report turns out shorter, showPage()
    // stops at its last page.
    if (page > m_store.count() && isGenerating())
        waitFor([&] { return m_store.count() >= page; });
    showPage(page - 1);
}

void ReportViewer::setZoomSetting(ZoomSetting setting)
{
    m_zoomSetting = setting;
    updateScrollBars();
    viewport()->update();
}

void ReportViewer::setZoomPercentage(int percent)
{
    // Kept at 1 or more, since the scale is a divisor when a mouse position is turned into page
    // units.
    m_percent = qBound(1, percent, 1000);
    setZoomSetting(ZoomSetting::Percentage);
}

void ReportViewer::setDeadSpace(int pixels)
{
    m_deadSpace = qMax(0, pixels);
    updateScrollBars();
    viewport()->update();
}

void ReportViewer::setBackgroundColor(const QColor& color)
{
    m_background = color;
    viewport()->update();
}

void ReportViewer::setPageColor(const QColor& color)
{
    m_pageColor = color;
    viewport()->update();
}

int ReportViewer::clientHeight() const
{
    return viewport()->height();
}

// Screen pixels per millimetre of paper for the zoom in force.
double ReportViewer::pixelsPerMm() const
{
    // Before the first page is stored the size comes from the report's layout, or from a default
    // setup without a report.
    const PageSetup& page =
        m_store.count() ? m_store.pageSetup() : (m_report ? m_report->layout().page : PageSetup());
    // Pixels per inch over 25.4 mm per inch: 96 dpi gives about 3.78 pixels per millimetre at
    // 100%.
    const double actual = logicalDpiX() / 25.4;
    // The dead space is left free on both sides: a window of 820 pixels with 10 of dead space
    // leaves 800, so a 210 mm page gets about 3.81. The lower bound of 1 keeps the scale above
    // zero in a tiny window.
    const double width = qMax(1, viewport()->width() - 2 * m_deadSpace);
    const double height = qMax(1, viewport()->height() - 2 * m_deadSpace);
    switch (m_zoomSetting) {
    case ZoomSetting::PageWidth:
        return width / page.width;
    case ZoomSetting::WholePage:
        return qMin(width / page.width, height / page.height);
    case ZoomSetting::Percentage:
        break;
    }
    return actual * m_percent / 100.0;
}

int ReportViewer::zoomPercentage() const
{
    // Gives the real percentage in the fitting modes too: 3.81 pixels per millimetre at 96 dpi is
    // 101.
    return qRound(pixelsPerMm() / (logicalDpiX() / 25.4) * 100);
}

void ReportViewer::updateScrollBars()
{
    const PageSetup& page =
        m_store.count() ? m_store.pageSetup() : (m_report ? m_report->layout().page : PageSetup());
    const double scale = pixelsPerMm();
    // The scroll range is what does not fit in the window: a 297 mm page at 4 pixels per
    // millimetre with 10 of dead space is 1208 high, so a window of 800 scrolls from 0 to 408.
    const int docWidth = qCeil(page.width * scale) + 2 * m_deadSpace;
    const int docHeight = qCeil(page.height * scale) + 2 * m_deadSpace;
    horizontalScrollBar()->setRange(0, qMax(0, docWidth - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    verticalScrollBar()->setRange(0, qMax(0, docHeight - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
}

void ReportViewer::updateStatus()
{
    QString text;
    // The order of the cases matters: a run under way is reported before an earlier cancel, and
    // nothing is shown when there are neither pages nor a run to speak of.
    if (!m_report || (m_store.count() == 0 && !m_job && !m_cancelled))
        text = QString();
    else if (m_job)
        text = QStringLiteral("Página %1 de %2 (gerando... %3 linhas lidas, %4 páginas feitas)")
                   .arg(absolutePageNo())
                   .arg(m_store.count())
                   .arg(m_rowsRead)
                   .arg(m_pagesMade);
    else if (m_cancelled)
        text = QStringLiteral("Página %1 de %2 (cancelado)")
                   .arg(absolutePageNo())
                   .arg(m_store.count());
    else
        text = QStringLiteral("Página %1 de %2").arg(absolutePageNo()).arg(m_store.count());
    // Called at every timer tick during a run, so the signal is sent only for a new text.
    if (text != m_status) {
        m_status = text;
        emit statusChanged(m_status);
    }
}

void ReportViewer::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    painter.fillRect(event->rect(), m_background);
    if (m_store.count() == 0)
        return;
    const double scale = pixelsPerMm();
    const QRectF pageRect = this->pageRect();
    // The shadow is drawn first, 3 pixels down and to the right, and the page then covers all but
    // its edge.
    painter.fillRect(pageRect.translated(3, 3), palette().color(QPalette::Shadow));
    painter.fillRect(pageRect, m_pageColor);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // From here on coordinates are page units from the paper's corner, so the page and the boxes
    // of the matches need no conversion.
    painter.translate(pageRect.topLeft());
    painter.scale(scale / kUnitsPerMm, scale / kUnitsPerMm);
    PagePainter(m_store.styles())
        .paint(painter, m_store.page(m_page), absolutePageNo(),
               m_store.complete() ? m_store.count() : 0);
    // The runs found on this page, the one shown outlined.
    const auto onPage =
        std::equal_range(m_found.begin(), m_found.end(), FoundText{m_page, 0, {}},
                         [](const FoundText& a, const FoundText& b) { return a.page < b.page; });
    // The binary search above needs m_found in page order, which holds because pages are searched
    // one after another.
    for (auto it = onPage.first; it != onPage.second; ++it) {
        const bool current = m_current >= 0 && it == m_found.begin() + m_current;
        painter.fillRect(it->box, current ? QColor(255, 140, 0, 110) : QColor(255, 220, 0, 90));
        if (current) {
            QPen pen(QColor(200, 90, 0));
            // A cosmetic pen keeps its 2 pixels at any zoom instead of being scaled with the page.
            pen.setCosmetic(true);
            pen.setWidth(2);
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(it->box);
        }
    }
}

QRectF ReportViewer::pageRect() const
{
    const PageSetup& setup = m_store.pageSetup();
    const double scale = pixelsPerMm();
    // A 600-pixel page in a window of 1000, with 10 of dead space, needs 620 and so starts at x =
    // 200. Vertically the page is not centred; it starts below the dead space.
    const QSizeF size(setup.width * scale, setup.height * scale);
    // Centred when narrower than the window, scrolled otherwise.
    const double x = size.width() + 2 * m_deadSpace < viewport()->width()
                         ? (viewport()->width() - size.width()) / 2
                         : m_deadSpace - horizontalScrollBar()->value();
    const double y = m_deadSpace - verticalScrollBar()->value();
    return QRectF(QPointF(x, y), size);
}

QPointF ReportViewer::viewportPoint(const QPointF& pagePoint) const
{
    return pageRect().topLeft() + pagePoint * (pixelsPerMm() / kUnitsPerMm);
}

// Looks for the word in the pages not searched yet; while the viewer waits past the last match,
// the first match found in them is shown.
void ReportViewer::searchNewPages()
{
    if (m_finder.isEmpty())
        return;
    // Also the index of the first new match: with 12 known, the next one found is number 12.
    const size_t before = m_found.size();
    // m_searched keeps its place between calls, so pages taken during a run are searched once
    // each.
    for (; m_searched < m_store.count(); ++m_searched) {
        std::vector<FoundText> found = m_finder.find(m_store.page(m_searched), m_searched);
        m_found.insert(m_found.end(), found.begin(), found.end());
    }
    if (m_findWaiting && m_found.size() > before)
        showFound(static_cast<int>(before));
    else
        emit findChanged(); // the status counts the pages made
}

void ReportViewer::find(const QString& word, FindOptions options)
{
    m_finder = PageFinder(word, options);
    m_found.clear();
    m_searched = 0;
    m_current = -1;
    // Must be off before the search below, which would otherwise jump to the first match of all
    // instead of the first from the current page on.
    m_findWaiting = false;
    searchNewPages();
    const auto from = std::find_if(m_found.begin(), m_found.end(),
                                   [this](const FoundText& f) { return f.page >= m_page; });
    // Starts at the first match on the current page or after it. Failing that, a running report is
    // waited for, and only a finished one goes round to the first match.
    if (from != m_found.end())
        showFound(static_cast<int>(from - m_found.begin()));
    else if (isGenerating() && !m_finder.isEmpty())
        m_findWaiting = true;
    else if (!m_found.empty())
        showFound(0);
    viewport()->update();
    emit findChanged();
}

void ReportViewer::findNext()
{
    // Without a current match m_current is -1, so this shows match 0. Past the last match it waits
    // while pages are still coming, and otherwise goes round to the first.
    if (m_current + 1 < static_cast<int>(m_found.size()))
        showFound(m_current + 1);
    else if (isGenerating() && !m_finder.isEmpty())
        m_findWaiting = true;
    else if (!m_found.empty())
        showFound(0);
    emit findChanged();
}

void ReportViewer::findPrevious()
{
    // Going back gives up any wait for later pages. From the first match, or from none, it goes to
    // the last one known so far.
    m_findWaiting = false;
    if (m_current > 0)
        showFound(m_current - 1);
    else if (!m_found.empty())
        showFound(static_cast<int>(m_found.size()) - 1);
    emit findChanged();
}

void ReportViewer::clearFind()
{
    m_finder = {};
    m_found.clear();
    m_searched = 0;
    m_current = -1;
    m_findWaiting = false;
    viewport()->update();
    emit findChanged();
}

// Shows a match: its page, scrolled so that the run is in the middle of the view when it was
// out of it.
void ReportViewer::showFound(int index)
{
    m_current = index;
    m_findWaiting = false;
    // The index must be that of an existing match; at() throws otherwise.
    const FoundText& found = m_found.at(static_cast<size_t>(index));
    // The page changes before the box is measured, because showPage() scrolls to the top and the
    // box's place in the window depends on the scroll bars.
    if (found.page != m_page)
        showPage(found.page);
    const QRectF box = viewportRect(found.box);
    const QRectF view = viewport()->rect();
    // Scrolls by the distance between the two centres: a box centred at 1000 in a view 800 high
    // moves the bar by 600, or as far as its range allows.
    if (box.top() < view.top() || box.bottom() > view.bottom())
        verticalScrollBar()->setValue(verticalScrollBar()->value() +
                                      qRound(box.center().y() - view.center().y()));
    if (box.left() < view.left() || box.right() > view.right())
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() +
                                        qRound(box.center().x() - view.center().x()));
    // Needed even when nothing scrolled, since the outline moves to another match.
    viewport()->update();
    emit findChanged();
}

QRectF ReportViewer::viewportRect(const QRect& pageBox) const
{
    const double scale = pixelsPerMm() / kUnitsPerMm;
    return QRectF(viewportPoint(pageBox.topLeft()), QSizeF(pageBox.size()) * scale);
}

QRectF ReportViewer::highlightRect() const
{
    // Empty when there is no current match or when the user has moved to another page.
    if (m_current < 0 || m_found.at(static_cast<size_t>(m_current)).page != m_page)
        return {};
    return viewportRect(m_found.at(static_cast<size_t>(m_current)).box);
}

QString ReportViewer::findStatus() const
{
    if (m_finder.isEmpty())
        return {};
    const int made = m_store.count();
    if (m_found.empty())
        return isGenerating()
                   ? QStringLiteral("Nenhuma ocorrência nas %1 páginas feitas até agora; "
                                    "procurando nas próximas...")
                         .arg(made)
                   : QStringLiteral("Nenhuma ocorrência");
    // Reads like "3 de 12", with a dash for the number while no match is current.
    QString text = QStringLiteral("%1 de %2")
                       .arg(m_current < 0 ? QStringLiteral("-") : QString::number(m_current + 1))
                       .arg(m_found.size());
    if (m_findWaiting)
        text += QStringLiteral(": fim das %1 páginas feitas até agora; procurando nas próximas...")
                    .arg(made);
    else if (isGenerating())
        text += QStringLiteral(" (nas %1 páginas feitas até agora)").arg(made);
    return text;
}

void ReportViewer::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (m_store.count() > 0) {
        const double unitsPerPixel = kUnitsPerMm / pixelsPerMm();
        const QPointF at = (event->position() - pageRect().topLeft()) * unitsPerPixel;
        // Rounded down, not towards zero, so a click just left of the page gives -1 and not 0,
        // which would lie on it.
        if (const ItemTag* tag = m_store.page(m_page).tagAt(qFloor(at.x()), qFloor(at.y()))) {
            const ItemTag copy = *tag; // the pages may be replaced while a slot runs
            emit itemActivated(copy);
            return;
        }
    }
    QAbstractScrollArea::mouseDoubleClickEvent(event);
}

void ReportViewer::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The fitting zooms follow the window's size, so the scroll ranges have to be worked out
    // again.
    updateScrollBars();
}

void ReportViewer::scrollContentsBy(int, int)
{
    // Repaints everything, as pageRect() places the page from the scroll bars' values.
    viewport()->update();
}

void ReportViewer::print(QPrinter& printer)
{
    if (!m_report)
        return;
    // Blocks until a run under way has ended, so the thread is no longer using the report when its
    // device is set. The stored pages are printed as they are, without another run; after a cancel
    // these are the pages made until then.
    generateAll();
    m_report->setDevice(Device::Printer);
    printPages(m_store, printer);
}

} // namespace report
