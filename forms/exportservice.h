#pragma once

#include "xlswriter.h"

#include <QString>
#include <functional>

namespace db
{
class Query;
}
namespace report
{
class Report;
}

namespace forms
{

class XlsxFile;

// Writes a dataset or a report to a file, with no window: the print form's exports and the
// programs that run a report without one use it, and each decides what its user sees.
//
// Every file is written under a temporary name beside its destination and put in its place only
// when complete, so the destination holds its old file or the finished new one. Every failure,
// whatever its source, reaches the caller as one ExportError whose message names the file and
// says why; a failure of the data (the database, a handler of the report, a layout) keeps the
// original exception as the error's cause. Nothing is asked: replacing an existing file is the
// caller's decision.
class ExportService
{
public:
    // The report as a PDF file; the report's output device is left set to that file, as
    // printing to a PDF file leaves it.
    void pdf(report::Report& report, const QString& fileName);
    // The dataset as a typed workbook (XlsWriter::writeTyped).
    void typedWorkbook(db::Query& query, const QString& fileName);
    // The dataset as a workbook read from the fields' texts (XlsWriter::writeFromText).
    void textWorkbook(db::Query& query, const QString& fileName, int columns);
    // A workbook of the caller's own making: write fills the file (reading its data as it goes),
    // which is then put in place.
    void workbook(const QString& fileName, const std::function<void(XlsxFile&)>& write);
    // The dataset as comma-separated values (writeCsv).
    void csv(db::Query& query, const QString& fileName);

    // The workbooks' writer, kept from one export to the next (it keeps the empty sheets of
    // earlier runs, as the print form's writer always has).
    XlsWriter xls;
};

} // namespace forms
