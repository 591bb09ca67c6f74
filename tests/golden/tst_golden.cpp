// Golden outputs of the cash-flow report: kalmo-fluxo run on a small fixed demo company, each
// format's CSV rows and PDF text (words with their boxes, to 0.1 mm) compared with the files in
// tests/golden/data, on both engines. They change only on purpose; after an intended change,
// rewrite them with
//
//     KALMO_GOLDEN_REWRITE=1 ctest --preset ci -R tst_golden
//
// and read the difference before committing it.
#include "demodata.h"
#include "fluxoprogram.h"
#include "pdftext.h"
#include "testdb.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <map>
#include <memory>

namespace
{

const QString kRolePassword = QStringLiteral("G0LDENR0LEPASSW0RDF0RTESTS");
// What USER gives on SQLite, so that the database user prints the same on both engines after
// masking.
const QString kUser = QStringLiteral("golden");

// The demo companies of the run, one per engine, dropped at the end of the run.
std::map<QString, std::unique_ptr<testsupport::TestDatabase>> g_companies;

// The demo company of 2024-06-03 (seed 1, scale 1), made once per engine for the whole run.
testsupport::TestDatabase& demoCompany(const QString& engine)
{
    auto& db = g_companies[engine];
    if (!db) {
        db = std::make_unique<testsupport::TestDatabase>(engine, false);
        demodb::Options options;
        options.escala = 1;
        options.semente = 1;
        options.dataReferencia = QDate(2024, 6, 3);
        options.rolePassword = kRolePassword;
        demodb::createDemoDatabase(db->connection(), options);
    }
    return *db;
}

// kalmo-fluxo on the demo company: two weeks from the demo's today, overdue values and every
// forecast in, the opening balance the form proposes.
QString runFluxo(const QString& url, const QStringList& format, const QString& output)
{
    QProcess process;
    QProcessEnvironment env = fluxotest::programEnvironment();
    env.insert(QStringLiteral("KALMO_ROLE_PASSWORD"), kRolePassword);
    env.insert(QStringLiteral("USER"), kUser);
    process.setProcessEnvironment(env);
    process.start(fluxotest::programPath(),
                  QStringList{"--database", url, "--inicio", "03/06/2024", "--fim", "16/06/2024",
                              "--data-base", "03/06/2024", "--vencidos", "--previsoes",
                              "compras,gado,comissoes,fretes", "--saida", output} +
                      format);
    if (!process.waitForFinished(300000)) {
        process.kill();
        return QStringLiteral("did not finish");
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QString::fromLocal8Bit(process.readAllStandardError());
    return {};
}

// The CSV with the database user's column masked (PostgreSQL's login, SQLite's USER).
QString normalizedCsv(const QString& path, const QString& user)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot read ") + path;
    QString text = QString::fromUtf8(file.readAll());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = text.split(u'\n');
    const QStringList header = lines.value(0).split(u',');
    const int column = std::max(header.indexOf(QStringLiteral("P_USUARIO")),
                                header.indexOf(QStringLiteral("P_USERNAME")));
    for (qsizetype i = 1; column >= 0 && i < lines.size(); ++i) {
        QStringList cells = lines[i].split(u',');
        if (cells.size() > column && cells[column] == user)
            cells[column] = QStringLiteral("{usuario}");
        lines[i] = cells.join(u',');
    }
    return lines.join(u'\n');
}

// The PDF's words, one a line: page, box in tenths of a millimetre, text; the printing time and
// the database user masked.
QString normalizedPdf(const QString& path, const QString& user)
{
    const PdfText pdf = PdfText::read(path);
    if (!pdf.error.isEmpty())
        return pdf.error;
    const auto mm = [](double v) { return QString::number(qRound(v * 10)); };
    QStringList lines;
    QString previous, beforePrevious;
    for (const PdfWord& w : pdf.words) {
        QString text = w.text;
        QString right = mm(w.right);
        if (previous == QStringLiteral("Emissão:"))
            text = QStringLiteral("{data}");
        else if (beforePrevious == QStringLiteral("Emissão:"))
            text = QStringLiteral("{hora}");
        else if (text == user && previous == QStringLiteral("Usuário:"))
            text = QStringLiteral("{usuario}"), right = QStringLiteral("-");
        beforePrevious = previous;
        previous = w.text;
        lines << QStringLiteral("%1|%2|%3|%4|%5|%6")
                     .arg(w.page)
                     .arg(mm(w.left), mm(w.top), right, mm(w.bottom), text);
    }
    // Page by page, in the order the words stand on the page (the order they are drawn in is
    // not part of the output).
    std::stable_sort(lines.begin(), lines.end(), [](const QString& a, const QString& b) {
        const QStringList x = a.split(u'|'), y = b.split(u'|');
        for (int i : {0, 2, 1})
            if (x[i].toInt() != y[i].toInt())
                return x[i].toInt() < y[i].toInt();
        return false;
    });
    return lines.join(u'\n') + u'\n';
}

// Compares text with the stored golden file, or rewrites the file when asked to.
void compareGolden(const QString& name, const QString& text)
{
    const QString path =
        QCoreApplication::applicationDirPath() + QStringLiteral("/" KALMO_GOLDEN_DIR "/") + name;
    QFile file(path);
    if (qEnvironmentVariableIsSet("KALMO_GOLDEN_REWRITE") &&
        testsupport::currentEngine() == testsupport::engines().front()) {
        QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
        file.write(text.toUtf8());
        return;
    }
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path + ": missing; see the file's head"));
    const QStringList expected = QString::fromUtf8(file.readAll()).split(u'\n');
    const QStringList got = text.split(u'\n');
    for (qsizetype i = 0; i < std::max(expected.size(), got.size()); ++i)
        if (expected.value(i) != got.value(i)) {
            // The whole output beside the temporary files, to compare with a diff tool.
            QFile actual(
                QDir::tempPath() +
                QStringLiteral("/kalmo-golden-%1-%2").arg(testsupport::currentEngine(), name));
            if (actual.open(QIODevice::WriteOnly | QIODevice::Truncate))
                actual.write(text.toUtf8());
            QFAIL(qPrintable(QStringLiteral("%1, line %2:\n  expected: %3\n  got:      %4\n"
                                            "  whole output: %5")
                                 .arg(name)
                                 .arg(i + 1)
                                 .arg(expected.value(i), got.value(i), actual.fileName())));
        }
}

} // namespace

