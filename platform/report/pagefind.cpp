#include "pagefind.h"

#include <algorithm>

namespace report
{

PageFinder::PageFinder(const QString& word, FindOptions options) : m_options(options)
{
    m_word = fold(word.simplified());
}

// The text as it is compared: letters without their marks when accents do not count, case
// folded when case does not count.
QString PageFinder::fold(const QString& text) const
{
    QString folded = text;
    if (m_options.ignoreAccents) {
        folded = folded.normalized(QString::NormalizationForm_D);
        folded.removeIf([](QChar c) { return c.category() == QChar::Mark_NonSpacing; });
    }
    return m_options.matchCase ? folded : folded.toCaseFolded();
}

bool PageFinder::matches(const QString& text) const
{
    return !m_word.isEmpty() && fold(text).contains(m_word);
}

std::vector<FoundText> PageFinder::find(const Page& page, int pageIndex) const
{
    std::vector<FoundText> found;
    if (m_word.isEmpty())
        return found;
    const std::vector<Item>& items = page.items();
    for (size_t i = 0; i < items.size(); ++i) {
        const Item& item = items[i];
        if (item.kind == ItemKind::Text && matches(page.text(item)))
            found.push_back(
                {pageIndex, static_cast<int>(i), QRect(item.x, item.y, item.w, item.h)});
    }
    std::stable_sort(found.begin(), found.end(), [](const FoundText& a, const FoundText& b) {
        return a.box.y() != b.box.y() ? a.box.y() < b.box.y() : a.box.x() < b.box.x();
    });
    return found;
}

} // namespace report
