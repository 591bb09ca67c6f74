#pragma once

#include <QString>

namespace report
{

class Report;

// Writes the report to a PDF file. The file is written beside the destination under a temporary
// name and renamed into place only when complete, so the destination holds either its old file
// or the finished new one. A missing or unwritable folder, a full disk, or any failure of the
// run (a query, a handler) throws; in every case the destination is left as it was.
// Folder and disk failures are WriteError with a message for the user.
void exportPdf(Report& report, const QString& fileName);

} // namespace report
