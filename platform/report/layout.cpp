/*
 * Copies layouts, lists their bands in print order and turns kinds into words. Copying a Layout by
 * value duplicates its bands but leaves sub-report layouts shared through their pointers, so
 * deepCopy() goes over the copy's elements and replaces each of those pointers. It reaches the
 * elements through bands(), so a band missing from that list would keep sharing its sub-reports
 * with the source.
 */
#include "layout.h"

namespace report
{

namespace
{

// Recurses two ways: into nested elements directly, and into a sub-report's layout through its own
// deepCopy(), so sub-reports inside sub-reports are separated too.
void deepCopyElements(std::vector<Element>& elements)
{
    for (Element& e : elements) {
        if (e.subLayout)
            e.subLayout = std::make_shared<Layout>(e.subLayout->deepCopy());
        deepCopyElements(e.children);
    }
}

} // namespace

Layout Layout::deepCopy() const
{
    // bands() must be asked of the copy: its pointers lead into the object it is called on, and
    // here the elements behind them are changed. The binding stays shared, reached through a
    // pointer to const.
    Layout copy = *this;
    for (Band* band : copy.bands())
        deepCopyElements(band->elements);
    return copy;
}

namespace
{

// Print order, for a layout and for a read-only one alike.
template <typename L, typename B> std::vector<B*> bandsInPrintOrder(L& layout)
{
    // The pointers lead into the layout itself, so they hold only while it lives and its groups
    // and optional bands are not replaced.
    std::vector<B*> list;
    if (layout.title)
        list.push_back(&*layout.title);
    if (layout.pageHeader)
        list.push_back(&*layout.pageHeader);
    for (auto& g : layout.groups)
        list.push_back(&g.header);
    if (layout.detail)
        list.push_back(&*layout.detail);
    // Groups are stored outermost first, so footers run backwards: groups A, B give header A,
    // header B, detail, footer B, footer A.
    for (auto it = layout.groups.rbegin(); it != layout.groups.rend(); ++it)
        list.push_back(&it->footer);
    if (layout.summary)
        list.push_back(&*layout.summary);
    if (layout.pageFooter)
        list.push_back(&*layout.pageFooter);
    return list;
}

} // namespace

std::vector<Band*> Layout::bands()
{
    return bandsInPrintOrder<Layout, Band>(*this);
}

std::vector<const Band*> Layout::bands() const
{
    return bandsInPrintOrder<const Layout, const Band>(*this);
}

QString elementKindName(ElementKind kind)
{
    switch (kind) {
    case ElementKind::Label:
        return QStringLiteral("label");
    case ElementKind::Field:
        return QStringLiteral("field");
    case ElementKind::Memo:
        return QStringLiteral("memo");
    case ElementKind::Calc:
        return QStringLiteral("calc");
    case ElementKind::Variable:
        return QStringLiteral("variable");
    case ElementKind::SystemVariable:
        return QStringLiteral("systemVariable");
    case ElementKind::Line:
        return QStringLiteral("line");
    case ElementKind::Shape:
        return QStringLiteral("shape");
    case ElementKind::Region:
        return QStringLiteral("region");
    case ElementKind::SubReport:
        return QStringLiteral("subReport");
    case ElementKind::CheckBox:
        return QStringLiteral("checkBox");
    case ElementKind::Chart:
        return QStringLiteral("chart");
    }
    // Reached only by a value outside the enumerators.
    return {};
}

QString bandKindName(BandKind kind)
{
    switch (kind) {
    case BandKind::Title:
        return QStringLiteral("title");
    case BandKind::PageHeader:
        return QStringLiteral("pageHeader");
    case BandKind::GroupHeader:
        return QStringLiteral("groupHeader");
    case BandKind::Detail:
        return QStringLiteral("detail");
    case BandKind::GroupFooter:
        return QStringLiteral("groupFooter");
    case BandKind::Summary:
        return QStringLiteral("summary");
    case BandKind::PageFooter:
        return QStringLiteral("pageFooter");
    }
    return {};
}

} // namespace report
