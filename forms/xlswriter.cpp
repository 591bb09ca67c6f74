/*
 * Writes the rows of a query to a workbook in two ways: writeTyped() chooses each cell's kind by
 * the field's type, writeFromText() by what the displayed text can be read as. Both open the query
 * if needed, walk it once, let a SheetSeries spread the records over sheets, and gather column
 * widths on the way. Widths are set after the walk and commit() comes last. The count of blank
 * sheets carries over between writeTyped() calls on one writer.
 */
#include "xlswriter.h"

#include "fieldtext.h"
#include "query.h"
#include "sheetseries.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace forms
{

namespace
{

// Integers beyond this do not survive as a spreadsheet number; they are written as text.
constexpr double exactIntegerLimit = 9007199254740992.0; // 2^53
// The default width of a spreadsheet column, in characters.
constexpr double defaultColumnWidth = 8.43;

// Above this many cells a worksheet may outgrow 4 GB of text and needs ZIP64. A query still
// streaming its rows has an unknown count: it may be that large.
bool isLarge(const db::Query& query, int columns)
{
    // The product is taken in double, so it cannot overflow an int: 500,000 rows of 50 columns
    // make 25 million cells, which is large.
    return !query.fetchComplete() || static_cast<double>(query.recordCount()) * columns > 20e6;
}

// A query the writer opens itself is walked once: its rows stream, forward only.
void ensureOpen(db::Query& query)
{
    // A query that is already open keeps the fetch mode it was opened with.
    if (!query.isActive())
        query.open(db::Query::FetchMode::ForwardOnly);
}

// The date and time of a date or date-time field's value; an invalid date when it holds none.
DateAndTime dateAndTimeOf(const QVariant& value, db::FieldType type)
{
    if (type == db::FieldType::Date)
        return {db::variantToDate(value), QTime()};
    const QDateTime dateTime = db::variantToDateTime(value);
    return {dateTime.date(), dateTime.time()};
}

// What a cell needs to know of its column, worked out once before the rows. The format is null for
// columns that are neither Date nor DateTime.
struct TypedColumn {
    db::FieldType type;
    lxw_format* format; // dates
};

void writeTypedCell(XlsxFile& file, SheetSeries::Cell at, int column, const TypedColumn& kind,
                    const QVariant& value)
{
    // A case returns once it has written a native cell; a break means the value has no such form
    // and falls through to the text at the end.
    switch (kind.type) {
    case db::FieldType::Float: {
        const double number = db::variantToFloat(value);
        // NaN and infinity cannot be stored as a number cell.
        if (std::isfinite(number)) {
            file.writeNumber(at.sheet, at.row, column, number);
            return;
        }
        break;
    }
    case db::FieldType::Integer: {
        const qint64 number = db::variantToInteger(value);
        if (std::fabs(static_cast<double>(number)) <= exactIntegerLimit) {
            file.writeNumber(at.sheet, at.row, column, static_cast<double>(number));
            return;
        }
        break;
    }
    case db::FieldType::Date:
    case db::FieldType::DateTime: {
        // A null date is settled before the conversion: the cell gets 0 in the column's date
        // format, not a text.
        if (value.isNull()) {
            file.writeNumber(at.sheet, at.row, column, 0, kind.format);
            return;
        }
        const DateAndTime moment = dateAndTimeOf(value, kind.type);
        if (const auto serial = XlsxFile::serial(moment.date, moment.time)) {
            file.writeNumber(at.sheet, at.row, column, *serial, kind.format);
            return;
        }
        break; // not a date the spreadsheet can show: its text
    }
    default:
        break;
    }
    file.writeText(at.sheet, at.row, column, fieldText(value, kind.type));
}

} // namespace

void XlsWriter::writeTyped(db::Query& query, const QString& fileName)
{
    // Each call adds one blank sheet more than the call before it. The count rises before anything
    // is written, so a call that fails counts too.
    ++m_emptySheets;
    // Must come first, since the field count and the columns are read from the open query.
    ensureOpen(query);
    const int fields = query.fieldCount();
    XlsxFile file(fileName, isLarge(query, fields));

    std::vector<TypedColumn> kinds;
    for (const db::Column& column : query.columns()) {
        lxw_format* format = column.type == db::FieldType::Date       ? file.dateFormat()
                             : column.type == db::FieldType::DateTime ? file.dateTimeFormat()
                                                                      : nullptr;
        kinds.push_back({column.type, format});
    }
    SheetSeries series(
        file, rowLimit,
        [](int index) {
            // Index 0 gives "Relatório" and index 1 gives "Relatório (2)".
            return index == 0 ? QStringLiteral("Relatório")
                              : QStringLiteral("Relatório (%1)").arg(index + 1);
        },
        [&](lxw_worksheet* sheet) {
            for (int c = 0; c < fields; ++c)
                file.writeText(sheet, 0, c, query.columns()[static_cast<size_t>(c)].name);
            // Done inside the header callback so that each further sheet gets the same print setup
            // as the first.
            if (!printTitle.isEmpty())
                file.printSetup(sheet, printTitle, 0, printDetail);
        });
    // Written before the walk, so a query without records still gives a sheet with the column
    // names.
    series.header();
    // Each column as wide as its widest text, so that a spreadsheet shows dates instead of "###"
    // and numbers whole instead of rounded to the column.
    std::vector<double> widths;
    for (const db::Column& column : query.columns())
        widths.push_back(std::max(defaultColumnWidth, static_cast<double>(column.name.size())));
    for (query.first(); !query.eof(); query.next()) {
        const SheetSeries::Cell at = series.nextRow();
        for (int c = 0; c < fields; ++c) {
            const TypedColumn& kind = kinds[static_cast<size_t>(c)];
            const QVariant value = query.field(c).value();
            writeTypedCell(file, at, c, kind, value);
            double& width = widths[static_cast<size_t>(c)];
            // Measured on the displayed text, even for cells stored as numbers or dates; null
            // values do not widen the column.
            if (!value.isNull())
                width = std::max(width, static_cast<double>(fieldText(value, kind.type).size()));
        }
    }
    // The widest text is known only after the last record, so all sheets get the same widths here.
    // A widest text of 20 gives 22, one of 75 is held at 60.
    for (lxw_worksheet* sheet : series.sheets())
        for (int c = 0; c < fields; ++c)
            file.setColumnWidth(sheet, c, std::min(widths[static_cast<size_t>(c)] + 2, 60.0));
    // The caller's sheets come after the data and before the blank ones, while the file is still
    // open for writing.
    if (extraSheets)
        extraSheets(file);
    for (int i = 0; i < m_emptySheets; ++i)
        file.addSheet();
    file.commit();
}

void XlsWriter::writeFromText(db::Query& query, const QString& fileName, int columns)
{
    ensureOpen(query);
    // Zero or less means all fields, and a larger number is cut to what exists: 12 asked of 8
    // fields gives 8.
    const int count = columns <= 0 ? query.fieldCount() : std::min(columns, query.fieldCount());
    XlsxFile file(fileName, isLarge(query, count));
    const auto name = [&](int c) { return query.columns()[static_cast<size_t>(c)].name; };
    const auto type = [&](int c) { return query.columns()[static_cast<size_t>(c)].type; };

    std::vector<double> widths(static_cast<size_t>(count), defaultColumnWidth);
    SheetSeries series(
        file, rowLimit, [](int) { return QString(); },
        [&](lxw_worksheet* sheet) {
            for (int c = 0; c < count; ++c)
                file.writeText(sheet, 0, c, name(c));
        });
    for (query.first(); !query.eof(); query.next()) {
        // The header waits for the first record, so an empty query leaves a sheet without column
        // names, unlike in writeTyped().
        if (query.recNo() == 0) {
            for (int c = 0; c < count; ++c) {
                double& width = widths[static_cast<size_t>(c)];
                if (width < name(c).size())
                    width = static_cast<double>(name(c).size()) + 3;
            }
            series.header();
        }
        const SheetSeries::Cell at = series.nextRow();
        for (int c = 0; c < count; ++c) {
            const QVariant value = query.field(c).value();
            const QString text = fieldText(value, type(c));
            double& width = widths[static_cast<size_t>(c)];
            // The extra 10 is part of the stored width: a text of 20 sets 30, and a later one of
            // 25 changes nothing.
            if (!value.isNull() && width < text.size())
                width = static_cast<double>(text.size()) + 10;

            // The order decides the cell: number first, then date, then plain text. The field's
            // type is not asked here, so a text field holding digits can become a number cell.
            const auto number = textToFloat(text);
            // Only Integer fields are held to the limit; one beyond it is not written as a number
            // and goes on to the date and text branches.
            const bool exact =
                type(c) != db::FieldType::Integer ||
                std::fabs(static_cast<double>(db::variantToInteger(value))) <= exactIntegerLimit;
            if (number && exact) {
                file.writeNumber(at.sheet, at.row, c, *number);
            } else if (const auto dateTime = textToDateTime(text);
                       dateTime && XlsxFile::serial(dateTime->date, dateTime->time)) {
                // A text without a time part gets the date-only format.
                lxw_format* format =
                    dateTime->time.isValid() ? file.dateTimeFormat() : file.dateFormat();
                file.writeNumber(at.sheet, at.row, c,
                                 *XlsxFile::serial(dateTime->date, dateTime->time), format);
            } else {
                file.writeText(at.sheet, at.row, c, text);
            }
        }
    }
    for (lxw_worksheet* sheet : series.sheets())
        for (int c = 0; c < count; ++c)
            file.setColumnWidth(sheet, c, widths[static_cast<size_t>(c)]);
    file.commit();
}

} // namespace forms
