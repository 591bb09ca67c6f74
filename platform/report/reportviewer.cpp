#include "reportviewer.h"

#include "pagepainter.h"
#include "printerdevice.h"
#include "report.h"
#include "reporterror.h"
#include "reportrun.h"
#include "units.h"

#include <QElapsedTimer>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>

namespace report
{

namespace
{

// A slice of generation between two turns of the event loop: short enough that the window keeps
// answering, long enough that the timer's own cost does not count.
constexpr int kSliceMs = 40;
constexpr int kScrollStep = 20; // pixels per small increment of the scroll bars

} // namespace

ReportViewer::ReportViewer(QWidget* parent)
    : QAbstractScrollArea(parent), m_timer(new QTimer(this)),
      m_background(palette().color(QPalette::Dark)), m_pageColor(palette().color(QPalette::Base))
{
    m_timer->setSingleShot(true);
    m_timer->setInterval(0);
    connect(m_timer, &QTimer::timeout, this, &ReportViewer::generateSlice);
    verticalScrollBar()->setSingleStep(kScrollStep);
    horizontalScrollBar()->setSingleStep(kScrollStep);
    setFocusPolicy(Qt::StrongFocus);
    updateStatus();
}

ReportViewer::~ReportViewer() = default;

void ReportViewer::setReport(Report* report)
{
    m_timer->stop();
    m_run.reset();
    m_store.clear();
    m_report = report;
    m_page = 0;
    updateScrollBars();
    updateStatus();
    viewport()->update();
}

bool ReportViewer::isGenerating() const
{
    return m_run && !m_run->done();
}

// Runs steps until enough() holds or the run is complete. Errors propagate to the caller.
void ReportViewer::stepUntil(const std::function<bool()>& enough)
{
    while (m_run && !enough()) {
        if (!m_run->step()) {
            m_run.reset();
            emit generationFinished();
        }
    }
}

void ReportViewer::generate()
{
    if (!m_report)
        throw ReportError(QStringLiteral("the viewer has no report"));
    m_timer->stop();
    m_store.clear();
    m_page = 0;
    m_store.pageAdded = [this](int index) {
        if (index == 0 || index % 50 == 0)
            updateStatus();
    };
    m_run = std::make_unique<ReportRun>(*m_report, m_store);
    try {
        stepUntil([this] { return m_store.count() >= 1; });
    } catch (...) {
        m_run.reset();
        updateStatus();
        throw;
    }
    showPage(0);
    if (m_run)
        m_timer->start();
}

void ReportViewer::generateSlice()
{
    QElapsedTimer clock;
    clock.start();
    try {
        stepUntil([&clock] { return clock.elapsed() >= kSliceMs; });
    } catch (...) {
        failed(std::current_exception());
        return;
    }
    if (m_run)
        m_timer->start();
    else
        viewport()->update(); // the page count is known now
    updateStatus();
}

void ReportViewer::generateAll()
{
    m_timer->stop();
    try {
        stepUntil([] { return false; });
    } catch (...) {
        m_run.reset();
        updateStatus();
        throw;
    }
    viewport()->update();
    updateStatus();
}

void ReportViewer::failed(std::exception_ptr error)
{
    m_run.reset();
    QString message;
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
    if (page > m_store.count() && isGenerating()) {
        m_timer->stop();
        stepUntil([&] { return m_store.count() >= page; });
        if (m_run)
            m_timer->start();
    }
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
    const PageSetup& page =
        m_store.count() ? m_store.pageSetup() : (m_report ? m_report->layout().page : PageSetup());
    const double actual = logicalDpiX() / 25.4;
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
    return qRound(pixelsPerMm() / (logicalDpiX() / 25.4) * 100);
}

void ReportViewer::updateScrollBars()
{
    const PageSetup& page =
        m_store.count() ? m_store.pageSetup() : (m_report ? m_report->layout().page : PageSetup());
    const double scale = pixelsPerMm();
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
    if (!m_report || (m_store.count() == 0 && !m_run))
        text = QString();
    else if (m_run)
        text = QStringLiteral("Página %1 de %2 (gerando...)")
                   .arg(absolutePageNo())
                   .arg(m_store.count());
    else
        text = QStringLiteral("Página %1 de %2").arg(absolutePageNo()).arg(m_store.count());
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
    const PageSetup& setup = m_store.pageSetup();
    const double scale = pixelsPerMm();
    const QSizeF size(setup.width * scale, setup.height * scale);
    // Centred when narrower than the window, scrolled otherwise.
    const double x = size.width() + 2 * m_deadSpace < viewport()->width()
                         ? (viewport()->width() - size.width()) / 2
                         : m_deadSpace - horizontalScrollBar()->value();
    const double y = m_deadSpace - verticalScrollBar()->value();
    const QRectF pageRect(QPointF(x, y), size);
    painter.fillRect(pageRect.translated(3, 3), palette().color(QPalette::Shadow));
    painter.fillRect(pageRect, m_pageColor);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.translate(pageRect.topLeft());
    painter.scale(scale / kUnitsPerMm, scale / kUnitsPerMm);
    PagePainter(m_store.styles())
        .paint(painter, m_store.page(m_page), absolutePageNo(),
               m_store.complete() ? m_store.count() : 0);
}

void ReportViewer::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void ReportViewer::scrollContentsBy(int, int)
{
    viewport()->update();
}

void ReportViewer::print(QPrinter& printer)
{
    if (!m_report)
        return;
    generateAll();
    m_report->setDevice(Device::Printer);
    printPages(m_store, printer);
}

} // namespace report
