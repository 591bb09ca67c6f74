#include "pagethumbnails.h"

#include "pagepainter.h"
#include "reportviewer.h"
#include "units.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

namespace report
{

namespace
{

constexpr int kMargin = 8;       // around each picture
constexpr int kLabelHeight = 16; // the page number under it

} // namespace

PageThumbnails::PageThumbnails(QWidget* parent) : QAbstractScrollArea(parent)
{
    m_cache.setMaxCost(kCachedPictures);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFixedWidth(m_width + 2 * kMargin + verticalScrollBar()->sizeHint().width() +
                  2 * frameWidth());
}

void PageThumbnails::setViewer(ReportViewer* viewer)
{
    if (m_viewer)
        disconnect(m_viewer, nullptr, this, nullptr);
    m_viewer = viewer;
    m_cache.clear();
    if (viewer) {
        connect(viewer, &ReportViewer::pagesAdded, this, &PageThumbnails::pagesAdded);
        connect(viewer, &ReportViewer::pageChanged, this, [this](int page) {
            ensureVisible(page - 1);
            viewport()->update();
        });
        // The page count printed on the pages is known once the run ends: drawn again with it.
        connect(viewer, &ReportViewer::generationFinished, this, [this] {
            m_cache.clear();
            viewport()->update();
        });
    }
    updateScrollBar();
    viewport()->update();
}

void PageThumbnails::setThumbnailWidth(int pixels)
{
    m_width = qMax(16, pixels);
    m_cache.clear();
    setFixedWidth(m_width + 2 * kMargin + verticalScrollBar()->sizeHint().width() +
                  2 * frameWidth());
    updateScrollBar();
}

QSize PageThumbnails::pictureSize() const
{
    const PageSetup& setup = m_viewer ? m_viewer->pages().pageSetup() : PageSetup();
    return QSize(m_width, qMax(1, qRound(m_width * setup.height / qMax(1.0, setup.width))));
}

int PageThumbnails::slotHeight() const
{
    return pictureSize().height() + kMargin + kLabelHeight;
}

QRect PageThumbnails::slotRect(int page) const
{
    const int top = kMargin + page * slotHeight() - verticalScrollBar()->value();
    const int left = (viewport()->width() - m_width) / 2;
    return QRect(QPoint(left, top), pictureSize());
}

void PageThumbnails::ensureVisible(int page)
{
    const QRect slot = slotRect(page);
    if (slot.top() < 0 || slot.bottom() > viewport()->height())
        verticalScrollBar()->setValue(verticalScrollBar()->value() + slot.top() - kMargin);
}

void PageThumbnails::updateScrollBar()
{
    const int pages = m_viewer ? m_viewer->pageCount() : 0;
    const int height = kMargin + pages * slotHeight();
    verticalScrollBar()->setRange(0, qMax(0, height - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(slotHeight() / 4);
}

void PageThumbnails::pagesAdded()
{
    updateScrollBar();
    viewport()->update();
}

// The picture of a page, drawn now if it is not held.
const QImage& PageThumbnails::picture(int page)
{
    if (const QImage* held = m_cache.object(page))
        return *held;
    auto* image = new QImage(PagePainter::picture(m_viewer->pages(), page, m_width));
    ++m_renders;
    m_cache.insert(page, image, 1);
    return *image;
}

void PageThumbnails::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    painter.fillRect(event->rect(), palette().color(QPalette::Dark));
    if (!m_viewer || m_viewer->pageCount() == 0)
        return;
    const int slot = slotHeight();
    const int scroll = verticalScrollBar()->value();
    const int first = qMax(0, (scroll + event->rect().top() - kMargin) / slot);
    const int last =
        qMin(m_viewer->pageCount() - 1, (scroll + event->rect().bottom() - kMargin) / slot);
    const int shown = m_viewer->absolutePageNo() - 1;
    for (int page = first; page <= last; ++page) {
        const QRect box = slotRect(page);
        if (page == shown)
            painter.fillRect(box.adjusted(-4, -4, 4, 4), palette().color(QPalette::Highlight));
        painter.drawImage(box.topLeft(), picture(page));
        painter.setPen(palette().color(QPalette::BrightText));
        painter.drawText(QRect(box.left(), box.bottom() + 1, box.width(), kLabelHeight),
                         Qt::AlignCenter, QString::number(page + 1));
    }
}

void PageThumbnails::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBar();
}

void PageThumbnails::scrollContentsBy(int, int)
{
    viewport()->update();
}

void PageThumbnails::mousePressEvent(QMouseEvent* event)
{
    if (m_viewer && event->button() == Qt::LeftButton) {
        const int y = qRound(event->position().y()) + verticalScrollBar()->value() - kMargin;
        const int page = y / slotHeight();
        if (y >= 0 && page < m_viewer->pageCount() &&
            slotRect(page).contains(event->position().toPoint()))
            m_viewer->gotoPage(page + 1);
    }
    QAbstractScrollArea::mousePressEvent(event);
}

} // namespace report
