// kalmo-bench-search: one measurement per run (so the peak memory is its own), on a demo
// database of kalmo-demodb. Prints "mode=... seconds=... rows=... peak_kb=...".
//
//   floor URL          the look-up's statement through the data-access layer, first rows read
//   dialog URL         TF_PesquisaGlobal5::Open over the same statement until it shows its rows
//   search-floor URL W the statement with the filter written into it, first rows read
//   search URL W       a search for W in the open dialog until it shows its rows
//
// The rows read are the first batch the dialog's grid reads; the floor streams its statement
// forward only and reads as many.

#include "database.h"
#include "fetchingquerymodel.h"
#include "hostdb.h"
#include "pesquisaglobal5.h"
#include "query.h"
#include "session.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTimer>
#include <cstdio>

namespace
{

const QString titulos = QStringLiteral(
    "SELECT t.sequencial_titulo_receber AS \"ROWID\", t.numero_titulo AS \"NUMERO\", "
    "c.razao_social AS \"CLIENTE\", t.data_vencimento AS \"VENCIMENTO\", t.valor AS \"VALOR\" "
    "FROM kalmo_fin.titulo_receber t "
    "LEFT JOIN kalmo_fin.cliente c ON c.codigo_cliente = t.codigo_cliente");

long peakKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

int readFirstRows(db::Query& q)
{
    int rows = 0;
    for (q.first(); !q.eof() && rows < forms::FetchingQueryModel::batchSize; q.next()) {
        for (int c = 0; c < q.fieldCount(); ++c)
            q.field(c).value();
        ++rows;
    }
    return rows;
}

void printResult(const char* mode, double seconds, int rows)
{
    std::printf("mode=%s seconds=%.4f rows=%d peak_kb=%ld\n", mode, seconds, rows, peakKb());
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() < 3) {
        std::fprintf(stderr,
                     "usage: kalmo-bench-search floor|dialog|search-floor|search URL [WORD]\n");
        return 2;
    }
    const QString mode = args.at(1);
    const QString word = args.value(3);
    hostdb::install();
    std::unique_ptr<db::Connection> connection =
        db::Session::defaultSession().connect(args.at(2), {}, {});
    db::Database database(QStringLiteral("Data_Base"));
    database.adoptHandle(connection->handle());

    QElapsedTimer timer;
    if (mode == QLatin1String("floor") || mode == QLatin1String("search-floor")) {
        db::Query q;
        QString sql = titulos;
        if (mode == QLatin1String("search-floor"))
            sql += QStringLiteral(" WHERE UPPER(c.razao_social) LIKE :p ESCAPE '\\'");
        q.setSqlText(sql);
        if (mode == QLatin1String("search-floor"))
            q.paramByName(QStringLiteral("p"))
                .setText(QLatin1Char('%') + word.toUpper() + QLatin1Char('%'));
        timer.start();
        q.open(db::Query::FetchMode::ForwardOnly);
        const int rows = readFirstRows(q);
        printResult(qPrintable(mode), timer.nsecsElapsed() / 1e9, rows);
    } else {
        TF_PesquisaGlobal5 d;
        double seconds = 0;
        int rows = 0;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &d, [&] {
            if (!d.isVisible())
                return;
            poll.stop();
            if (mode == QLatin1String("dialog")) {
                seconds = timer.nsecsElapsed() / 1e9;
            } else {
                d.ComboBox1->setCurrentIndex(d.ComboBox1->findText(QStringLiteral("CLIENTE")));
                d.ComboBox2->setCurrentIndex(d.ComboBox2->findText(QStringLiteral("Contendo")));
                d.Word_Search->setText(word);
                timer.start();
                d.B_LocalizaClick();
                seconds = timer.nsecsElapsed() / 1e9;
            }
            rows = d.rows().rowCount();
            d.reject();
        });
        poll.start(0);
        timer.start();
        d.Open(titulos, 1, 3, 3, pgWordSearch);
        printResult(qPrintable(mode), seconds, rows);
    }
    database.releaseHandle();
    return 0;
}
