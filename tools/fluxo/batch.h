#pragma once

#include "options.h"

#include <QString>

// One run of the cash-flow report without windows: the library's objects, a session of their
// own on the database, the report form driven through its controls, and the output file.
namespace fluxo
{

enum ExitCode { Ok = 0, Failed = 1, Usage = 2 };

// A failure of the run with the message for standard error and the exit status.
struct RunError {
    ExitCode code;
    QString message;
};

// Runs the report as the options say; needs a QApplication. A failure throws RunError with the
// password of the URL blanked out of its message; no output of this run is then left behind.
// Returns the report's shortfall alert, the line the program prints on standard output.
QString runReport(const Options& options);

} // namespace fluxo
