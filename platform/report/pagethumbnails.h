#pragma once

#include <QAbstractScrollArea>
#include <QCache>
#include <QImage>
#include <QPointer>

namespace report
{

class ReportViewer;

// A strip of small pages beside a viewer: one slot for each page made so far, the page shown
// framed, a click on a slot goes to its page. A slot's picture is drawn from the page's display
// list the first time the slot comes into view, and only the last few dozen pictures are kept,
// so the strip's memory stays the same however long the report.
class PageThumbnails : public QAbstractScrollArea
{
    Q_OBJECT
public:
    explicit PageThumbnails(QWidget* parent = nullptr);

    // Follows the viewer's pages and the page it shows (not owned).
    void setViewer(ReportViewer* viewer);
    // The width of a picture in pixels; the height follows the paper.
    void setThumbnailWidth(int pixels);
    int thumbnailWidth() const { return m_width; }

    // Pictures drawn since the strip was made (a slot scrolled back into view after its picture
    // was dropped is drawn again and counted again).
    int renderCount() const { return m_renders; }
    // Pictures held now.
    int cachedCount() const { return m_cache.count(); }
    // Where the slot of a page (0-based) stands in the viewport.
    QRect slotRect(int page) const;
    // Scrolls so that a page's slot is in view.
    void ensureVisible(int page);

    static constexpr int kCachedPictures = 48;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    int slotHeight() const;
    QSize pictureSize() const;
    const QImage& picture(int page);
    void updateScrollBar();
    void pagesAdded();

    QPointer<ReportViewer> m_viewer;
    QCache<int, QImage> m_cache;
    int m_width = 110;
    int m_renders = 0;
};

} // namespace report
