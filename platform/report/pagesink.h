#pragma once

#include "page.h"

#include <memory>

namespace report
{

class StyleTable;
struct Layout;

// Where finished pages go: a PDF file, a printer, the viewer's page store, or nowhere (the
// first of two passes only counts them). Pages arrive in order, each complete.
class PageSink
{
public:
    virtual ~PageSink() = default;
    // The styles the pages will refer to, and the page count when a first pass found it (0 when
    // unknown); called before the first page.
    virtual void begin(const std::shared_ptr<StyleTable>& styles, const Layout& layout,
                       int knownPageCount)
    {
        (void)styles;
        (void)layout;
        (void)knownPageCount;
    }
    virtual void addPage(Page&& page) = 0;
    // Called once the run is complete, with the number of pages it made.
    virtual void end(int pageCount) { (void)pageCount; }
};

// Counts pages and drops them: the first pass of a two-pass run.
class CountingSink : public PageSink
{
public:
    void addPage(Page&&) override { ++m_count; }
    int count() const { return m_count; }

private:
    int m_count = 0;
};

} // namespace report
