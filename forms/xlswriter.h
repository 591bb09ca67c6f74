#pragma once

#include "xlsxfile.h"

#include <QString>
#include <functional>

namespace db
{
class Query;
}

namespace forms
{

// The spreadsheet writer of the print form: the two ways a dataset becomes a workbook. Rows
// beyond what a worksheet holds continue on further sheets, each with the header row again.
// A closed dataset is opened first; the dataset's cursor ends behind the last record.
class XlsWriter
{
public:
    // Rows a worksheet holds, the header row included (the format's limit; smaller in tests).
    int rowLimit = XlsxFile::sheetRowLimit;
    // When set, each sheet of the typed workbook prints landscape and one page wide, its
    // heading row on every page, with this title and detail in the page header and the page
    // numbers in the footer (XlsxFile::printSetup).
    QString printTitle;
    QString printDetail;
    // Sheets of the caller's own that the typed workbook gets after its data (the dataset has
    // been read to its end by then).
    std::function<void(XlsxFile&)> extraSheets;

    // The typed workbook: sheet "Relatório" (further sheets "Relatório (2)", ...), row 0 the
    // field names, then a row a record: floats as numbers (a null as 0), integers as numbers
    // (a null as 0), dates and date-times as dates (a null as day 0), every other field as its
    // text. The writer is kept by its form, and each run leaves one more empty sheet behind the
    // data (named by position, "Sheet2", ...), as the form's writer always has.
    void writeTyped(db::Query& query, const QString& fileName);

    // The workbook read from the fields' texts: the first `columns` fields (0 or more than
    // there are: every field), the header row above the first record only (an empty dataset
    // gives an empty sheet), and each cell a number when its text reads as one under the
    // regional settings, else a date when it reads as one, else the text. A column is as wide
    // as its title plus 3 or its longest value plus 10, when wider than the default.
    void writeFromText(db::Query& query, const QString& fileName, int columns);

private:
    int m_emptySheets = 0;
};

} // namespace forms
