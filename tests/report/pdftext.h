#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// A PDF read back as words with their boxes, in millimetres from the page's top-left corner
// (pdftotext -bbox from poppler-utils).
struct PdfWord {
    int page = 0; // 1-based
    double left = 0, top = 0, right = 0, bottom = 0;
    QString text;
};

struct PdfText {
    std::vector<PdfWord> words;
    int pages = 0;
    QString error;

    static PdfText read(const QString& pdfPath);
    // Words of one page, in reading order.
    std::vector<PdfWord> onPage(int page) const;
    // The page's text with single spaces between words, for "contains" checks.
    QString pageText(int page) const;
    // The first word equal to text on the page (or on any page when page is 0); nullptr if none.
    const PdfWord* find(const QString& text, int page = 0, int occurrence = 0) const;
    int count(const QString& text, int page = 0) const;
};
