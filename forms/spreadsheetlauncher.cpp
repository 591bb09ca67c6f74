#include "spreadsheetlauncher.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace forms
{

SpreadsheetLauncher SpreadsheetLauncher::system()
{
    SpreadsheetLauncher launcher;
    launcher.AbrirExcel = [](const QString& fileName) {
        return QDesktopServices::openUrl(
            QUrl::fromLocalFile(QFileInfo(fileName).absoluteFilePath()));
    };
    // An absolute path never reads as one of the program's options.
    launcher.AbrirOpenOffice = [](const QString& fileName) {
        return QProcess::startDetached(QStringLiteral("soffice"),
                                       {QFileInfo(fileName).absoluteFilePath()});
    };
    return launcher;
}

} // namespace forms
