#pragma once

#include "pagestore.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <exception>
#include <functional>
#include <memory>

class QPrinter;
class QTimer;

namespace report
{

class Report;
class ReportRun;

// The report viewer: shows one page of a report at a time, with paging, zoom and scroll bars.
// generate() makes the first page at once and shows it; the rest is made in slices from a
// zero-interval timer, so the window answers while a long report is still being produced (no
// processEvents() inside the run). Pages are kept as display lists in the page store; printing
// prints them as they stand.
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

    // Generates the report's pages; returns once the first page is shown. Errors of that first
    // slice propagate; errors of later slices go to errorHandler (or a warning and the status).
    void generate();
    bool isGenerating() const;
    bool isComplete() const { return m_store.complete(); }
    // Finishes the generation now (printing and "last page" need every page).
    void generateAll();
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

signals:
    void pageChanged(int page);
    void statusChanged(const QString& text);
    void generationFinished();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void generateSlice();
    void stepUntil(const std::function<bool()>& enough);
    void failed(std::exception_ptr error);
    void showPage(int index);
    double pixelsPerMm() const;
    void updateScrollBars();
    void updateStatus();

    Report* m_report = nullptr;
    PageStore m_store;
    std::unique_ptr<ReportRun> m_run;
    QTimer* m_timer;
    int m_page = 0;
    ZoomSetting m_zoomSetting = ZoomSetting::PageWidth;
    int m_percent = 100;
    int m_deadSpace = 30;
    QColor m_background;
    QColor m_pageColor;
    QString m_status;
};

} // namespace report
