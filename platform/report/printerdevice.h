#pragma once

class QPrinter;

namespace report
{

class PageStore;
class Report;

// Printer output, through the same page painter as the screen and PDF. Both honour the printer's
// page range (QPrinter::fromPage/toPage, 1-based; 0 means every page).

// True when the printer names neither a printer of the system (none is installed) nor a file to
// print into: printing on it fails with the message "Nenhuma impressora instalada.".
bool noPrinter(const QPrinter& printer);

// Produces the report for the printer (both passes when the layout prints the page count) and
// prints the pages in range. The report's device becomes the printer.
void printReport(Report& report, QPrinter& printer);

// Prints pages already produced, as they stand (the viewer's pages).
void printPages(const PageStore& pages, QPrinter& printer);

} // namespace report
