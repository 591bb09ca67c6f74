/*
 * Turns a JSON document into a checked Layout, or throws LayoutError at the first problem. The
 * entry points parse the text and hand the root object to readLayoutObject(), which reads the run
 * options, then the default font, then the bands and groups that use that font, and checks names
 * last. Each JSON object gets its own JsonFields, whose finish() must come after the last key read
 * from it, since it refuses the keys still unread. Sub-reports return to readLayoutObject()
 * through readChildLayout(), with the child flag set, so they pass the same checks as a top-level
 * layout.
 */
#include "layoutreader.h"

#include "layoutreader_p.h"
#include "reporterror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPageSize>
#include <QSet>
#include <QSizeF>
#include <functional>

namespace report
{

namespace
{

// Stands for the element in messages until the layout's own name has been read, or when it has
// none.
const QString kLayout = QStringLiteral("layout");

// Paper names the layouts use; anything else is given by width and height.
std::optional<QSizeF> paperSize(const QString& name)
{
    // The lookup is exact, case included: "a4" is not found and so needs a width and height.
    static const QHash<QString, QPageSize::PageSizeId> ids = {
        {QStringLiteral("A3"), QPageSize::A3},       {QStringLiteral("A4"), QPageSize::A4},
        {QStringLiteral("A5"), QPageSize::A5},       {QStringLiteral("Letter"), QPageSize::Letter},
        {QStringLiteral("Legal"), QPageSize::Legal},
    };
    const auto it = ids.find(name);
    if (it == ids.end())
        return std::nullopt;
    return QPageSize::size(*it, QPageSize::Millimeter);
}

PageSetup readPage(JsonFields& top)
{
    PageSetup page;
    JsonFields f(top.object(QStringLiteral("page")), top.path(), QStringLiteral("page"));
    page.paperName = f.text(QStringLiteral("size"), page.paperName);
    // The index of the word is cast straight to the enum, so the words must stay in the order of
    // Orientation's enumerators.
    page.orientation = static_cast<Orientation>(
        f.choice(QStringLiteral("orientation"), {"portrait", "landscape"}, 0));
    // This start value does not survive for an unknown paper: either both dimensions are given and
    // replace it, or reading fails. For a known paper, a width or height in the file overrides
    // just that dimension.
    QSizeF size(210, 297);
    if (const auto known = paperSize(page.paperName))
        size = *known;
    else if (!f.has(QStringLiteral("width")) || !f.has(QStringLiteral("height")))
        f.fail(
            QStringLiteral("unknown paper \"%1\": give its width and height").arg(page.paperName));
    // width and height are the portrait sheet; the orientation turns it.
    size.setWidth(f.number(QStringLiteral("width"), size.width(), 10, 2000));
    size.setHeight(f.number(QStringLiteral("height"), size.height(), 10, 2000));
    // A4 in landscape becomes 297 by 210. A custom sheet is turned as well, so 100 by 300 in the
    // file gives a page 300 wide.
    if (page.orientation == Orientation::Landscape)
        size.transpose();
    page.width = size.width();
    page.height = size.height();
    const QJsonObject margins = f.object(QStringLiteral("margins"));
    JsonFields m(margins, top.path(), QStringLiteral("page.margins"));
    page.marginLeft = m.number(QStringLiteral("left"), page.marginLeft, 0, 500);
    page.marginTop = m.number(QStringLiteral("top"), page.marginTop, 0, 500);
    page.marginRight = m.number(QStringLiteral("right"), page.marginRight, 0, 500);
    page.marginBottom = m.number(QStringLiteral("bottom"), page.marginBottom, 0, 500);
    m.finish();
    f.finish();
    // Checked on the turned sheet, since the margins apply to the page as printed. On a portrait
    // A4, left and right margins of 105 each leave 210 - 210 = 0, which is refused.
    if (page.printableWidth() <= 0 || page.height - page.marginTop - page.marginBottom <= 0)
        f.fail(QStringLiteral("the margins leave no room on the page"));
    return page;
}

// The struct's own initial values serve as fallbacks, so the defaults are kept in one place.
OutputSettings readOutput(JsonFields& top)
{
    OutputSettings o;
    JsonFields f(top.object(QStringLiteral("output")), top.path(), QStringLiteral("output"));
    o.showPrintDialog = f.boolean(QStringLiteral("showPrintDialog"), o.showPrintDialog);
    o.allowPrintToFile = f.boolean(QStringLiteral("allowPrintToFile"), o.allowPrintToFile);
    f.finish();
    return o;
}

Band readBand(const QJsonObject& object, BandKind kind, const QString& path,
              const QString& location, const FontSpec& font, bool allowed)
{
    JsonFields f(object, path, location);
    Band band;
    band.kind = kind;
    // Read before anything else so that later messages, the refusal below included, can give the
    // band's name instead of its location.
    band.name = f.text(QStringLiteral("name"));
    if (!band.name.isEmpty())
        f.setElement(band.name);
    if (!allowed)
        f.fail(QStringLiteral("a sub-report has no %1 band").arg(bandKindName(kind)));
    band.height = f.number(QStringLiteral("height"), 0, 0, 2000);
    band.stretch = f.boolean(QStringLiteral("stretch"), false);
    band.visible = f.boolean(QStringLiteral("visible"), true);
    band.beforePrint = f.text(QStringLiteral("beforePrint"));
    // Only bands of the flow between the page's edges have a next band to keep with; only a group
    // footer has detail lines of its own.
    if (kind != BandKind::PageHeader && kind != BandKind::PageFooter && kind != BandKind::Summary)
        band.keepWithNext = f.boolean(QStringLiteral("keepWithNext"), false);
    // A kind that skips one of these reads leaves the key unread, so finish() refuses it:
    // "keepDetailLines" in a detail band is an error, not a setting without effect.
    if (kind == BandKind::GroupFooter)
        band.keepDetailLines = f.integer(QStringLiteral("keepDetailLines"), 0, 0, 100);
    const QJsonArray elements = f.array(QStringLiteral("elements"));
    f.finish(QStringLiteral("band"));
    for (int i = 0; i < elements.size(); ++i) {
        // Gives, for example, "bands.detail.elements[0]", the place reported for an element.
        const QString where = QStringLiteral("%1.elements[%2]").arg(location).arg(i);
        if (!elements[i].isObject())
            throw LayoutError(path, where, QStringLiteral("an element must be an object"));
        band.elements.push_back(readElement(elements[i].toObject(), {path, where, font, false}));
    }
    return band;
}

// Names are how handlers reach elements and bands, so two things may not share one; calcs must
// restart on a group the layout has.
void checkNames(Layout& layout, const QString& path)
{
    // Collected before the walk because a calc in any band may name any group, whatever the order
    // they are met in.
    QSet<QString> groups;
    for (const Group& g : layout.groups)
        groups.insert(g.name);
    QSet<QString> seen;
    // Unnamed things are not compared, so any number of them may exist. Groups, bands and elements
    // claim from one set: a group and a band called "total" clash.
    auto claim = [&](const QString& name) {
        if (name.isEmpty())
            return;
        if (seen.contains(name))
            throw LayoutError(path, name, QStringLiteral("the name is used twice"));
        seen.insert(name);
    };
    for (const Group& g : layout.groups)
        claim(g.name);
    // A std::function so that the lambda can call itself for nested elements. It does not enter
    // sub-report layouts: each is checked by its own readLayoutObject() call, so a name may recur
    // in a sub-report, and a calc there can reset only on that sub-report's groups.
    std::function<void(const std::vector<Element>&)> walk = [&](const std::vector<Element>& list) {
        for (const Element& e : list) {
            claim(e.name);
            if (e.kind == ElementKind::Calc && !e.resetGroup.isEmpty() &&
                !groups.contains(e.resetGroup))
                throw LayoutError(
                    path, e.name.isEmpty() ? elementKindName(e.kind) : e.name,
                    QStringLiteral("\"resetGroup\" names no group of the layout: \"%1\"")
                        .arg(e.resetGroup));
            walk(e.children);
        }
    };
    for (Band* band : layout.bands()) {
        claim(band->name);
        walk(band->elements);
    }
}

} // namespace

// Overrides the fallback key by key: with a bold fallback of size 10, a font giving only "size":
// 12 comes out bold at 12. Messages name the element that owns the font.
FontSpec readFont(JsonFields& fields, const QString& key, const FontSpec& fallback)
{
    if (!fields.has(key))
        return fallback;
    JsonFields f(fields.object(key), fields.path(), fields.element());
    FontSpec font = fallback;
    font.family = f.text(QStringLiteral("family"), font.family);
    font.size = f.number(QStringLiteral("size"), font.size, 1, 200);
    font.bold = f.boolean(QStringLiteral("bold"), font.bold);
    font.italic = f.boolean(QStringLiteral("italic"), font.italic);
    font.underline = f.boolean(QStringLiteral("underline"), font.underline);
    font.strikeOut = f.boolean(QStringLiteral("strikeOut"), font.strikeOut);
    f.finish(QStringLiteral("font"));
    return font;
}

Layout readLayoutObject(const QJsonObject& object, const QString& path, bool child)
{
    JsonFields f(object, path, kLayout);
    Layout layout;
    layout.source = path;
    layout.name = f.text(QStringLiteral("name"));
    if (!layout.name.isEmpty())
        f.setElement(layout.name);
    // A sub-report leaves these keys unread, so the finish() further down refuses them there
    // instead of ignoring them.
    if (!child) {
        layout.page = readPage(f);
        layout.units = f.text(QStringLiteral("units"), layout.units);
        if (layout.units != QLatin1String("mm"))
            f.fail(QStringLiteral("\"units\" must be \"mm\""));
        layout.passes = f.integer(QStringLiteral("passes"), 1, 1, 2);
        layout.cachePages = f.boolean(QStringLiteral("cachePages"), false);
        layout.printJobName = f.text(QStringLiteral("printJobName"), layout.printJobName);
        // Cast from the word's index, so the words must follow the order of Device's enumerators.
        layout.defaultDevice = static_cast<Device>(
            f.choice(QStringLiteral("defaultDevice"), {"screen", "printer", "pdfFile"}, 0));
        layout.output = readOutput(f);
    }
    layout.pipeline = f.text(QStringLiteral("pipeline"));
    layout.beforePrint = f.text(QStringLiteral("beforePrint"));
    // Needed before any band is read, as elements receive it as their default. A sub-report starts
    // again from a plain FontSpec and does not inherit the font of the report around it.
    const FontSpec font = readFont(f, QStringLiteral("font"), FontSpec{});
    const QJsonArray pipelines = f.array(QStringLiteral("pipelines"));
    for (int i = 0; i < pipelines.size(); ++i) {
        // toObject() gives an empty object for an entry of another type, so a bare string in the
        // list is reported as a pipeline without a name.
        JsonFields p(pipelines[i].toObject(), path, QStringLiteral("pipelines[%1]").arg(i));
        PipelineEvents events{p.text(QStringLiteral("name")), p.text(QStringLiteral("onFirst"))};
        if (events.name.isEmpty())
            p.fail(QStringLiteral("a pipeline needs a \"name\""));
        p.finish(QStringLiteral("pipeline"));
        layout.pipelines.push_back(events);
    }

    const QJsonObject bands = f.object(QStringLiteral("bands"));
    JsonFields b(bands, path, QStringLiteral("bands"));
    // A missing key gives no band at all, whereas an empty object gives a band with default
    // values; the rest of the code tells the two apart by the optional.
    auto band = [&](const char* key, BandKind kind, bool allowed) -> std::optional<Band> {
        const QString k = QLatin1String(key);
        if (!b.has(k))
            return std::nullopt;
        return readBand(b.object(k), kind, path, QStringLiteral("bands.") + k, font, allowed);
    };
    layout.title = band("title", BandKind::Title, true);
    // A sub-report's page header is still passed to readBand(), which refuses it with a message
    // naming the kind; finish() alone would treat it as just another unread key.
    layout.pageHeader = band("pageHeader", BandKind::PageHeader, !child);
    layout.detail = band("detail", BandKind::Detail, true);
    layout.summary = band("summary", BandKind::Summary, true);
    layout.pageFooter = band("pageFooter", BandKind::PageFooter, !child);
    b.finish(QStringLiteral("band list"));

    const QJsonArray groups = f.array(QStringLiteral("groups"));
    for (int i = 0; i < groups.size(); ++i) {
        const QString where = QStringLiteral("groups[%1]").arg(i);
        // As with pipelines, an entry that is not an object becomes an empty one and fails on the
        // missing "breakOn".
        JsonFields g(groups[i].toObject(), path, where);
        Group group;
        group.name = g.text(QStringLiteral("name"));
        if (!group.name.isEmpty())
            g.setElement(group.name);
        group.breakOn = g.text(QStringLiteral("breakOn"));
        if (group.breakOn.isEmpty())
            g.fail(QStringLiteral("a group needs a \"breakOn\" column"));
        group.reprintHeader = g.boolean(QStringLiteral("reprintHeader"), false);
        // Header and footer are read for every group without asking has(), because a Group holds
        // both bands directly, not as optionals.
        group.header = readBand(g.object(QStringLiteral("header")), BandKind::GroupHeader, path,
                                where + QStringLiteral(".header"), font, true);
        group.footer = readBand(g.object(QStringLiteral("footer")), BandKind::GroupFooter, path,
                                where + QStringLiteral(".footer"), font, true);
        g.finish(QStringLiteral("group"));
        layout.groups.push_back(std::move(group));
    }
    // The last key has been read by now; a read added below this call would come too late for its
    // key to be accepted.
    f.finish(child ? QStringLiteral("sub-report layout") : QString());
    // A layout without a detail band is accepted as long as it has no groups, and it then needs no
    // pipeline either.
    if (!layout.detail && !layout.groups.empty())
        f.fail(QStringLiteral("a layout with groups needs a detail band"));
    if (layout.detail && layout.pipeline.isEmpty())
        f.fail(QStringLiteral("a layout with a detail band needs a \"pipeline\""));
    checkNames(layout, path);
    return layout;
}

Layout readChildLayout(JsonFields& fields, const QString& path)
{
    // Equal answers mean both keys or neither, so this one comparison refuses both cases.
    if (fields.has(QStringLiteral("layout")) == fields.has(QStringLiteral("file")))
        fields.fail(QStringLiteral("a sub-report needs either \"layout\" or \"file\""));
    // An embedded layout keeps the path of the file around it, so files it names are looked up
    // from the same folder.
    if (fields.has(QStringLiteral("layout")))
        return readLayoutObject(fields.object(QStringLiteral("layout")), path, true);
    const QString file = fields.text(QStringLiteral("file"));
    // Relative to the file that names it, not to the working directory: "sub/x.json" in
    // /a/main.json is /a/sub/x.json, and files named in there are looked up from /a/sub.
    const QString full = QFileInfo(path).dir().filePath(file);
    QFile in(full);
    if (!in.open(QIODevice::ReadOnly))
        fields.fail(QStringLiteral("cannot read the sub-report file \"%1\": %2")
                        .arg(full, in.errorString()));
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(in.readAll(), &error);
    // From here on messages carry the sub-report file's path, while a file that cannot be opened
    // is reported against the element that names it.
    if (doc.isNull() || !doc.isObject())
        throw LayoutError(full, kLayout,
                          QStringLiteral("not a JSON object: %1").arg(error.errorString()));
    return readLayoutObject(doc.object(), full, true);
}

Layout LayoutReader::read(const QByteArray& json, const QString& path)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    // fromJson() returns a null document when parsing fails. Valid JSON with an array at its root
    // passes this test and is refused by the next one.
    if (doc.isNull())
        throw LayoutError(path, kLayout,
                          QStringLiteral("not valid JSON at offset %1: %2")
                              .arg(error.offset)
                              .arg(error.errorString()));
    if (!doc.isObject())
        throw LayoutError(path, kLayout, QStringLiteral("the document must be a JSON object"));
    return readLayoutObject(doc.object(), path, false);
}

Layout LayoutReader::readFile(const QString& path)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        throw LayoutError(path, kLayout,
                          QStringLiteral("cannot read the file: %1").arg(in.errorString()));
    return read(in.readAll(), path);
}

Layout LayoutReader::readFile(const QString& path, const Binding& binding)
{
    Layout layout = readFile(path);
    checkBinding(layout, binding);
    // The layout owns a copy, so its pointer stays valid after the caller's object is gone. It is
    // set only once the check has passed; a layout read without a binding has a null pointer here.
    layout.binding = std::make_shared<const Binding>(binding);
    return layout;
}

} // namespace report
