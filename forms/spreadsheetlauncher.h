#pragma once

#include <QString>
#include <functional>

namespace forms
{

// How a written workbook is opened for the user: two attempts, each true when it started an
// application with the file. The print form tries the first and then the second.
struct SpreadsheetLauncher {
    std::function<bool(const QString& fileName)> AbrirExcel;
    std::function<bool(const QString& fileName)> AbrirOpenOffice;

    // The desktop's application for spreadsheets (the file handed to the desktop), then the
    // office suite's program "soffice" started with the file as its argument (no shell).
    static SpreadsheetLauncher system();
};

} // namespace forms
