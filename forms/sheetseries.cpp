/*
 * Gives each record its sheet and row, and opens the next worksheet when the current one is full.
 * A header has to be written before the first nextRow(), because it takes row 0.
 */
#include "sheetseries.h"

#include "xlsxfile.h"

#include <algorithm>

namespace forms
{

SheetSeries::SheetSeries(XlsxFile& file, int rowLimit, std::function<QString(int)> sheetName,
                         std::function<void(lxw_worksheet*)> writeHeader)
    : m_file(file), m_rowLimit(std::max(rowLimit, 2)), m_sheetName(std::move(sheetName)),
      m_writeHeader(std::move(writeHeader))
{
    m_sheets.push_back(m_file.addSheet(m_sheetName(0)));
}

void SheetSeries::header()
{
    m_writeHeader(m_sheets.back());
    m_hasHeader = true;
    m_nextRow = std::max(m_nextRow, 1);
}

SheetSeries::Cell SheetSeries::nextRow()
{
    // With a limit of 3 and a header, records get rows 1 and 2, then row 1 of a new sheet.
    if (m_nextRow >= m_rowLimit) {
        m_sheets.push_back(m_file.addSheet(m_sheetName(static_cast<int>(m_sheets.size()))));
        m_nextRow = 0;
        if (m_hasHeader)
            header();
    }
    return {m_sheets.back(), m_nextRow++};
}

} // namespace forms
