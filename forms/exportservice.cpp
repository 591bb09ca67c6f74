#include "exportservice.h"

#include "csvfile.h"
#include "error.h"
#include "exporterror.h"
#include "outputfile.h"
#include "pdfexport.h"
#include "report.h"
#include "reporterror.h"
#include "xlsxfile.h"

#include <functional>

namespace forms
{

namespace
{

// The reason a failure of the data gives, for the message that names the file.
QString reasonOf(const std::exception& e)
{
    if (const auto* database = dynamic_cast<const db::DatabaseError*>(&e)) {
        const QString plain = database->userMessage();
        return plain.isEmpty() ? database->message() : plain;
    }
    if (const auto* engine = dynamic_cast<const report::ReportError*>(&e))
        return engine->message();
    if (const auto* layout = dynamic_cast<const report::LayoutError*>(&e))
        return layout->text();
    return QString::fromUtf8(e.what());
}

// Runs one export and gives every failure as an ExportError: the file's own (already worded for
// the user) without a cause, the data's with the original exception as its cause.
void guarded(const QString& fileName, const std::function<void()>& write)
{
    try {
        write();
    } catch (const ExportError&) {
        throw;
    } catch (const report::WriteError& e) {
        throw ExportError(e.message());
    } catch (const std::exception& e) {
        throw ExportError(report::writeFailure(fileName, reasonOf(e)), std::current_exception());
    }
}

} // namespace

void ExportService::pdf(report::Report& report, const QString& fileName)
{
    guarded(fileName, [&] {
        report.setDevice(report::Device::PdfFile);
        report.setOutputFileName(fileName);
        report::exportPdf(report, fileName);
    });
}

void ExportService::typedWorkbook(db::Query& query, const QString& fileName)
{
    guarded(fileName, [&] { xls.writeTyped(query, fileName); });
}

void ExportService::textWorkbook(db::Query& query, const QString& fileName, int columns)
{
    guarded(fileName, [&] { xls.writeFromText(query, fileName, columns); });
}

void ExportService::workbook(const QString& fileName, const std::function<void(XlsxFile&)>& write)
{
    guarded(fileName, [&] {
        XlsxFile file(fileName);
        write(file);
        file.commit();
    });
}

void ExportService::csv(db::Query& query, const QString& fileName)
{
    guarded(fileName, [&] { writeCsv(query, fileName); });
}

} // namespace forms
