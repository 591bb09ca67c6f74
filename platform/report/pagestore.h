#pragma once

#include "layout.h"
#include "pagesink.h"

#include <functional>
#include <memory>
#include <vector>

namespace report
{

// The pages of one run kept as display lists: what the viewer shows and prints from. A page
// costs its items and texts (about 16 bytes an item plus the text), so a long report grows by
// that per page and nothing more.
class PageStore : public PageSink
{
public:
    void begin(const std::shared_ptr<StyleTable>& styles, const Layout& layout,
               int knownPageCount) override;
    void addPage(Page&& page) override;
    void end(int pageCount) override;

    int count() const { return static_cast<int>(m_pages.size()); }
    bool complete() const { return m_complete; }
    const Page& page(int index) const { return m_pages.at(static_cast<size_t>(index)); }
    const std::shared_ptr<StyleTable>& styles() const { return m_styles; }
    const PageSetup& pageSetup() const { return m_setup; }
    QString printJobName() const { return m_jobName; }
    qsizetype bytes() const { return m_bytes; }
    void clear();

    // Called after each page is added, with its index.
    std::function<void(int)> pageAdded;

private:
    std::vector<Page> m_pages;
    std::shared_ptr<StyleTable> m_styles;
    PageSetup m_setup;
    QString m_jobName;
    qsizetype m_bytes = 0;
    bool m_complete = false;
};

} // namespace report
