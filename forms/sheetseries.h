#pragma once

#include <QString>
#include <functional>
#include <vector>

struct lxw_worksheet;

namespace forms
{

class XlsxFile;

// The rows of one export over as many worksheets as they need: when a sheet is full the next
// one starts, with the header row again when the first sheet got one, so every sheet reads on
// its own. Sheets are named by their position, counted from 0.
class SheetSeries
{
public:
    struct Cell {
        lxw_worksheet* sheet;
        int row;
    };

    SheetSeries(XlsxFile& file, int rowLimit, std::function<QString(int)> sheetName,
                std::function<void(lxw_worksheet*)> writeHeader);

    // Writes the header row at the top of the current sheet.
    void header();
    // Where the next record goes.
    Cell nextRow();

    const std::vector<lxw_worksheet*>& sheets() const { return m_sheets; }

private:
    XlsxFile& m_file;
    int m_rowLimit;
    std::function<QString(int)> m_sheetName;
    std::function<void(lxw_worksheet*)> m_writeHeader;
    std::vector<lxw_worksheet*> m_sheets;
    int m_nextRow = 0;
    bool m_hasHeader = false;
};

} // namespace forms
