// Reading one element. Each kind accepts only the keys that mean something for it, so a key
// copied from another kind of element is reported instead of ignored.
#include "layoutreader_p.h"

#include "reporterror.h"

#include <QJsonArray>

namespace report
{

namespace
{

// Leaving out "type" has to be caught first, because choice() would answer a missing key with its
// fallback 0 and the element would pass as a label. The position of the word is cast straight to
// the enum, so the words must stand in the order of the enumerators: "memo" gives 2.
ElementKind readKind(JsonFields& f)
{
    if (!f.has(QStringLiteral("type")))
        f.fail(QStringLiteral("an element needs a \"type\""));
    return static_cast<ElementKind>(
        f.choice(QStringLiteral("type"),
                 {"label", "field", "memo", "calc", "variable", "systemVariable", "line", "shape",
                  "region", "subReport", "checkBox", "chart"},
                 0));
}

// Colour and outline weight fall back to what the element already holds, so its own defaults
// survive a missing key. Fill and outline fall back to an invalid QColor, which stands for no
// colour.
void readTextStyle(JsonFields& f, Element& e, const FontSpec& font)
{
    e.font = readFont(f, QStringLiteral("font"), font);
    e.align =
        static_cast<HAlign>(f.choice(QStringLiteral("align"), {"left", "center", "right"}, 0));
    e.color = f.color(QStringLiteral("color"), e.color);
    e.fill = f.color(QStringLiteral("fill"), QColor());
    e.outline = f.color(QStringLiteral("outline"), QColor());
    e.outlineWeight = f.number(QStringLiteral("outlineWeight"), e.outlineWeight, 0, 20);
    e.autoSize = f.boolean(QStringLiteral("autoSize"), false);
}

// Shared by the kinds that take both keys. A system variable reads "format" by itself instead, so
// "blankWhenZero" on one is reported as unknown.
void readFormat(JsonFields& f, Element& e)
{
    e.format = f.text(QStringLiteral("format"));
    e.blankWhenZero = f.boolean(QStringLiteral("blankWhenZero"), false);
}

// The fallback travels through choice() as an index, so the word list and DataType must keep the
// same order.
DataType readDataType(JsonFields& f, DataType fallback)
{
    return static_cast<DataType>(
        f.choice(QStringLiteral("dataType"),
                 {"string", "integer", "float", "currency", "date", "dateTime", "boolean"},
                 static_cast<int>(fallback)));
}

// Splits a chart's keys in two: font, colours, weight, text and pipeline go into the element
// itself, the axes and series into the returned spec. Width and height must already be read, since
// both are tested here.
ChartSpec readChart(JsonFields& f, Element& e, const ElementContext& context)
{
    e.font = readFont(f, QStringLiteral("font"), context.font);
    e.color = f.color(QStringLiteral("color"), e.color);
    e.outline = f.color(QStringLiteral("outline"), QColor());
    e.weight = f.number(QStringLiteral("weight"), e.weight, 0, 20);
    e.text = f.text(QStringLiteral("text"));
    e.pipeline = f.text(QStringLiteral("pipeline"));
    if (e.pipeline.isEmpty())
        f.fail(QStringLiteral("a chart needs a \"pipeline\""));
    if (e.width <= 0 || e.height <= 0)
        f.fail(QStringLiteral("a chart needs a \"width\" and a \"height\""));
    ChartSpec c;
    // The axis gets a JsonFields of its own, with its own record of keys read, so it needs its own
    // finish(). Errors inside it are placed at the element's name plus ".x". A missing "x" arrives
    // as an empty object and is caught by the test for "field" below.
    JsonFields x(f.object(QStringLiteral("x")), f.path(), f.element() + QStringLiteral(".x"));
    c.xField = x.text(QStringLiteral("field"));
    c.xFormat = x.text(QStringLiteral("format"));
    x.finish(QStringLiteral("chart axis"));
    if (c.xField.isEmpty())
        f.fail(QStringLiteral("a chart needs an \"x\" with a \"field\""));
    // Unlike "x", this axis may be left out: the empty object then yields the defaults of the
    // spec.
    JsonFields y(f.object(QStringLiteral("y")), f.path(), f.element() + QStringLiteral(".y"));
    c.yFormat = y.text(QStringLiteral("format"), c.yFormat);
    c.thousands = y.text(QStringLiteral("thousands"));
    c.millions = y.text(QStringLiteral("millions"));
    c.billions = y.text(QStringLiteral("billions"));
    c.zeroColor = y.color(QStringLiteral("zeroColor"), c.zeroColor);
    c.gridColor = y.color(QStringLiteral("gridColor"), c.gridColor);
    y.finish(QStringLiteral("chart axis"));
    c.shade = f.color(QStringLiteral("belowZero"), c.shade);
    const QJsonArray series = f.array(QStringLiteral("series"));
    for (int i = 0; i < series.size(); ++i) {
        // An entry that is not an object turns into an empty one here, and so ends at the missing
        // "field" below. The position in the list goes into the location, as in "Sales.series[1]"
        // for the second entry.
        JsonFields s(series[i].toObject(), f.path(),
                     QStringLiteral("%1.series[%2]").arg(f.element()).arg(i));
        ChartSeries one;
        one.kind = static_cast<ChartSeries::Kind>(
            s.choice(QStringLiteral("kind"), {"line", "bars", "level"}, 0));
        one.field = s.text(QStringLiteral("field"));
        one.title = s.text(QStringLiteral("title"));
        one.color = s.color(QStringLiteral("color"), one.color);
        one.weight = s.number(QStringLiteral("weight"), one.weight, 0, 20);
        one.shadeBelowZero = s.boolean(QStringLiteral("shadeBelowZero"), false);
        s.finish(QStringLiteral("chart series"));
        if (one.field.isEmpty())
            s.fail(QStringLiteral("a chart series needs a \"field\""));
        c.series.push_back(std::move(one));
    }
    // Holds for a missing "series" as well as for an empty list, as array() returns an empty one
    // for both.
    if (c.series.empty())
        f.fail(QStringLiteral("a chart needs at least one of \"series\""));
    return c;
}

// Reading a key is also what makes it acceptable: whatever a case does not ask for is rejected by
// the finish() in readElement. A new key therefore has to be read under every kind that may carry
// it.
void readKindKeys(JsonFields& f, Element& e, const ElementContext& context)
{
    switch (e.kind) {
    case ElementKind::Label:
        readTextStyle(f, e, context.font);
        e.text = f.text(QStringLiteral("text"));
        e.wordWrap = f.boolean(QStringLiteral("wordWrap"), false);
        break;
    case ElementKind::Field:
        readTextStyle(f, e, context.font);
        readFormat(f, e);
        e.pipeline = f.text(QStringLiteral("pipeline"));
        e.field = f.text(QStringLiteral("field"));
        e.wordWrap = f.boolean(QStringLiteral("wordWrap"), false);
        // Only the column is compulsory. An empty "pipeline" is fine, as the generator then binds
        // the field to the layout's own pipeline.
        if (e.field.isEmpty())
            f.fail(QStringLiteral("a field needs a \"field\" column"));
        break;
    case ElementKind::Memo:
        readTextStyle(f, e, context.font);
        e.pipeline = f.text(QStringLiteral("pipeline"));
        e.field = f.text(QStringLiteral("field"));
        e.text = f.text(QStringLiteral("text"));
        e.stretch = f.boolean(QStringLiteral("stretch"), false);
        // Fixed rather than read, so a memo that spells out "wordWrap" is reported.
        e.wordWrap = true;
        break;
    case ElementKind::Calc:
        readTextStyle(f, e, context.font);
        readFormat(f, e);
        e.pipeline = f.text(QStringLiteral("pipeline"));
        e.field = f.text(QStringLiteral("field"));
        e.function =
            static_cast<CalcFunction>(f.choice(QStringLiteral("function"), {"sum", "count"}, 0));
        e.resetGroup = f.text(QStringLiteral("resetGroup"));
        // A count works without a column and then counts every row; with one it skips nulls. Over
        // 5 rows with 2 nulls in the column, it gives 5 without "field" and 3 with it.
        if (e.field.isEmpty() && e.function == CalcFunction::Sum)
            f.fail(QStringLiteral("a sum needs a \"field\" column"));
        break;
    case ElementKind::Variable:
        readTextStyle(f, e, context.font);
        readFormat(f, e);
        e.dataType = readDataType(f, DataType::String);
        break;
    case ElementKind::SystemVariable:
        readTextStyle(f, e, context.font);
        e.format = f.text(QStringLiteral("format"));
        e.text = f.text(QStringLiteral("text"));
        e.variable = static_cast<SystemVariableKind>(f.choice(
            QStringLiteral("variable"),
            {"pageNumber", "pageCount", "pageNofM", "printDateTime", "printDate", "printTime"}, 0));
        break;
    case ElementKind::Line:
        e.orientation = static_cast<LineOrientation>(
            f.choice(QStringLiteral("orientation"), {"horizontal", "vertical"}, 0));
        e.weight = f.number(QStringLiteral("weight"), e.weight, 0, 20);
        e.color = f.color(QStringLiteral("color"), e.color);
        e.stretchWithBand = f.boolean(QStringLiteral("stretchWithBand"), false);
        // With "stretchWithBand" the height may stay 0, so it is demanded only when that is off.
        if (e.orientation == LineOrientation::Vertical && e.height <= 0 && !e.stretchWithBand)
            f.fail(QStringLiteral("a vertical line needs a \"height\""));
        break;
    case ElementKind::Shape:
        // The result is dropped because there is one shape to choose. The call still marks the key
        // as read and refuses any other word.
        f.choice(QStringLiteral("shape"), {"rectangle"}, 0);
        e.fill = f.color(QStringLiteral("fill"), Qt::white);
        e.outline = f.color(QStringLiteral("outline"), Qt::black);
        e.weight = f.number(QStringLiteral("weight"), e.weight, 0, 20);
        e.stretchWithBand = f.boolean(QStringLiteral("stretchWithBand"), false);
        break;
    case ElementKind::Region: {
        e.stretch = f.boolean(QStringLiteral("stretch"), false);
        e.newPage = f.boolean(QStringLiteral("newPage"), false);
        e.fill = f.color(QStringLiteral("fill"), QColor());
        e.outline = f.color(QStringLiteral("outline"), QColor());
        e.weight = f.number(QStringLiteral("weight"), e.weight, 0, 20);
        // Children are read by recursion, so regions may nest. They inherit the font of the
        // surrounding context, since a region reads none itself, and are marked as lying inside a
        // region, which a sub-report insists on.
        const QJsonArray children = f.array(QStringLiteral("elements"));
        for (int i = 0; i < children.size(); ++i) {
            const QString where = QStringLiteral("%1.elements[%2]").arg(f.element()).arg(i);
            // Without this test toObject() would make an empty object of a number or text, and the
            // error would complain of a missing "type" instead.
            if (!children[i].isObject())
                throw LayoutError(context.path, where,
                                  QStringLiteral("an element must be an object"));
            e.children.push_back(
                readElement(children[i].toObject(), {context.path, where, context.font, true}));
        }
        break;
    }
    case ElementKind::SubReport:
        if (!context.inRegion)
            f.fail(QStringLiteral("a sub-report must be placed inside a region"));
        e.pipeline = f.text(QStringLiteral("pipeline"));
        // Kept non-const, unlike the chart spec, because the generator binds columns and adds up
        // calcs within the child layout while it runs.
        e.subLayout = std::make_shared<Layout>(readChildLayout(f, context.path));
        // The element's pipeline wins over the child layout's, and the result is written back so
        // that both agree, as the child's generator walks the one in its layout. With "Orders"
        // here and "Lines" in the child, both end as "Orders"; with nothing here, both are
        // "Lines".
        if (e.pipeline.isEmpty())
            e.pipeline = e.subLayout->pipeline;
        if (e.pipeline.isEmpty())
            f.fail(QStringLiteral("a sub-report needs a \"pipeline\""));
        e.subLayout->pipeline = e.pipeline;
        break;
    case ElementKind::Chart:
        e.chart = std::make_shared<const ChartSpec>(readChart(f, e, context));
        break;
    case ElementKind::CheckBox:
        e.checked = f.boolean(QStringLiteral("checked"), false);
        e.color = f.color(QStringLiteral("color"), e.color);
        e.weight = f.number(QStringLiteral("weight"), e.weight, 0, 20);
        break;
    }
}

} // namespace

// The order matters. The name comes first so that later errors can carry it, the kind and the box
// come before the kind's own keys, which test width and height, and finish() follows once every
// accepted key has been read.
Element readElement(const QJsonObject& object, const ElementContext& context)
{
    JsonFields f(object, context.path, context.location);
    Element e;
    e.name = f.text(QStringLiteral("name"));
    if (!e.name.isEmpty())
        f.setElement(e.name);
    e.kind = readKind(f);
    // Positions may be negative, sizes may not. A missing size becomes 0, which the checks here
    // and in readKindKeys treat as not given.
    e.left = f.number(QStringLiteral("left"), 0, -2000, 2000);
    e.top = f.number(QStringLiteral("top"), 0, -2000, 2000);
    e.width = f.number(QStringLiteral("width"), 0, 0, 2000);
    e.height = f.number(QStringLiteral("height"), 0, 0, 2000);
    e.visible = f.boolean(QStringLiteral("visible"), true);
    readKindKeys(f, e, context);
    f.finish(elementKindName(e.kind));
    // Centred or right-aligned text needs a box to be aligned in, unless it sizes itself. A label
    // of width 0 passes when aligned left and fails when aligned right without "autoSize".
    const bool needsWidth = e.kind == ElementKind::Region || e.kind == ElementKind::SubReport ||
                            e.kind == ElementKind::Shape || e.kind == ElementKind::Memo ||
                            (e.isText() && e.align != HAlign::Left && !e.autoSize);
    if (needsWidth && e.width <= 0)
        f.fail(QStringLiteral("a %1 needs a \"width\"").arg(elementKindName(e.kind)));
    return e;
}

} // namespace report
