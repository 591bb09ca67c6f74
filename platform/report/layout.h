#pragma once

#include "band.h"
#include "binding.h"

#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace report
{

enum class Orientation { Portrait, Landscape };
enum class Device { Screen, Printer, PdfFile };

// What the user may do with the output when it is printed (the print form reads both).
struct OutputSettings {
    // Printing asks the user for the printer (and the pages) with the standard print dialog
    // first; without it the report goes to the default printer.
    bool showPrintDialog = true;
    // The print dialog offers printing to a file.
    bool allowPrintToFile = false;
};

struct PageSetup {
    QString paperName = QStringLiteral("A4");
    double width = 210; // millimetres, after the orientation is applied
    double height = 297;
    Orientation orientation = Orientation::Portrait;
    double marginLeft = 6.35;
    double marginTop = 6.35;
    double marginRight = 6.35;
    double marginBottom = 6.35;
    double printableWidth() const { return width - marginLeft - marginRight; }
};

// Events of a pipeline the layout reads.
struct PipelineEvents {
    QString name;
    QString onFirst; // handler raised when the pipeline goes to its first row
};

// A report layout: page set-up, run options, and the bands in print order. A sub-report's layout
// is the same structure; its page set-up, page header and page footer are not used.
struct Layout {
    QString name;
    QString source; // the file it was read from, for messages
    PageSetup page;
    QString units = QStringLiteral("mm");
    int passes = 1; // 2: the page count is known before the first page is produced
    bool cachePages = false;
    QString printJobName = QStringLiteral("Report");
    Device defaultDevice = Device::Screen;
    OutputSettings output;

    QString pipeline; // the pipeline the detail band walks
    std::vector<PipelineEvents> pipelines;
    QString beforePrint; // handler raised once at the start of every generation
    // The names the code running the layout reaches, when it was read against them
    // (LayoutReader::readFile with a binding); a report refuses any other.
    std::shared_ptr<const Binding> binding;

    std::optional<Band> title;
    std::optional<Band> pageHeader;
    std::optional<Band> detail;
    std::optional<Band> summary;
    std::optional<Band> pageFooter;
    std::vector<Group> groups; // outermost first

    // A copy that shares nothing with this one (sub-report layouts included), so a report can
    // change its elements while the layout it was made from stays as read.
    Layout deepCopy() const;

    // Every band in print order (title, page header, group headers, detail, group footers
    // innermost first, summary, page footer); for walking the layout.
    std::vector<Band*> bands();
    std::vector<const Band*> bands() const;
};

} // namespace report
