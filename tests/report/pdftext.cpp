/*
 * Runs pdftotext on a PDF and turns its XML output into one flat list of words with page numbers
 * and millimetre boxes. The lookups scan that list in output order, so error needs checking before
 * their answers mean anything.
 */
#include "pdftext.h"

#include <QProcess>
#include <QXmlStreamReader>

namespace
{
// A point is 1/72 inch, so 72 points become 25.4 mm.
constexpr double kMmPerPoint = 25.4 / 72.0;
}

PdfText PdfText::read(const QString& pdfPath)
{
    PdfText result;
    QProcess process;
    process.start(QStringLiteral("pdftotext"),
                  {QStringLiteral("-bbox"), pdfPath, QStringLiteral("-")});
    // The wait also fails when the program cannot start or runs past two minutes; the result then
    // has no words and zero pages.
    if (!process.waitForFinished(120000) || process.exitCode() != 0) {
        result.error = QStringLiteral("pdftotext failed: ") +
                       QString::fromLocal8Bit(process.readAllStandardError());
        return result;
    }
    QXmlStreamReader xml(process.readAllStandardOutput());
    int page = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("page")) {
            ++page;
        } else if (xml.name() == QLatin1String("word")) {
            const auto a = xml.attributes();
            PdfWord w;
            w.page = page;
            w.left = a.value(QLatin1String("xMin")).toDouble() * kMmPerPoint;
            w.top = a.value(QLatin1String("yMin")).toDouble() * kMmPerPoint;
            w.right = a.value(QLatin1String("xMax")).toDouble() * kMmPerPoint;
            w.bottom = a.value(QLatin1String("yMax")).toDouble() * kMmPerPoint;
            w.text = xml.readElementText();
            result.words.push_back(w);
        }
    }
    result.pages = page;
    // Malformed XML ends the loop too, so words read before the error stay in the result.
    if (xml.hasError())
        result.error = xml.errorString();
    return result;
}

std::vector<PdfWord> PdfText::onPage(int page) const
{
    std::vector<PdfWord> list;
    for (const PdfWord& w : words)
        if (w.page == page)
            list.push_back(w);
    return list;
}

QString PdfText::pageText(int page) const
{
    QStringList parts;
    for (const PdfWord& w : words)
        if (w.page == page)
            parts << w.text;
    return parts.join(QLatin1Char(' '));
}

const PdfWord* PdfText::find(const QString& text, int page, int occurrence) const
{
    // occurrence counts from zero and drops only on a match, because && tests it last: 1 skips the
    // first match and returns the second. The pointer refers into words and lasts until that
    // vector changes.
    for (const PdfWord& w : words)
        if ((page == 0 || w.page == page) && w.text == text && occurrence-- == 0)
            return &w;
    return nullptr;
}

int PdfText::count(const QString& text, int page) const
{
    int n = 0;
    for (const PdfWord& w : words)
        if ((page == 0 || w.page == page) && w.text == text)
            ++n;
    return n;
}
