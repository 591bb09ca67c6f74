// One measurement of the typed workbook export per run, printed as key=value pairs on one line:
//   kalmo-bench-xlsx form|floor ROWS [DIR]
// form   exportar_excel2 of the print form over a query of ROWS rows (an integer, a number, a
//        date and a text a row), timed from the call until it asks whether to open the file
// floor  a bare libxlsxwriter loop writing the same cells from values computed in place
// The query is filled before the clock starts: the figures are the export's, not the
// database's. The export's memory is the peak resident size it adds on top of what the process
// held before it started (the query's rows), read from /proc.
#include "printform5.h"
#include "query.h"
#include "session.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>
#include <xlsxwriter.h>

namespace
{

const char* const kSelect =
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < :linhas) "
    "SELECT i AS codigo, i * 1.25 AS valor, date('2024-01-01', '+' || (i % 366) || ' days') AS "
    "data, "
    "'Documento ' || i AS historico FROM n";

long statusKb(const char* key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(static_cast<int>(qstrlen(key))).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Starts a fresh peak: from now on VmHWM is the peak of what follows.
void resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

void print(const char* mode, int rows, double seconds, long baseKb, long peakKb)
{
    std::printf("mode=%s rows=%d seconds=%.3f base_rss_kb=%ld peak_rss_kb=%ld added_kb=%ld\n", mode,
                rows, seconds, baseKb, peakKb, peakKb - baseKb);
    std::fflush(stdout);
}

bool floorRun(int rows, const QString& file)
{
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    const QByteArray dir = QFile::encodeName(QFileInfo(file).absolutePath());
    options.tmpdir = const_cast<char*>(dir.constData());
    lxw_workbook* book = workbook_new_opt(QFile::encodeName(file).constData(), &options);
    lxw_format* date = workbook_add_format(book);
    format_set_num_format(date, "dd/mm/yyyy");
    lxw_worksheet* sheet = workbook_add_worksheet(book, "Relatório");
    const char* header[] = {"codigo", "valor", "data", "historico"};
    for (lxw_col_t c = 0; c < 4; ++c)
        worksheet_write_string(sheet, 0, c, header[c], nullptr);
    const double firstDay = 45292; // 01/01/2024
    char text[32];
    for (int i = 1; i <= rows; ++i) {
        const auto row = static_cast<lxw_row_t>(i);
        worksheet_write_number(sheet, row, 0, i, nullptr);
        worksheet_write_number(sheet, row, 1, i * 1.25, nullptr);
        worksheet_write_number(sheet, row, 2, firstDay + i % 366, date);
        std::snprintf(text, sizeof text, "Documento %d", i);
        worksheet_write_string(sheet, row, 3, text, nullptr);
    }
    workbook_add_worksheet(book, nullptr);
    return workbook_close(book) == LXW_NO_ERROR;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: kalmo-bench-xlsx form|floor ROWS [DIR]\n");
        return 2;
    }
    const QString mode = args[1];
    const int rows = args[2].toInt();
    const QString dir = args.size() > 3 ? args[3] : QDir::tempPath();
    QElapsedTimer clock;

    if (mode == QLatin1String("floor")) {
        const long base = statusKb("VmRSS:");
        resetPeak();
        clock.start();
        if (!floorRun(rows, dir + QStringLiteral("/bench-floor.xlsx")))
            return 1;
        print("floor", rows, clock.nsecsElapsed() / 1e9, base, statusKb("VmHWM:"));
        return 0;
    }
    if (mode != QLatin1String("form")) {
        std::fprintf(stderr, "unknown mode\n");
        return 2;
    }

    auto connection = db::Session::defaultSession().connect(QStringLiteral("sqlite::memory:"), {},
                                                            {}, db::OpenMode::CreateIfMissing);
    db::Database database(QStringLiteral("Data_Base"));
    database.adoptHandle(connection->handle());
    db::Query query;
    query.setSqlText(QString::fromLatin1(kSelect));
    query.paramByName(QStringLiteral("linhas")).setInteger(rows);
    query.open();

    TF_Print_Form5 form;
    double seconds = -1;
    long peak = 0;
    // The question at the end of the export: stop the clock, read the peak, answer No.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || seconds >= 0)
            return;
        seconds = clock.nsecsElapsed() / 1e9;
        peak = statusKb("VmHWM:");
        std::fprintf(stderr, "%s\n", qPrintable(box->text()));
        box->reject();
    });
    poll.start(1);
    const long base = statusKb("VmRSS:");
    resetPeak();
    clock.start();
    form.exportar_excel2(query, dir + QStringLiteral("/bench-form.xlsx"));
    if (seconds < 0)
        return 1;
    print("form", rows, seconds, base, peak);
    return 0;
}
