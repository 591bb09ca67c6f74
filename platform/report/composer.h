#pragma once

#include "layout.h"
#include "page.h"

#include <climits>
#include <functional>

namespace report
{

class PageSink;

// Where a generator puts the bands it lays out: pages, or (for a sub-report) one tall box.
class Composer
{
public:
    virtual ~Composer() = default;
    virtual void begin() {}
    virtual void finish() {}
    // Space left below the last band placed.
    virtual int remaining() const = 0;
    // Space a band would have on a new page (after that page's header bands).
    virtual int freshSpace() const = 0;
    // True while nothing but the page's own header bands is on the page: moving a band to a new
    // page would gain nothing.
    virtual bool fresh() const = 0;
    virtual void breakPage() = 0;
    // Places a band below the last one; a band taller than the space left is split.
    virtual void place(BandBox box) = 0;
};

// What happens at the edges of a page: the generator prints the page header and the group
// headers that repeat, and the page footer.
class PageHooks
{
public:
    virtual ~PageHooks() = default;
    virtual void pageStarted() = 0;
    virtual void pageEnding() = 0;
};

class PageComposer : public Composer
{
public:
    PageComposer(const PageSetup& page, int footerHeight, PageSink& sink);
    void setHooks(PageHooks* hooks) { m_hooks = hooks; }
    void setPageStartedCallback(std::function<void(int)> callback)
    {
        m_pageStarted = std::move(callback);
    }

    void begin() override;
    void finish() override;
    int remaining() const override { return m_bottom - m_y; }
    int freshSpace() const override { return m_freshSpace; }
    bool fresh() const override { return m_fresh; }
    void breakPage() override;
    void place(BandBox box) override;

    // Bands of the page's edges: never split, cut at the page's limits.
    void placeHeader(const BandBox& box);
    void placeFooter(const BandBox& box);
    void markFresh();
    // Pages are composed but not filled: a counting pass.
    void setMeasureOnly(bool measureOnly) { m_measureOnly = measureOnly; }

    int pageNumber() const { return m_number; }

private:
    void put(const BandBox& box, int y);
    void startPage();
    void endPage();

    PageSetup m_setup;
    int m_footerHeight;
    PageSink& m_sink;
    PageHooks* m_hooks = nullptr;
    std::function<void(int)> m_pageStarted;
    Page m_page;
    int m_left, m_top, m_bottom;
    int m_y = 0;
    int m_number = 0;
    int m_freshSpace = 0;
    bool m_fresh = false;
    bool m_measureOnly = false;
};

// Stacks bands into one box: the content of a sub-report, which the band holding it places (and
// splits between pages, when it must) as a whole.
class StackComposer : public Composer
{
public:
    int remaining() const override { return INT_MAX / 2; }
    int freshSpace() const override { return INT_MAX / 2; }
    bool fresh() const override { return true; }
    void breakPage() override {}
    void place(BandBox box) override;
    BandBox take() { return std::move(m_box); }

private:
    BandBox m_box;
};

} // namespace report
