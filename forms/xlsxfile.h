#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace forms
{

// A workbook written through libxlsxwriter, row by row in constant memory (each finished row
// goes to a temporary file, so memory stays flat however many rows), into a temporary file
// beside the destination that replaces it only when complete: the destination holds its old
// file or the finished new one, never half of one. Every failure throws ExportError with a
// message for the user; the temporary file goes with the object.
class XlsxFile
{
public:
    // Rows a worksheet holds.
    static constexpr int sheetRowLimit = 1048576;

    // Checks the destination's folder and that a file can be created in it. largeSheets makes
    // room for worksheets beyond 4 GB of text (ZIP64), for very large exports.
    explicit XlsxFile(const QString& destination, bool largeSheets = false);
    ~XlsxFile();
    XlsxFile(const XlsxFile&) = delete;
    XlsxFile& operator=(const XlsxFile&) = delete;

    // A new worksheet after the last; an empty name takes the default ("Sheet1", "Sheet2", ...
    // by position).
    lxw_worksheet* addSheet(const QString& name = QString());

    lxw_format* dateFormat();     // dd/mm/yyyy
    lxw_format* dateTimeFormat(); // dd/mm/yyyy hh:mm:ss

    void writeNumber(lxw_worksheet* sheet, int row, int column, double value,
                     lxw_format* format = nullptr);
    void writeText(lxw_worksheet* sheet, int row, int column, const QString& text);
    void setColumnWidth(lxw_worksheet* sheet, int column, double width);
    // How the sheet prints: landscape, one page wide (as many pages down as it takes), the rows
    // from headingRow up to the grid's heading row repeated at the top of every page, title
    // (and the optional detail, such as the period) in the page header and "Página N de M" in
    // the footer.
    void printSetup(lxw_worksheet* sheet, const QString& title, int headingRow,
                    const QString& detail = QString());

    // The workbook itself, for what the helpers above do not cover (formulas, formats, charts,
    // outlines, properties); pass each result of libxlsxwriter to check().
    lxw_workbook* workbook() { return m_workbook; }
    // Throws ExportError for a libxlsxwriter error while writing the cell at row, column.
    void check(int error, int row, int column) const;

    // Finishes the workbook and puts it in place of the destination.
    void commit();

    // The spreadsheet's day number of a date and time (day 1 is 01/01/1900; the time is the
    // fraction); none before 1900, which spreadsheets cannot show as a date. Date and time
    // apart: a local QDateTime would consult the time zone for every cell.
    static std::optional<double> serial(const QDate& date, const QTime& time = QTime());

private:
    [[noreturn]] void fail(const QString& reason) const;

    QString m_destination;
    QString m_folder;
    QString m_temporary;
    QByteArray m_tmpdir;
    lxw_workbook* m_workbook = nullptr;
    lxw_format* m_dateFormat = nullptr;
    lxw_format* m_dateTimeFormat = nullptr;
    bool m_committed = false;
};

} // namespace forms
