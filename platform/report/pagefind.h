#pragma once

#include "page.h"

#include <QRect>
#include <QString>
#include <vector>

namespace report
{

struct FindOptions {
    bool matchCase = false;     // "maiúsculas/minúsculas": letter case must agree
    bool ignoreAccents = false; // "sem acentos": "cambio" finds "câmbio" and the reverse
    bool operator==(const FindOptions&) const = default;
};

// A text run of a page that holds the word looked for: the page (0-based), the item's index in
// the page's display list and its box in page units, which is what the viewer highlights.
struct FoundText {
    int page = 0;
    int item = 0;
    QRect box;
    bool operator==(const FoundText&) const = default;
};

// Looks for a word in the text runs of pages, as the pages come. Only text items are searched
// (a page number drawn at paint time is not); a word split over two runs is not found.
class PageFinder
{
public:
    PageFinder() = default;
    PageFinder(const QString& word, FindOptions options);

    bool isEmpty() const { return m_word.isEmpty(); }
    const QString& word() const { return m_word; }
    FindOptions options() const { return m_options; }

    // True when the text holds the word under the options.
    bool matches(const QString& text) const;
    // The page's matches in reading order: top to bottom, then left to right.
    std::vector<FoundText> find(const Page& page, int pageIndex) const;

private:
    QString fold(const QString& text) const;

    QString m_word; // folded
    FindOptions m_options;
};

} // namespace report
