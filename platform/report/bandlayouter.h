#pragma once

#include "band.h"
#include "page.h"

#include <functional>

namespace report
{

class RunContext;

// A laid-out item of a kind and style in a box (for a line, from (x, y) to (w, h)).
BoxItem makeItem(ItemKind kind, quint16 style, int x, int y, int w, int h, quint8 flags = 0);

// Lays one band out into display items, as the band stands now (its elements' texts, values,
// visibility and the pipelines' current rows). Memos are wrapped into one item per line, which
// is what lets a tall band be split between pages; regions and sub-reports grow with their
// content and make a stretching band grow by as much.
class BandLayouter
{
public:
    // Runs a sub-report element and returns its bands stacked, width units wide.
    using SubReportRunner = std::function<BandBox(Element& element, int width)>;

    BandLayouter(RunContext& run, SubReportRunner subReports);

    BandBox layout(Band& band, int width);

private:
    // Lays a container's elements out into box; returns how much the container grows. Rules and
    // shapes that follow the container are stretched to its final bottom.
    int layoutElements(std::vector<Element>& elements, BandBox& box, int width, int offsetX,
                       int offsetY, int designHeight, bool stretches);
    int layoutText(Element& e, BandBox& box, int x, int y, int width);
    int layoutRegion(Element& e, BandBox& box, int x, int y);
    // Draws a chart into box (chartlayout.cpp).
    void layoutChart(Element& e, BandBox& box, int x, int y);
    QString textOf(Element& e);
    // The tag of a text printed from a pipeline's column, when its report tags that pipeline.
    std::shared_ptr<const ItemTag> tagOf(const Element& e);
    void addTextLine(BandBox& box, quint16 style, const QString& text, int x, int y, int w,
                     HAlign align, bool cut);
    // The style in the largest smaller size of style's font in which text fits width; advance
    // becomes the text's width in it.
    quint16 shrunkToFit(quint16 style, const QString& text, int width, double& advance);
    QStringList wrap(const QString& text, quint16 style, int width) const;

    RunContext& m_run;
    SubReportRunner m_subReports;
};

} // namespace report