class TestGolden : public QObject
{
    Q_OBJECT

private slots:
    void cleanupTestCase() { g_companies.clear(); }
    void formats_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("format");
        for (const QString& engine : testsupport::engines()) {
            const auto row = [&](const char* name, const QStringList& format) {
                QTest::newRow(qPrintable(engine + QStringLiteral(": ") + QLatin1String(name)))
                    << engine << QString::fromLatin1(name) << format;
            };
            row("sintetico", {"--formato", "sintetico"});
            row("analitico", {"--formato", "analitico", "--ordenacao", "entidade"});
            row("analitico-resumo", {"--formato", "analitico", "--resumo-grupo"});
        }
    }

    void formats()
    {
        QFETCH(QString, engine);
        QFETCH(QString, name);
        QFETCH(QStringList, format);
        testsupport::TestDatabase& db = demoCompany(engine);
        const QString user =
            engine == QLatin1String("postgresql") ? QUrl(db.url()).userName() : kUser;
        QTemporaryDir dir;
        for (const QString& kind : {QStringLiteral("csv"), QStringLiteral("pdf")}) {
            const QString output = dir.filePath(name + u'.' + kind);
            const QString error = runFluxo(db.url(), format, output);
            QVERIFY2(error.isEmpty(), qPrintable(error));
            compareGolden(name + (kind == QLatin1String("csv") ? QStringLiteral(".csv")
                                                               : QStringLiteral(".pdf.txt")),
                          kind == QLatin1String("csv") ? normalizedCsv(output, user)
                                                       : normalizedPdf(output, user));
        }
    }
};

QTEST_GUILESS_MAIN(TestGolden)
#include "tst_golden.moc"
