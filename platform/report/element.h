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
    CheckBox   // an X in a box when set, an empty box when not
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
