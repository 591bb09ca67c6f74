#include "composer.h"

#include "pagesink.h"
#include "units.h"

#include <algorithm>

namespace report
{

namespace
{

bool movesWhole(const BoxItem& item)
{
    return item.kind == ItemKind::Text || item.kind == ItemKind::PageText ||
           item.kind == ItemKind::CheckBox || (item.flags & ItemKeepWhole);
}

// Splits box at cut: what ends above stays in head, what starts below goes to the tail (moved
// up), and rules and rectangles across the cut are drawn in two pieces.
void split(const BandBox& box, int cut, BandBox& head, BandBox& tail)
{
    for (const BoxItem& item : box.items) {
        if (item.bottom() <= cut) {
            head.items.push_back(item);
            continue;
        }
        if (item.top() >= cut) {
            BoxItem moved = item;
            moved.y -= cut;
            if (moved.kind == ItemKind::Line)
                moved.h -= cut;
            tail.items.push_back(std::move(moved));
            continue;
        }
        BoxItem upper = item, lower = item;
        if (item.kind == ItemKind::Line) { // vertical or slanted: cut at the page edge
            const int y1 = qMin(item.y, item.h), y2 = qMax(item.y, item.h);
            upper.y = y1, upper.h = cut;
            lower.y = 0, lower.h = y2 - cut;
        } else {
            upper.h = cut - item.y;
            lower.y = 0;
            lower.h = item.y + item.h - cut;
        }
        head.items.push_back(upper);
        tail.items.push_back(lower);
    }
    head.height = cut;
    tail.height = box.height - cut;
}

} // namespace

PageComposer::PageComposer(const PageSetup& page, int footerHeight, PageSink& sink)
    : m_setup(page), m_footerHeight(footerHeight), m_sink(sink), m_left(toUnits(page.marginLeft)),
      m_top(toUnits(page.marginTop)),
      m_bottom(toUnits(page.height - page.marginBottom) - footerHeight)
{
}

void PageComposer::begin()
{
    startPage();
}

void PageComposer::finish()
{
    endPage();
}

void PageComposer::startPage()
{
    ++m_number;
    m_page = Page();
    m_y = m_top;
    m_fresh = false;
    if (m_pageStarted)
        m_pageStarted(m_number);
    if (m_hooks)
        m_hooks->pageStarted();
    markFresh();
}

void PageComposer::endPage()
{
    if (m_hooks)
        m_hooks->pageEnding();
    m_page.squeeze();
    m_sink.addPage(std::move(m_page));
    m_page = Page();
}

void PageComposer::markFresh()
{
    m_fresh = true;
    m_freshSpace = remaining();
}

void PageComposer::breakPage()
{
    endPage();
    startPage();
}

void PageComposer::put(const BandBox& box, int y)
{
    if (m_measureOnly)
        return;
    for (const BoxItem& item : box.items)
        m_page.add(item, m_left, y);
}

void PageComposer::place(BandBox box)
{
    if (box.items.empty() && box.height == 0)
        return;
    if (!box.pageBreaks.empty()) {
        // A region that begins a page of its own: what lies above it goes first, the rest on a
        // new page.
        const int at = box.pageBreaks.front();
        BandBox head, tail;
        split(box, at, head, tail);
        for (auto y = box.pageBreaks.begin() + 1; y != box.pageBreaks.end(); ++y)
            tail.pageBreaks.push_back(*y - at);
        place(std::move(head));
        if (!m_fresh)
            breakPage();
        place(std::move(tail));
        return;
    }
    while (box.height > remaining()) {
        int cut = remaining();
        // A line of text is never cut in half: the cut moves up to the first line across it.
        for (const BoxItem& item : box.items)
            if (movesWhole(item) && item.top() < cut && item.bottom() > cut)
                cut = qMin(cut, item.top());
        if (cut <= 0) {
            if (m_fresh) {
                cut = remaining(); // taller than a whole page: cut even through text
                if (cut <= 0)
                    break;
            } else {
                breakPage();
                continue;
            }
        }
        BandBox head, tail;
        split(box, cut, head, tail);
        put(head, m_y);
        breakPage();
        box = std::move(tail);
    }
    put(box, m_y);
    m_y += box.height;
    m_fresh = false;
}

void PageComposer::placeHeader(const BandBox& box)
{
    const int limit = m_bottom - m_y;
    BandBox fitted = box;
    if (fitted.height > limit) {
        std::erase_if(fitted.items, [&](const BoxItem& item) { return item.top() >= limit; });
        fitted.height = qMax(limit, 0);
    }
    put(fitted, m_y);
    m_y += fitted.height;
}

void PageComposer::placeFooter(const BandBox& box)
{
    BandBox fitted = box;
    std::erase_if(fitted.items, [&](const BoxItem& item) { return item.top() >= m_footerHeight; });
    put(fitted, m_bottom);
}

void StackComposer::place(BandBox box)
{
    m_box.append(box, 0, m_box.height);
    m_box.height += box.height;
}

} // namespace report
