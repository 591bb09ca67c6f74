#pragma once

#include <QColor>
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

namespace report
{

struct Layout;
class PipelineCursor;

// Every kind of printable element a band (or a region) can hold.
enum class ElementKind {
    Label,          // fixed text
    Field,          // a column of a pipeline, formatted
    Memo,           // word-wrapped text (fixed or from a column) that may stretch its band
    Calc,           // sum or count over a group or the whole report, computed as rows pass
    Variable,       // a value set by an event handler
    SystemVariable, // page number, page count, "page N of M", printing date and time
    Line,
    Shape,     // rectangle with fill and outline
    Region,    // a container of elements that stretches with its content
    SubReport, // a child layout on another pipeline, drawn inside a region
    CheckBox,  // an X in a box when set, an empty box when not
    Chart      // a pipeline's rows drawn as lines and bars over a value axis
};

enum class HAlign { Left, Center, Right };
enum class CalcFunction { Sum, Count };
enum class DataType { String, Integer, Float, Currency, Date, DateTime, Boolean };
enum class SystemVariableKind {
    PageNumber,
    PageCount,
    PageNofM,
    PrintDateTime,
    PrintDate,
    PrintTime
};
enum class LineOrientation { Horizontal, Vertical };

struct FontSpec {
    QString family = QStringLiteral("Arial");
    double size = 10; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    bool operator==(const FontSpec&) const = default;
};

// One element of a layout. A single record rather than a class per kind: the layout is data, and
// event handlers reach every element by name and change the few things they may change (text,
// value, checked state, visibility) without knowing its kind. Fields that do not apply to a kind
// keep their defaults and are ignored.
// A chart's series: a column of the chart's pipeline drawn as a line through one point a row, as
// one bar a row from zero to the value, or as a level: a dashed line across the whole plot at the
// column's value in the first row (none when it is null there), such as a threshold.
struct ChartSeries {
    enum class Kind { Line, Bars, Level };
    Kind kind = Kind::Line;
    QString field;
    QString title; // in the legend
    QColor color = Qt::black;
    double weight = 1.0;         // points, a line's
    bool shadeBelowZero = false; // a line's: the rows where it is below zero get a shaded slot
};

// What a chart element draws: its pipeline's rows along the horizontal axis, one slot a row in
// the pipeline's order, labelled by a column; the series over a value axis with zero marked.
struct ChartSpec {
    QString xField;  // the slots' labels
    QString xFormat; // their display format
    QString yFormat = QStringLiteral("#,0.##");
    // Value labels of large amounts are shown in thousands, millions or billions with these
    // suffixes (empty: never); a label of the axis then reads "250 mil" rather than "250.000".
    QString thousands;
    QString millions;
    QString billions;
    QColor zeroColor = Qt::black;
    QColor gridColor = QColor(0xd0, 0xd0, 0xd0);
    QColor shade = QColor(0xf4, 0xd0, 0xd0);
    std::vector<ChartSeries> series;
};

struct Element {
    ElementKind kind = ElementKind::Label;
    QString name;
    // Millimetres from the left and top of the band (of the region, for a region's elements).
    double left = 0;
    double top = 0;
    double width = 0;  // 0 on a horizontal line: the whole width of the band
    double height = 0; // 0 on a text element: the font's line height
    bool visible = true;

    // Text elements.
    QString text; // label caption, fixed memo text, template of a system variable
    FontSpec font;
    HAlign align = HAlign::Left;
    QColor color = Qt::black;    // text, line and check-box colour
    QColor fill;                 // background (shapes, texts); invalid means none
    QColor outline;              // border; invalid means none
    double outlineWeight = 0.75; // points

    // Data.
    QString pipeline; // empty: the pipeline of the layout the element belongs to
    QString field;
    QString format;
    bool blankWhenZero = false;
    bool autoSize = false; // the text is never cut to the element's width
    bool wordWrap = false; // memos always wrap
    bool stretch = false;  // memo, region: grows with its content
    bool newPage = false;  // region: starts on a new page, what follows it with it

    // Calc.
    CalcFunction function = CalcFunction::Sum;
    QString resetGroup; // name of the group that restarts it; empty: the whole report

    // Variable and system variable.
    DataType dataType = DataType::String;
    SystemVariableKind variable = SystemVariableKind::PageNumber;

    // Line and shape.
    LineOrientation orientation = LineOrientation::Horizontal;
    double weight = 0.75;         // points
    bool stretchWithBand = false; // the height follows the band's height after it stretched

    // Check box.
    bool checked = false;

    // Region: its elements, placed relative to the region.
    std::vector<Element> children;
    // Sub-report: the child layout it runs.
    std::shared_ptr<Layout> subLayout;
    // Chart: its axes and series (the rows come from pipeline, its title is text).
    std::shared_ptr<const ChartSpec> chart;

    // State while a report runs. value is what a handler gave a variable; calcValue is the running
    // sum or count of a calc. The generator binds field elements to their pipeline column once per
    // run (boundCursor, boundColumn) so that no row looks a column up by name.
    QVariant value;
    double calcValue = 0;
    PipelineCursor* boundCursor = nullptr;
    int boundColumn = -1;

    bool isText() const
    {
        return kind == ElementKind::Label || kind == ElementKind::Field ||
               kind == ElementKind::Memo || kind == ElementKind::Calc ||
               kind == ElementKind::Variable || kind == ElementKind::SystemVariable;
    }
};

QString elementKindName(ElementKind kind);

} // namespace report
