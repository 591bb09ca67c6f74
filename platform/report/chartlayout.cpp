// A chart element as display items: shaded slots, grid, zero line, bars, lines, levels, labels
// and a legend, all plain rectangles, lines and texts, so the one painter draws it on every
// device. Its items grow with its pipeline's rows: a pipeline of a long span groups them first.
#include "bandlayouter.h"

#include "pipeline.h"
#include "reporterror.h"
#include "runcontext.h"
#include "units.h"

#include <cmath>
#include <optional>

namespace report
{

namespace
{

// A step of 1, 2 or 5 times a power of ten giving about `ticks` intervals over span.
double niceStep(double span, int ticks)
{
    const double raw = span / ticks;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0})
        if (raw <= m * power)
            return m * power;
    return 10 * power;
}

struct Rows {
    std::vector<QString> labels;
    std::vector<std::vector<std::optional<double>>> values; // [series][row]
};

Rows readRows(RunContext& run, const Element& e)
{
    const ChartSpec& spec = *e.chart;
    PipelineCursor& cursor = run.cursor(e.pipeline);
    const bool any = cursor.start();
    const auto column = [&](const QString& field) {
        const int index = cursor.columnIndex(field);
        if (index < 0)
            throw ReportError(QStringLiteral("chart \"%1\": pipeline \"%2\" has no column \"%3\"")
                                  .arg(e.name, cursor.name(), field));
        return index;
    };
    const int x = column(spec.xField);
    std::vector<int> columns;
    for (const ChartSeries& s : spec.series)
        columns.push_back(column(s.field));
    Rows rows;
    rows.values.resize(spec.series.size());
    for (bool more = any; more; more = cursor.advance()) {
        rows.labels.push_back(
            run.formatter().value(cursor.value(x), cursor.columnType(x), spec.xFormat, false));
        for (size_t s = 0; s < columns.size(); ++s) {
            const QVariant& v = cursor.value(columns[s]);
            rows.values[s].push_back(v.isNull() ? std::nullopt
                                                : std::optional<double>(v.toDouble()));
        }
    }
    return rows;
}

} // namespace

