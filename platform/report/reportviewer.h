#pragma once

#include "pagefind.h"
#include "pagestore.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <exception>
#include <functional>
#include <memory>
#include <thread>

class QPrinter;
class QTimer;

namespace report
{

class Report;
class ReportRun;

struct GenerationJob;

// The report viewer: shows one page of a report at a time, with paging, zoom and scroll bars.
// The report is made on a thread of its own (its statements, handlers and page layout), so the
// window answers however long a statement runs; finished pages come over to the page store as
// they are made and page 1 shows as soon as it exists. While the run lasts nothing else may use
// the report or its queries. Pages are kept as display lists in the page store; printing prints
// them as they stand.
class ReportViewer : public QAbstractScrollArea
{
    Q_OBJECT
public:
    enum class ZoomSetting { PageWidth, WholePage, Percentage };

    explicit ReportViewer(QWidget* parent = nullptr);
    ~ReportViewer() override;

    // Binds a report (not owned); drops the pages of the previous one.
    void setReport(Report* report);
    Report* report() const { return m_report; }

    // Generates the report's pages; returns once the first page is shown (or the run ended).
    // Errors go to errorHandler (or a warning) and the status line.
    void generate();
    // Starts the generation and returns at once; page 1 shows when it is made.
    void startGeneration();
    bool isGenerating() const;
    bool isComplete() const { return m_store.complete(); }
    // Waits for the generation to end (printing and "last page" need every page).
    void generateAll();
    // Stops the generation: the statement running is interrupted and the run ends without an
    // error; the pages made so far stay. Returns at once; cancelled() follows.
    void cancel();
    bool wasCancelled() const { return m_cancelled; }
    // Cancels a run under way and waits for its thread; the pages made stay. Whoever owns the
    // report calls it before the report goes.
    void stop();
    // Rows of the report's pipeline read and pages made by the run under way (or the last).
    qint64 rowsRead() const { return m_rowsRead; }
    int pagesMade() const { return m_pagesMade; }
    // Milliseconds from the start of the run to its pipeline's first row; -1 before it.
    qint64 firstRowMs() const { return m_firstRowMs; }
    std::function<void(std::exception_ptr)> errorHandler;

    // Paging, 1-based. A page past the last shows the last; below 1, the first.
    void firstPage();
    void priorPage();
    void nextPage();
    void lastPage();
    void gotoPage(int page);
    int absolutePageNo() const { return m_page + 1; }
    int pageCount() const { return m_store.count(); }

    ZoomSetting zoomSetting() const { return m_zoomSetting; }
    void setZoomSetting(ZoomSetting setting);
    // Percentage of the page's real size on the screen; sets the zoom setting to Percentage.
    void setZoomPercentage(int percent);
    int zoomPercentage() const;

    // Space around the page in pixels, the colour around and of the page.
    void setDeadSpace(int pixels);
    void setBackgroundColor(const QColor& color);
    void setPageColor(const QColor& color);

    // The height of the area the page is shown in (the scroll box's client height).
    int clientHeight() const;
    QString statusText() const { return m_status; }

    // Prints the pages (every page is made first), in the printer's page range; the report's
    // device becomes the printer.
    void print(QPrinter& printer);

    const PageStore& pages() const { return m_store; }
    // Where a point of the page shown (hundredths of a millimetre) is in the viewport.
    QPointF viewportPoint(const QPointF& pagePoint) const;

    // Find: looks for a word in the text runs of the pages made so far, and in each page made
    // after while the run goes on; nothing is searched while no word is set. find() goes to the
    // first match on or after the page shown; next and previous go round at the ends once every
    // page is made. Past the last match of the pages made so far while more are coming, the
    // viewer waits (findWaiting()) and goes to the next match as soon as a page holds one. The
    // page shown follows the match, scrolled so that its run is in view, and the runs found on
    // it are highlighted.
    void find(const QString& word, FindOptions options = {});
    void findNext();
    void findPrevious();
    void clearFind();
    const PageFinder& finder() const { return m_finder; }
    const std::vector<FoundText>& foundTexts() const { return m_found; }
    // The match shown, 1-based; 0 when none is.
    int currentFound() const { return m_current + 1; }
    bool findWaiting() const { return m_findWaiting; }
    // "N de M", or what the search has reached.
    QString findStatus() const;
    // Where the match shown is highlighted in the viewport; empty when none is.
    QRectF highlightRect() const;

signals:
    void pageChanged(int page);
    void statusChanged(const QString& text);
    void generationFinished();
    void cancelled();
    // The run has ended, however (complete, cancelled or failed), before its outcome is told.
    void runEnded();
    // A double click on a tagged text of the page shown (Report::setItemTags).
    void itemActivated(const report::ItemTag& tag);
    // Pages made since the last; count is the page count now.
    void pagesAdded(int count);
    void findChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void poll();
    void takePages();
    void waitFor(const std::function<bool()>& enough);
    void finishRun();
    void failed(std::exception_ptr error);
    void showPage(int index);
    double pixelsPerMm() const;
    // Where the page shown stands in the viewport, in pixels.
    QRectF pageRect() const;
    void updateScrollBars();
    void updateStatus();
    void searchNewPages();
    void showFound(int index);
    QRectF viewportRect(const QRect& pageBox) const;

    Report* m_report = nullptr;
    PageStore m_store;
    std::shared_ptr<StyleTable> m_styles; // this thread's copy of the run's styles
    std::shared_ptr<GenerationJob> m_job;
    std::thread m_thread;
    QTimer* m_timer;
    qint64 m_rowsRead = 0;
    int m_pagesMade = 0;
    qint64 m_firstRowMs = -1;
    bool m_cancelled = false;
    int m_page = 0;
    ZoomSetting m_zoomSetting = ZoomSetting::PageWidth;
    int m_percent = 100;
    int m_deadSpace = 30;
    QColor m_background;
    QColor m_pageColor;
    QString m_status;
    PageFinder m_finder;
    std::vector<FoundText> m_found; // in page order, then reading order
    int m_searched = 0;             // pages of the store searched for m_finder
    int m_current = -1;
    bool m_findWaiting = false;
};

} // namespace report
