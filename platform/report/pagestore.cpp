#include "pagestore.h"

namespace report
{

void PageStore::clear()
{
    m_pages.clear();
    m_pages.shrink_to_fit();
    m_bytes = 0;
    m_complete = false;
}

void PageStore::begin(const std::shared_ptr<StyleTable>& styles, const Layout& layout, int)
{
    clear();
    m_styles = styles;
    m_setup = layout.page;
    m_jobName = layout.printJobName;
}

void PageStore::addPage(Page&& page)
{
    m_bytes += page.bytes();
    m_pages.push_back(std::move(page));
    if (pageAdded)
        pageAdded(count() - 1);
}

void PageStore::end(int)
{
    m_complete = true;
}

} // namespace report