void BandLayouter::layoutChart(Element& e, BandBox& box, int x, int y)
{
    const ChartSpec& spec = *e.chart;
    StyleTable& styles = m_run.styles();
    const Rows rows = readRows(m_run, e);
    const int width = toUnits(e.width), height = toUnits(e.height);
    const quint16 text = styles.text(e.font, e.color);
    const TextMetrics& metrics = styles.metrics(text);
    const int lineHeight = static_cast<int>(std::ceil(metrics.lineSpacing()));
    const int gap = toUnits(1.5);
    const auto addText = [&](const QString& s, int left, int top) {
        BoxItem t = makeItem(ItemKind::Text, text, left, top,
                             static_cast<int>(std::ceil(metrics.advance(s))), lineHeight);
        t.text = s;
        box.items.push_back(std::move(t));
    };

    // The frame: never cut by a page break, outlined when the layout says so.
    box.items.push_back(makeItem(ItemKind::Rect, styles.box(QColor(), e.outline, e.weight), x, y,
                                 width, height, ItemKeepWhole));

    // A level's value: its column in the first row.
    const auto levelOf = [&](size_t s) {
        return rows.values[s].empty() ? std::nullopt : rows.values[s].front();
    };
    // The value axis: round steps over the values and zero.
    double low = 0, high = 0;
    for (size_t s = 0; s < spec.series.size(); ++s) {
        if (spec.series[s].kind == ChartSeries::Kind::Level) {
            if (const auto v = levelOf(s))
                low = qMin(low, *v), high = qMax(high, *v);
            continue;
        }
        for (const auto& v : rows.values[s])
            if (v)
                low = qMin(low, *v), high = qMax(high, *v);
    }
    if (high - low < 1e-9)
        high = low + 1;
    const double step = niceStep(high - low, 5);
    low = std::floor(low / step - 1e-9) * step;
    high = std::ceil(high / step + 1e-9) * step;
    double divisor = 1;
    QString suffix;
    const double largest = qMax(std::abs(low), std::abs(high));
    if (!spec.billions.isEmpty() && largest >= 1e9)
        divisor = 1e9, suffix = spec.billions;
    else if (!spec.millions.isEmpty() && largest >= 1e6)
        divisor = 1e6, suffix = spec.millions;
    else if (!spec.thousands.isEmpty() && largest >= 1e4)
        divisor = 1e3, suffix = spec.thousands;
    std::vector<std::pair<double, QString>> ticks;
    int labelWidth = 0;
    for (double v = low; v <= high + step / 2; v += step) {
        const double tick = std::abs(v) < step / 2 ? 0 : v;
        const QString label = m_run.formatter().number(tick / divisor, spec.yFormat) +
                              (tick == 0 ? QString() : suffix);
        labelWidth = qMax(labelWidth, static_cast<int>(std::ceil(metrics.advance(label))));
        ticks.emplace_back(tick, label);
    }

    // The plot: below the title and legend line, right of the value labels, above the slots'.
    const int left = x + labelWidth + gap, right = x + width - gap;
    const int top = y + lineHeight + 2 * gap, bottom = y + height - lineHeight - gap;
    if (right <= left || bottom <= top)
        throw ReportError(QStringLiteral("chart \"%1\" is too small to draw").arg(e.name));
    const double scale = (bottom - top) / (high - low);
    const auto yOf = [&](double v) {
        return static_cast<int>(std::lround(bottom - (v - low) * scale));
    };
    const int n = static_cast<int>(rows.labels.size());
    const double slot = n > 0 ? static_cast<double>(right - left) / n : 0;
    const auto slotLeft = [&](int i) { return static_cast<int>(std::lround(left + i * slot)); };
    const auto centre = [&](int i) {
        return static_cast<int>(std::lround(left + (i + 0.5) * slot));
    };

    // Slots where a shaded line is below zero, a run of them as one rectangle.
    const quint16 shade = styles.box(spec.shade, QColor(), 0);
    for (size_t s = 0; s < spec.series.size(); ++s) {
        if (!spec.series[s].shadeBelowZero)
            continue;
        const auto& v = rows.values[s];
        for (int i = 0; i < n;) {
            if (!(v[i] && *v[i] < 0)) {
                ++i;
                continue;
            }
            const int first = i;
            while (i < n && v[i] && *v[i] < 0)
                ++i;
            box.items.push_back(makeItem(ItemKind::Rect, shade, slotLeft(first), top,
                                         slotLeft(i) - slotLeft(first), bottom - top));
        }
    }

    // Grid and value labels, right-aligned against the plot.
    const quint16 grid = styles.line(spec.gridColor, 0.25);
    for (const auto& [v, label] : ticks) {
        const int ty = yOf(v);
        box.items.push_back(makeItem(ItemKind::Line, grid, left, ty, right, ty));
        addText(label, left - gap / 2 - static_cast<int>(std::ceil(metrics.advance(label))),
                ty - lineHeight / 2);
    }
    box.items.push_back(makeItem(ItemKind::Line, grid, left, top, left, bottom));

    // Bars from zero, then lines through the slots' centres, then zero over the bars.
    const int zero = yOf(0);
    const int barWidth = qMax(1, static_cast<int>(slot * 0.7));
    for (size_t s = 0; s < spec.series.size(); ++s) {
        if (spec.series[s].kind != ChartSeries::Kind::Bars)
            continue;
        const quint16 style = styles.box(spec.series[s].color, QColor(), 0);
        for (int i = 0; i < n; ++i) {
            const auto& v = rows.values[s][i];
            if (!v || yOf(*v) == zero)
                continue;
            const int end = yOf(*v);
            box.items.push_back(makeItem(ItemKind::Rect, style, centre(i) - barWidth / 2,
                                         qMin(zero, end), barWidth, std::abs(end - zero)));
        }
    }
    box.items.push_back(
        makeItem(ItemKind::Line, styles.line(spec.zeroColor, 0.75), left, zero, right, zero));
    for (size_t s = 0; s < spec.series.size(); ++s)
        if (spec.series[s].kind == ChartSeries::Kind::Level)
            if (const auto v = levelOf(s))
                box.items.push_back(makeItem(
                    ItemKind::Line, styles.line(spec.series[s].color, spec.series[s].weight, true),
                    left, yOf(*v), right, yOf(*v)));
    for (size_t s = 0; s < spec.series.size(); ++s) {
        const ChartSeries& series = spec.series[s];
        if (series.kind != ChartSeries::Kind::Line)
            continue;
        const quint16 style = styles.line(series.color, series.weight);
        const auto& v = rows.values[s];
        for (int i = 0; i < n; ++i) {
            if (!v[i])
                continue;
            if (n == 1) // one point: a short dash across its slot
                box.items.push_back(makeItem(ItemKind::Line, style, centre(i) - barWidth / 2,
                                             yOf(*v[i]), centre(i) + barWidth / 2, yOf(*v[i])));
            else if (i + 1 < n && v[i + 1])
                box.items.push_back(makeItem(ItemKind::Line, style, centre(i), yOf(*v[i]),
                                             centre(i + 1), yOf(*v[i + 1])));
        }
    }

    // The slots' labels, as many as fit side by side.
    int widest = 0;
    for (const QString& label : rows.labels)
        widest = qMax(widest, static_cast<int>(std::ceil(metrics.advance(label))));
    const int every = slot > 0 ? qMax(1, static_cast<int>(std::ceil((widest + gap) / slot))) : 1;
    for (int i = 0; i < n; i += every) {
        const int w = static_cast<int>(std::ceil(metrics.advance(rows.labels[i])));
        addText(rows.labels[i], centre(i) - w / 2, bottom + gap / 2);
    }

    // The title on the left, the legend on the right.
    if (!e.text.isEmpty())
        addText(e.text, x, y);
    int legend = right;
    for (auto s = spec.series.rbegin(); s != spec.series.rend(); ++s) {
        const size_t index = static_cast<size_t>(spec.series.rend() - s - 1);
        if (s->title.isEmpty() || (s->kind == ChartSeries::Kind::Level && !levelOf(index)))
            continue;
        legend -= static_cast<int>(std::ceil(metrics.advance(s->title)));
        addText(s->title, legend, y);
        const int mark = lineHeight / 2;
        // A line's mark is longer than a bar's square, so that dashes show as dashes.
        const int length = s->kind == ChartSeries::Kind::Bars ? mark : 2 * mark;
        legend -= length + gap / 2;
        box.items.push_back(
            s->kind == ChartSeries::Kind::Bars
                ? makeItem(ItemKind::Rect, styles.box(s->color, QColor(), 0), legend,
                           y + (lineHeight - mark) / 2, mark, mark)
                : makeItem(ItemKind::Line,
                           styles.line(s->color, s->weight, s->kind == ChartSeries::Kind::Level),
                           legend, y + lineHeight / 2, legend + length, y + lineHeight / 2));
        legend -= 2 * gap;
    }
}

} // namespace report
