#include "bandlayouter.h"

#include "pipeline.h"
#include "report.h"
#include "runcontext.h"
#include "units.h"

#include <algorithm>
#include <cmath>

namespace report
{

namespace
{

quint8 alignFlags(HAlign align)
{
    return align == HAlign::Right ? ItemAlignRight : align == HAlign::Center ? ItemAlignCenter : 0;
}

int ceilUnits(double v)
{
    return static_cast<int>(std::ceil(v - 1e-6));
}

// Texts may run this far (0.05 mm) past their box before they are cut: rounding, not overflow.
constexpr double kCutTolerance = 5;

// A formatted number: digits with signs, separators, currency marks and blanks, nothing else.
bool isNumber(const QString& text)
{
    bool digit = false;
    for (const QChar c : text) {
        if (c.isDigit())
            digit = true;
        else if (!(c == u'-' || c == u'+' || c == u'.' || c == u',' || c == u'(' || c == u')' ||
                   c == u'%' || c == u'$' || c.isSpace() || c.category() == QChar::Symbol_Currency))
            return false;
    }
    return digit;
}

} // namespace

BoxItem makeItem(ItemKind kind, quint16 style, int x, int y, int w, int h, quint8 flags)
{
    BoxItem item;
    item.kind = kind;
    item.style = style;
    item.x = x;
    item.y = y;
    item.w = w;
    item.h = h;
    item.flags = flags;
    return item;
}

BandLayouter::BandLayouter(RunContext& run, SubReportRunner subReports)
    : m_run(run), m_subReports(std::move(subReports))
{
}

BandBox BandLayouter::layout(Band& band, int width)
{
    BandBox box;
    const int design = toUnits(band.height);
    const int growth = layoutElements(band.elements, box, width, 0, 0, design, band.stretch);
    box.height = design + (band.stretch ? growth : 0);
    if (!band.stretch) {
        // A static band keeps its height: what would start below it is not printed.
        std::erase_if(box.items, [&](const BoxItem& item) { return item.top() >= design; });
        std::erase_if(box.pageBreaks, [&](int y) { return y >= design; });
    }
    std::sort(box.pageBreaks.begin(), box.pageBreaks.end());
    return box;
}

int BandLayouter::layoutElements(std::vector<Element>& elements, BandBox& box, int width,
                                 int offsetX, int offsetY, int designHeight, bool stretches)
{
    int growth = 0;
    std::vector<size_t> followers; // rules and shapes whose bottom follows the container
    for (Element& e : elements) {
        if (!e.visible)
            continue;
        const int x = offsetX + toUnits(e.left);
        const int y = offsetY + toUnits(e.top);
        switch (e.kind) {
        case ElementKind::Label:
        case ElementKind::Field:
        case ElementKind::Memo:
        case ElementKind::Calc:
        case ElementKind::Variable:
        case ElementKind::SystemVariable:
            growth = qMax(growth, layoutText(e, box, x, y, width - toUnits(e.left)));
            break;
        case ElementKind::Line: {
            // A line's box holds its two ends: (x, y) to (w, h).
            const quint16 style = m_run.styles().line(e.color, e.weight);
            const bool across = e.orientation == LineOrientation::Horizontal;
            const int end = across ? x + (e.width > 0 ? toUnits(e.width) : width - toUnits(e.left))
                                   : y + toUnits(e.height);
            if (!across && e.stretchWithBand)
                followers.push_back(box.items.size());
            box.items.push_back(across ? makeItem(ItemKind::Line, style, x, y, end, y)
                                       : makeItem(ItemKind::Line, style, x, y, x, end));
            break;
        }
        case ElementKind::Shape:
            if (e.stretchWithBand)
                followers.push_back(box.items.size());
            box.items.push_back(makeItem(ItemKind::Rect,
                                         m_run.styles().box(e.fill, e.outline, e.weight), x, y,
                                         toUnits(e.width), toUnits(e.height)));
            break;
        case ElementKind::CheckBox:
            box.items.push_back(makeItem(ItemKind::CheckBox, m_run.styles().line(e.color, e.weight),
                                         x, y, toUnits(e.width > 0 ? e.width : 4.0),
                                         toUnits(e.height > 0 ? e.height : 4.0),
                                         e.checked ? ItemChecked : 0));
            break;
        case ElementKind::Region: {
            // A region grows its band as far as its own growth, and, like a chart, to hold it
            // when it is placed below the band's height (one that begins a new page, say).
            const int grown = layoutRegion(e, box, x, y);
            growth =
                qMax(growth, qMax(grown, y + toUnits(e.height) + grown - offsetY - designHeight));
            break;
        }
        case ElementKind::Chart:
            // Drawn where it is placed; a stretching band grows to hold it.
            layoutChart(e, box, x, y);
            growth = qMax(growth, y + toUnits(e.height) - offsetY - designHeight);
            break;
        case ElementKind::SubReport: {
            const BandBox sub = m_subReports(e, toUnits(e.width));
            box.append(sub, x, y);
            growth = qMax(growth, sub.height - toUnits(e.height));
            break;
        }
        }
    }
    const int bottom = offsetY + designHeight + (stretches ? growth : 0);
    for (size_t index : followers) {
        BoxItem& item = box.items[index];
        if (item.kind == ItemKind::Line)
            item.h = bottom;
        else
            item.h = bottom - item.y;
    }
    return growth;
}

int BandLayouter::layoutRegion(Element& e, BandBox& box, int x, int y)
{
    const int design = toUnits(e.height);
    BandBox content;
    const int growth =
        layoutElements(e.children, content, toUnits(e.width), 0, 0, design, e.stretch);
    const int height = design + (e.stretch ? growth : 0);
    if (e.fill.isValid() || e.outline.isValid())
        box.items.push_back(makeItem(ItemKind::Rect,
                                     m_run.styles().box(e.fill, e.outline, e.weight), x, y,
                                     toUnits(e.width), height));
    if (!e.stretch)
        std::erase_if(content.items, [&](const BoxItem& item) { return item.top() >= design; });
    if (e.newPage)
        box.pageBreaks.push_back(y);
    box.append(content, x, y);
    return height - design;
}

int BandLayouter::layoutText(Element& e, BandBox& box, int x, int y, int available)
{
    const quint16 style = m_run.styles().text(e.font, e.color);
    const TextMetrics& metrics = m_run.styles().metrics(style);
    const int lineHeight = ceilUnits(metrics.lineSpacing());
    const int width = e.width > 0 ? toUnits(e.width) : qMax(available, 0);
    const int height = e.height > 0 ? toUnits(e.height) : lineHeight;
    // Without a width a left-aligned text is as wide as it needs to be.
    const bool cut = !e.autoSize && e.width > 0;

    size_t frameIndex = box.items.size();
    const bool framed = e.fill.isValid() || e.outline.isValid();
    if (framed)
        box.items.push_back(makeItem(ItemKind::Rect,
                                     m_run.styles().box(e.fill, e.outline, e.outlineWeight), x, y,
                                     width, height));

    const bool wraps = e.wordWrap || e.kind == ElementKind::Memo;
    if (m_run.measureOnly() && !wraps) {
        // Where the text would be: enough to split a band between pages as the real pass does.
        box.items.push_back(makeItem(ItemKind::Text, style, x, y, 0, lineHeight));
        return 0;
    }
    const QString text = textOf(e);
    const size_t firstLine = box.items.size();
    int growth = 0;
    if (text.contains(kPageNumberToken) || text.contains(kPageCountToken)) {
        // The page number is known when the band lands on a page and the page count only at the
        // end of the run: the painter fills them in and aligns the text then.
        BoxItem item =
            makeItem(ItemKind::PageText, style, x, y, width, lineHeight, alignFlags(e.align));
        item.text = text;
        box.items.push_back(std::move(item));
    } else if (wraps) {
        QStringList lines = wrap(text, style, width);
        const int capacity = qMax(1, height / qMax(lineHeight, 1));
        if (!e.stretch && lines.size() > capacity)
            lines.resize(capacity);
        for (int i = 0; i < lines.size(); ++i)
            addTextLine(box, style, lines[i], x, y + i * lineHeight, width, e.align, cut);
        if (e.stretch)
            growth = qMax(0, static_cast<int>(lines.size()) * lineHeight - height);
    } else {
        addTextLine(box, style, text, x, y, width, e.align, cut);
    }
    if (const auto tag = tagOf(e)) {
        for (size_t i = firstLine; i < box.items.size(); ++i) {
            box.items[i].tag = tag;
            box.items[i].cellX = x;
            box.items[i].cellW = width;
        }
    }
    if (framed)
        box.items[frameIndex].h = height + growth;
    return growth;
}

void BandLayouter::addTextLine(BandBox& box, quint16 style, const QString& text, int x, int y,
                               int w, HAlign align, bool cut)
{
    if (text.isEmpty())
        return;
    const TextMetrics& metrics = m_run.styles().metrics(style);
    QString shown = text;
    double advance = metrics.advance(shown);
    if (cut && advance > w + kCutTolerance && isNumber(shown)) {
        // A number too wide for its box is drawn smaller until it fits: a cut amount reads as
        // another amount, and one running past its box prints over its neighbour. The smaller
        // text keeps the baseline of the line it stands on.
        const double ascent = metrics.ascent();
        style = shrunkToFit(style, shown, w, advance);
        y += qRound(ascent - m_run.styles().metrics(style).ascent());
    } else if (cut && advance > w + kCutTolerance) {
        // Too wide for its box: cut at a character, keeping the end that the alignment keeps in
        // view (the start of a left-aligned text, the end of a right-aligned one).
        const bool fromStart = align == HAlign::Right;
        while (!shown.isEmpty() && advance > w + kCutTolerance) {
            const QChar dropped = fromStart ? shown.front() : shown.back();
            if (fromStart)
                shown.remove(0, 1);
            else
                shown.chop(1);
            advance -= metrics.advance(QString(dropped));
        }
        if (shown.isEmpty())
            return;
    }
    const int left = align == HAlign::Left    ? x
                     : align == HAlign::Right ? x + w - qRound(advance)
                                              : x + (w - qRound(advance)) / 2;
    BoxItem item = makeItem(ItemKind::Text, style, left, y, ceilUnits(advance),
                            ceilUnits(m_run.styles().metrics(style).lineSpacing()));
    item.text = std::move(shown);
    box.items.push_back(std::move(item));
}

quint16 BandLayouter::shrunkToFit(quint16 style, const QString& text, int width, double& advance)
{
    // Widths grow with the size nearly in proportion: start at the proportional size and step
    // down by tenths of a point until the text fits, but no smaller than still reads on paper.
    constexpr double kSmallest = 4; // points
    StyleTable& styles = m_run.styles();
    const Style base = styles.at(style);
    FontSpec font = base.font;
    double size = std::floor(font.size * width / advance * 10) / 10;
    for (;; size -= 0.1) {
        font.size = qMax(size, kSmallest);
        const quint16 smaller = styles.text(font, QColor::fromRgba(base.color));
        advance = styles.metrics(smaller).advance(text);
        if (advance <= width + kCutTolerance || font.size <= kSmallest)
            return smaller;
    }
}

QStringList BandLayouter::wrap(const QString& text, quint16 style, int width) const
{
    const TextMetrics& metrics = m_run.styles().metrics(style);
    const double space = metrics.advance(QStringLiteral(" "));
    QStringList lines;
    QString normalized = text;
    normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    for (const QString& paragraph : normalized.split(u'\n')) {
        QString line;
        double lineWidth = 0;
        for (const QString& word : paragraph.split(u' ', Qt::SkipEmptyParts)) {
            double wordWidth = metrics.advance(word);
            if (!line.isEmpty() && lineWidth + space + wordWidth <= width) {
                line += u' ' + word;
                lineWidth += space + wordWidth;
                continue;
            }
            if (!line.isEmpty())
                lines << line;
            line.clear();
            lineWidth = 0;
            // A word wider than the line is broken between characters.
            QString rest = word;
            while (wordWidth > width && rest.size() > 1) {
                QString piece;
                double pieceWidth = 0;
                for (const QChar c : rest) {
                    const double cw = metrics.advance(QString(c));
                    if (!piece.isEmpty() && pieceWidth + cw > width)
                        break;
                    piece += c;
                    pieceWidth += cw;
                }
                lines << piece;
                rest.remove(0, piece.size());
                wordWidth = metrics.advance(rest);
            }
            line = rest;
            lineWidth = wordWidth;
        }
        lines << line;
    }
    while (lines.size() > 1 && lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

std::shared_ptr<const ItemTag> BandLayouter::tagOf(const Element& e)
{
    const bool fromColumn =
        e.kind == ElementKind::Field || (e.kind == ElementKind::Memo && !e.field.isEmpty());
    if (!fromColumn)
        return nullptr;
    PipelineCursor& cursor = e.boundCursor ? *e.boundCursor : m_run.cursor(e.pipeline);
    const QStringList* keys = m_run.report().itemTagColumns(cursor.name());
    if (!keys)
        return nullptr;
    auto tag = std::make_shared<ItemTag>();
    tag->element = e.name.isEmpty() ? e.field : e.name;
    tag->pipeline = cursor.name();
    for (const QString& column : *keys)
        tag->keys.insert(column, cursor.value(column));
    return tag;
}

QString BandLayouter::textOf(Element& e)
{
    const DisplayFormatter& f = m_run.formatter();
    switch (e.kind) {
    case ElementKind::Label:
        return e.text;
    case ElementKind::Memo:
        if (e.field.isEmpty())
            return e.text;
        [[fallthrough]];
    case ElementKind::Field: {
        if (e.boundCursor)
            return f.value(e.boundCursor->value(e.boundColumn),
                           e.boundCursor->columnType(e.boundColumn), e.format, e.blankWhenZero);
        PipelineCursor& cursor = m_run.cursor(e.pipeline);
        const int column = cursor.columnIndex(e.field);
        return f.value(cursor.value(e.field), cursor.columnType(column), e.format, e.blankWhenZero);
    }
    case ElementKind::Calc:
        if (e.function == CalcFunction::Count)
            return f.value(static_cast<qint64>(e.calcValue), DataType::Integer, e.format,
                           e.blankWhenZero);
        return f.value(e.calcValue, DataType::Float, e.format, e.blankWhenZero);
    case ElementKind::Variable:
        return f.value(e.value, e.dataType, e.format, e.blankWhenZero);
    case ElementKind::SystemVariable: {
        const QString number(kPageNumberToken), count(kPageCountToken);
        switch (e.variable) {
        case SystemVariableKind::PageNumber:
            return e.text.isEmpty() ? number : e.text.arg(number);
        case SystemVariableKind::PageCount:
            return e.text.isEmpty() ? count : e.text.arg(count);
        case SystemVariableKind::PageNofM:
            return (e.text.isEmpty() ? QStringLiteral("Página %1 de %2") : e.text)
                .arg(number, count);
        case SystemVariableKind::PrintDateTime:
            return f.dateTime(m_run.printed(),
                              e.format.isEmpty() ? QStringLiteral("dd/mm/yyyy hh:nn") : e.format);
        case SystemVariableKind::PrintDate:
            return f.date(m_run.printed().date(), e.format);
        case SystemVariableKind::PrintTime:
            return f.dateTime(m_run.printed(),
                              e.format.isEmpty() ? QStringLiteral("hh:nn:ss") : e.format);
        }
        return {};
    }
    default:
        return {};
    }
}

} // namespace report
