/*
 * Builds an .xlsx workbook in a temporary file and renames it over the destination once it is
 * complete. Construction claims the temporary name and opens the workbook; sheets, print settings
 * and cells follow, and commit() closes, copies permissions and renames. Library results pass
 * through check(), which turns an error code into a message naming the cell, and fail() throws it.
 * Rows must be written from top to bottom, since constant memory mode cannot go back to a finished
 * row. Without a successful commit() the destructor removes the temporary file.
 */
#include "xlsxfile.h"

#include "exporterror.h"
#include "outputfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <system_error>
#include <unistd.h>
#include <xlsxwriter.h>

namespace forms
{

namespace
{

using report::diskFull;

// The spreadsheet library reports some failures on stderr besides returning them; its raw lines
// are kept off the user's screen while it runs (the returned error gives the message).
class QuietStderr
{
public:
    QuietStderr()
    {
        // Text already buffered is flushed first, so that it still reaches the real stderr.
        std::fflush(stderr);
        m_saved = ::dup(STDERR_FILENO);
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        // Redirects only when the old descriptor was saved, since otherwise stderr could not be
        // restored.
        if (m_saved >= 0 && null >= 0)
            ::dup2(null, STDERR_FILENO);
        if (null >= 0)
            ::close(null);
    }
    ~QuietStderr()
    {
        // Pushes out what the library left in the buffer while stderr still points to /dev/null;
        // after the restore it would appear on the screen.
        std::fflush(stderr);
        if (m_saved >= 0) {
            ::dup2(m_saved, STDERR_FILENO);
            ::close(m_saved);
        }
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int m_saved = -1;
};

QString columnName(int column)
{
    // Letters count from 1 with no zero digit, hence the c - 1. Column 27 starts as c = 28, gives
    // B, then c = 1 gives A: "AB".
    QString name;
    for (int c = column + 1; c > 0; c = (c - 1) / 26)
        name.prepend(QChar(u'A' + (c - 1) % 26));
    return name;
}

} // namespace

XlsxFile::XlsxFile(const QString& destination, bool largeSheets) : m_destination(destination)
{
    // This text is thrown as it stands, while fail() passes its reason through writeFailure()
    // together with the destination.
    if (const QString problem = report::destinationProblem(destination); !problem.isEmpty())
        throw ExportError(problem);
    m_folder = QFileInfo(destination).absolutePath();
    const QString shownFolder = QDir::toNativeSeparators(m_folder);

    m_temporary = report::temporaryNameFor(destination);
    // Registered before the file is created, so it never exists unregistered.
    report::registerTemporaryFile(m_temporary);
    QFile probe(m_temporary);
    // NewOnly refuses a name that already exists, so no other file is overwritten.
    if (!probe.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        if (diskFull(errno, m_folder))
            fail(report::diskFullReason(m_folder));
        fail(QStringLiteral("não é possível criar arquivos na pasta \"%1\" (%2).")
                 .arg(shownFolder, probe.errorString()));
    }
    probe.close();

    // Kept in a member because options.tmpdir only points into these bytes. The library's own
    // temporary files thus go to the destination's folder.
    m_tmpdir = QFile::encodeName(m_folder);
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = m_tmpdir.data();
    options.use_zip64 = largeSheets ? LXW_TRUE : LXW_FALSE;
    {
        const report::TerminatingSignalsDeferred deferred; // its own temporary files
        m_workbook = workbook_new_opt(QFile::encodeName(m_temporary).constData(), &options);
    }
    if (!m_workbook) {
        // A constructor that throws gets no destructor call, so the probe file is removed here.
        QFile::remove(m_temporary);
        fail(QStringLiteral("memória insuficiente."));
    }
}

XlsxFile::~XlsxFile()
{
    // Still set only when commit() has not closed the workbook; this frees it without writing the
    // file.
    if (m_workbook)
        lxw_workbook_free(m_workbook);
    if (!m_committed && !m_temporary.isEmpty())
        QFile::remove(m_temporary);
    if (!m_temporary.isEmpty())
        report::unregisterTemporaryFile(m_temporary);
}

void XlsxFile::fail(const QString& reason) const
{
    throw ExportError(report::writeFailure(m_destination, reason));
}

lxw_worksheet* XlsxFile::addSheet(const QString& name)
{
    const QByteArray utf8 = name.toUtf8();
    lxw_worksheet* sheet;
    {
        const report::TerminatingSignalsDeferred deferred; // a sheet's temporary file
        sheet = workbook_add_worksheet(m_workbook, name.isEmpty() ? nullptr : utf8.constData());
    }
    if (!sheet) {
        if (diskFull(errno, m_folder))
            fail(report::diskFullReason(m_folder));
        fail(QStringLiteral("não foi possível criar a planilha \"%1\".").arg(name));
    }
    return sheet;
}

lxw_format* XlsxFile::dateFormat()
{
    // Created on first use and then shared by every date cell. The workbook owns it, so the
    // pointer ends with commit().
    if (!m_dateFormat) {
        m_dateFormat = workbook_add_format(m_workbook);
        format_set_num_format(m_dateFormat, "dd/mm/yyyy");
    }
    return m_dateFormat;
}

lxw_format* XlsxFile::dateTimeFormat()
{
    if (!m_dateTimeFormat) {
        m_dateTimeFormat = workbook_add_format(m_workbook);
        format_set_num_format(m_dateTimeFormat, "dd/mm/yyyy hh:mm:ss");
    }
    return m_dateTimeFormat;
}

namespace
{

// Text for a page header or footer: '&' starts a code there, so a literal one is doubled; cut to
// what the format allows for the whole header.
QByteArray headerText(const QString& text, qsizetype room)
{
    QString escaped = text;
    escaped.replace(QLatin1Char('&'), QStringLiteral("&&"));
    QByteArray utf8 = escaped.toUtf8();
    // Room is counted in UTF-8 bytes but characters are dropped before encoding, so a two-byte
    // letter such as "ã" goes whole.
    while (utf8.size() > room && !escaped.isEmpty()) {
        escaped.chop(1);
        utf8 = escaped.toUtf8();
    }
    return utf8;
}

} // namespace

void XlsxFile::printSetup(lxw_worksheet* sheet, const QString& title, int headingRow,
                          const QString& detail)
{
    worksheet_set_landscape(sheet);
    worksheet_set_paper(sheet, 9); // A4
    worksheet_fit_to_pages(sheet, 1, 0);
    // First and last row are the same, so exactly one row, counted from 0, is repeated.
    check(worksheet_repeat_rows(sheet, static_cast<lxw_row_t>(headingRow),
                                static_cast<lxw_row_t>(headingRow)),
          headingRow, 0);
    // The format holds up to 255 characters a header, codes included.
    QByteArray header = "&L&\"-,Bold\"" + headerText(title, 120);
    // At most 11 bytes of codes and 120 of title, then 2 and 100 here: 233, within the limit.
    if (!detail.isEmpty())
        header += "&R" + headerText(detail, 100);
    // Page settings belong to no cell, so a failure here is reported as A1.
    check(worksheet_set_header(sheet, header.constData()), 0, 0);
    check(worksheet_set_footer(sheet, "&RP\xc3\xa1gina &P de &N"), 0, 0);
}

void XlsxFile::check(int error, int row, int column) const
{
    if (error == LXW_NO_ERROR)
        return;
    // Indexes count from 0, the shown name from 1: row 4, column 27 is "AB5".
    const QString cell = columnName(column) + QString::number(row + 1);
    if (error == LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED)
        fail(QStringLiteral("o texto da célula %1 tem mais de 32.767 caracteres, o máximo que "
                            "uma célula da planilha guarda.")
                 .arg(cell));
    if (diskFull(errno, m_folder))
        fail(report::diskFullReason(m_folder));
    fail(QStringLiteral("erro ao gravar a célula %1 (%2).")
             .arg(cell, QString::fromUtf8(lxw_strerror(static_cast<lxw_error>(error)))));
}

void XlsxFile::writeNumber(lxw_worksheet* sheet, int row, int column, double value,
                           lxw_format* format)
{
    check(worksheet_write_number(sheet, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(column),
                                 value, format),
          row, column);
}

void XlsxFile::writeText(lxw_worksheet* sheet, int row, int column, const QString& text)
{
    if (text.isEmpty())
        return; // an empty text is an empty cell
    const QByteArray utf8 = text.toUtf8();
    check(worksheet_write_string(sheet, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(column),
                                 utf8.constData(), nullptr),
          row, column);
}

void XlsxFile::setColumnWidth(lxw_worksheet* sheet, int column, double width)
{
    const auto c = static_cast<lxw_col_t>(column);
    check(worksheet_set_column(sheet, c, c, width, nullptr), 0, column);
}

void XlsxFile::commit()
{
    // Cleared so that an errno left by an earlier call is not taken for a full disk.
    errno = 0;
    lxw_error error;
    int systemError;
    {
        const QuietStderr quiet;
        const report::TerminatingSignalsDeferred deferred; // the parts' temporary files
        error = workbook_close(m_workbook);
        // Saved before the two guards are destroyed, as their own system calls may change errno.
        systemError = errno;
    }
    m_workbook = nullptr; // closing frees it, also on failure
    if (error != LXW_NO_ERROR) {
        if (diskFull(systemError, m_folder))
            fail(report::diskFullReason(m_folder));
        fail(QString::fromUtf8(lxw_strerror(error)));
    }
    // The new file keeps the permissions of the one it replaces.
    if (QFile::exists(m_destination))
        QFile::setPermissions(m_temporary, QFile::permissions(m_destination));
    // The error_code form does not throw, so a failed rename also reaches the caller as
    // ExportError.
    std::error_code renameError;
    std::filesystem::rename(QFile::encodeName(m_temporary).toStdString(),
                            QFile::encodeName(m_destination).toStdString(), renameError);
    if (renameError)
        fail(QString::fromStdString(renameError.message()));
    // Set only after the rename; on any earlier failure the destructor still deletes the temporary
    // file.
    m_committed = true;
}

std::optional<double> XlsxFile::serial(const QDate& date, const QTime& time)
{
    static const qint64 dayZero = QDate(1899, 12, 30).toJulianDay();
    static const qint64 firstOfMarch1900 = QDate(1900, 3, 1).toJulianDay();
    static const qint64 firstOf1900 = QDate(1900, 1, 1).toJulianDay();
    if (!date.isValid() || date.toJulianDay() < firstOf1900)
        return std::nullopt;
    // 01/03/1900 gives 61. 28/02/1900 gives 60, lowered to 59 below, and 01/01/1900 gives 2,
    // lowered to 1; 60 is never returned for a whole day.
    qint64 days = date.toJulianDay() - dayZero;
    // Spreadsheets count a 29 February 1900 that never was: before March the count is one less.
    if (date.toJulianDay() < firstOfMarch1900)
        --days;
    // An invalid time, the default argument, counts as midnight; 18:00 is 64800000 / 86400000 =
    // 0.75.
    const double fraction = time.isValid() ? time.msecsSinceStartOfDay() / 86400000.0 : 0.0;
    return static_cast<double>(days) + fraction;
}

} // namespace forms
