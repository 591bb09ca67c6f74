// kalmo-fluxo on a hot standby of the test server: ./run test starts one streaming from it
// (KALMO_TEST_PG_STANDBY_URL; KALMO_TEST_PG_STANDBY_CTL stop|start). The reports go through a
// URL naming the standby and then the primary with target_session_attrs=prefer-standby.
#include "fluxoprogram.h"
#include "pdftext.h"
#include "standby.h"

#include "connection.h"
#include "error.h"
#include "session.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QUrl>

using fluxotest::Company;

namespace
{

using testsupport::catchUp;
using testsupport::standbyUrl;
using testsupport::waitFor;

QString onStandby(const Company& company)
{
    return testsupport::onStandby(company.url());
}

// The standby first, then the primary: what a deployment writes to report from the standby and
// fall back to the primary.
QString preferStandby(const Company& company)
{
    const QUrl primary(company.url());
    const QUrl standby(standbyUrl());
    return QStringLiteral("postgresql://%1:%2@%3:%4,%5:%6%7?target_session_attrs=prefer-standby")
        .arg(primary.userName(), fluxotest::kUrlPassword, standby.host())
        .arg(standby.port())
        .arg(primary.host())
        .arg(primary.port())
        .arg(primary.path());
}

std::unique_ptr<db::Connection> connectTo(const QString& url)
{
    return db::Session::named(QStringLiteral("standby test")).connect(url);
}

QVariant value(db::Connection& connection, const QString& sql)
{
    return connection.exec(sql).rows.at(0).at(0);
}

// The time of the last transaction the standby has replayed (of any database: the other tests
// write to the primary meanwhile, so it moves on during a report).
QDateTime replayed(db::Connection& standby)
{
    return QDateTime::fromString(
        value(standby, QStringLiteral("SELECT to_char(pg_last_xact_replay_timestamp(), "
                                      "'YYYY-MM-DD\"T\"HH24:MI:SS')"))
            .toString(),
        Qt::ISODate);
}

const QRegularExpression
    kDadosAte(QStringLiteral("Dados até (\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d)"));

// Whether text states the data's time, one the standby had replayed between before and after.
bool statesReplayedTime(const QString& text, const QDateTime& before, const QDateTime& after)
{
    const QRegularExpressionMatch m = kDadosAte.match(text);
    const QDateTime stated =
        QDateTime::fromString(m.captured(1), QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    return m.hasMatch() && stated >= before && stated <= after;
}

QByteArray zipMember(const QString& zip, const QString& member)
{
    QProcess process;
    process.start(QStringLiteral("python3"),
                  {QStringLiteral("-c"),
                   QStringLiteral("import sys, zipfile; sys.stdout.buffer.write("
                                  "zipfile.ZipFile(sys.argv[1]).read(sys.argv[2]))"),
                   zip, member});
    process.waitForFinished(60000);
    return process.readAllStandardOutput();
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

int standbyControl(const QString& command)
{
    QProcess control;
    control.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    control.setStandardOutputFile(QProcess::nullDevice());
    control.start(qEnvironmentVariable("KALMO_TEST_PG_STANDBY_CTL"), {command});
    control.waitForFinished(120000);
    return control.exitStatus() == QProcess::NormalExit ? control.exitCode() : -1;
}

} // namespace

class TestStandby : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Company> m_company;
    std::unique_ptr<db::Connection> m_standby;

private slots:
    void initTestCase()
    {
        if (qEnvironmentVariable("KALMO_TEST_SQLITE_ONLY") == QLatin1String("1"))
            QSKIP("PostgreSQL only");
        QVERIFY2(!standbyUrl().isEmpty(), "KALMO_TEST_PG_STANDBY_URL is not set (./run test)");
        m_company = std::make_unique<Company>(QStringLiteral("postgresql"));
        // Nothing left for a later vacuum to clean up while a report reads the standby.
        m_company->db.connection().execScript(QStringLiteral("VACUUM"));
        m_company->db.connection().exec(QStringLiteral("SELECT pg_switch_wal()"));
        m_standby = testsupport::connectStandby(m_company->url(),
                                                db::Session::named(QStringLiteral("standby test")));
        QVERIFY(m_standby);
        QVERIFY(catchUp(m_company->db.connection(), *m_standby));
    }

    void cleanupTestCase()
    {
        m_standby.reset();
        m_company.reset();
    }

    // Through the URL the report runs on the standby (its header states the data's time, which
    // the report's own connection reads only when it is in recovery) and gives the primary's
    // rows; on the primary the header says nothing of the kind.
    void reportsRunOnTheStandby_data()
    {
        QTest::addColumn<QString>("formato");
        QTest::newRow("synthetic") << QStringLiteral("sintetico");
        QTest::newRow("analytic") << QStringLiteral("analitico");
    }
    void reportsRunOnTheStandby()
    {
        QFETCH(QString, formato);
        QVERIFY(value(*m_standby, QStringLiteral("SELECT pg_is_in_recovery()")).toBool());
        const QDateTime before = replayed(*m_standby);
        QTemporaryDir dir;
        const auto run = [&](const QString& url, const QString& file) {
            const fluxotest::Run r = fluxotest::runProgram(fluxotest::arguments(
                *m_company, dir.filePath(file),
                {QStringLiteral("--database"), url, QStringLiteral("--formato"), formato,
                 QStringLiteral("--vencidos")}));
            QVERIFY2(r.exitCode == 0, qPrintable(r.standardError));
            QVERIFY2(!r.standardError.contains(fluxotest::kUrlPassword),
                     qPrintable(r.standardError));
        };
        run(preferStandby(*m_company), QStringLiteral("standby.pdf"));
        run(preferStandby(*m_company), QStringLiteral("standby.csv"));
        const QDateTime after = replayed(*m_standby);
        run(m_company->url(), QStringLiteral("primary.pdf"));
        run(m_company->url(), QStringLiteral("primary.csv"));

        const PdfText standbyPdf = PdfText::read(dir.filePath(QStringLiteral("standby.pdf")));
        QVERIFY2(statesReplayedTime(standbyPdf.pageText(1), before, after),
                 qPrintable(standbyPdf.pageText(1)));
        const PdfText primaryPdf = PdfText::read(dir.filePath(QStringLiteral("primary.pdf")));
        QVERIFY2(!primaryPdf.pageText(1).contains(QStringLiteral("Dados até")),
                 qPrintable(primaryPdf.pageText(1)));
        // The same pages but for the data's time and the printing time.
        const auto masked = [&](const PdfText& pdf) {
            static const QRegularExpression printed(
                QStringLiteral("\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d"));
            QString text;
            for (int page = 1; page <= pdf.pages; ++page)
                text += pdf.pageText(page);
            return text.remove(kDadosAte).remove(printed).simplified();
        };
        QCOMPARE(standbyPdf.pages, primaryPdf.pages);
        QCOMPARE(masked(standbyPdf), masked(primaryPdf));
        const QByteArray rows = fileBytes(dir.filePath(QStringLiteral("primary.csv")));
        QVERIFY(rows.count('\n') > 1);
        QCOMPARE(fileBytes(dir.filePath(QStringLiteral("standby.csv"))), rows);
    }

    // The workbook shaped like the report carries the data's time in its properties.
    void workbookPropertiesOnTheStandby()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("relatorio.xlsx"));
        const QDateTime before = replayed(*m_standby);
        const fluxotest::Run r = fluxotest::runProgram(
            fluxotest::arguments(*m_company, file,
                                 {QStringLiteral("--database"), preferStandby(*m_company),
                                  QStringLiteral("--planilha"), QStringLiteral("relatorio")}));
        QVERIFY2(r.exitCode == 0, qPrintable(r.standardError));
        const QString core =
            QString::fromUtf8(zipMember(file, QStringLiteral("docProps/core.xml")));
        QVERIFY2(statesReplayedTime(core, before, replayed(*m_standby)), qPrintable(core));
    }

    // With the standby down the same URL reaches the primary, and the header says nothing of a
    // standby.
    void fallsBackToThePrimary()
    {
        QCOMPARE(standbyControl(QStringLiteral("stop")), 0);
        const struct Restart {
            ~Restart() { standbyControl(QStringLiteral("start")); }
        } restart;
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("fluxo.pdf"));
        const fluxotest::Run r = fluxotest::runProgram(
            fluxotest::arguments(*m_company, file,
                                 {QStringLiteral("--database"), preferStandby(*m_company),
                                  QStringLiteral("--atraso-maximo"), QStringLiteral("0")}));
        QVERIFY2(r.exitCode == 0, qPrintable(r.standardError));
        const QString page = PdfText::read(file).pageText(1);
        QVERIFY2(page.contains(QStringLiteral("Fluxo de Caixa")), qPrintable(page));
        QVERIFY2(!page.contains(QStringLiteral("Dados até")), qPrintable(page));
    }

    // A standby further behind than --atraso-maximo is refused (exit 1, nothing written); within
    // the limit it runs. Replay is paused while the primary writes, so the lag grows.
    void refusesALaggingStandby()
    {
        m_standby = connectTo(onStandby(*m_company)); // the standby was restarted
        // Streaming again and caught up first: paused while it still replays its own WAL after
        // the restart, it would never start receiving the primary's.
        QVERIFY(waitFor([&] {
            return value(*m_standby, QStringLiteral("SELECT count(*) FROM pg_stat_wal_receiver "
                                                    "WHERE status = 'streaming'"))
                       .toInt() > 0;
        }));
        QVERIFY(catchUp(m_company->db.connection(), *m_standby));
        m_standby->exec(QStringLiteral("SELECT pg_wal_replay_pause()"));
        const struct Resume {
            db::Connection& standby;
            ~Resume() { standby.exec(QStringLiteral("SELECT pg_wal_replay_resume()")); }
        } resume{*m_standby};
        m_company->db.connection().execScript(
            QStringLiteral("CREATE TABLE atraso (x integer); INSERT INTO atraso VALUES (1)"));
        m_company->db.connection().exec(QStringLiteral("SELECT pg_switch_wal()"));
        QVERIFY(waitFor([&] {
            return value(*m_standby, QStringLiteral("SELECT pg_last_wal_receive_lsn() > "
                                                    "pg_last_wal_replay_lsn()"))
                .toBool();
        }));
        QThread::msleep(2100);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("fluxo.pdf"));
        const QStringList url{QStringLiteral("--database"), preferStandby(*m_company)};
        fluxotest::Run r = fluxotest::runProgram(fluxotest::arguments(
            *m_company, file,
            url + QStringList{QStringLiteral("--atraso-maximo"), QStringLiteral("1")}));
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.standardError.contains(QStringLiteral("o servidor réplica está")) &&
                     r.standardError.contains(QStringLiteral("mais que --atraso-maximo 1")),
                 qPrintable(r.standardError));
        QVERIFY(!QFile::exists(file));
        r = fluxotest::runProgram(fluxotest::arguments(
            *m_company, file,
            url + QStringList{QStringLiteral("--atraso-maximo"), QStringLiteral("600")}));
        QVERIFY2(r.exitCode == 0, qPrintable(r.standardError));
    }

    // A replayed lock that the report's open transaction holds back: the standby cancels the
    // report after max_standby_streaming_delay, the command says so in its own words and runs
    // the report once more on the same server.
    void conflictIsRetriedOnce()
    {
        QVERIFY(catchUp(m_company->db.connection(), *m_standby));
        // The primary holds a lock on a table the report reads late, so the report waits on
        // the standby holding its locks on the tables it has read.
        std::unique_ptr<db::Connection> holder = m_company->db.connect();
        holder->execScript(
            QStringLiteral("BEGIN; LOCK TABLE kalmo_fin.titulo_pagar IN ACCESS EXCLUSIVE MODE"));
        // The lock's record goes out now (no commit follows it to flush it).
        m_company->db.connection().exec(QStringLiteral("SELECT pg_switch_wal()"));
        const QString replayedLock = QStringLiteral(
            "SELECT count(*) FROM pg_locks WHERE mode = 'AccessExclusiveLock' AND relation = "
            "CAST('kalmo_fin.titulo_pagar' AS regclass)");
        QVERIFY(waitFor([&] { return value(*m_standby, replayedLock).toInt() > 0; }));

        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("fluxo.pdf"));
        QProcess program;
        program.setProcessEnvironment(fluxotest::programEnvironment());
        program.start(fluxotest::programPath(), fluxotest::arguments(*m_company, file,
                                                                     {QStringLiteral("--database"),
                                                                      preferStandby(*m_company)}));
        QVERIFY(program.waitForStarted());
        const QString waiting = QStringLiteral(
            "SELECT count(*) FROM pg_stat_activity WHERE application_name = 'kalmo' AND "
            "wait_event_type = 'Lock'");
        QVERIFY(waitFor([&] { return value(*m_standby, waiting).toInt() > 0; }));

        // A conflicting change on the primary: a lock on a table the report has already read.
        m_company->db.connect()->execScript(
            QStringLiteral("BEGIN; LOCK TABLE kalmo_fis.empresa IN ACCESS EXCLUSIVE MODE; COMMIT"));
        QString errors;
        QVERIFY2(waitFor([&] {
                     program.waitForReadyRead(50);
                     errors += QString::fromLocal8Bit(program.readAllStandardError());
                     return errors.contains(QStringLiteral("nova tentativa")) ||
                            program.state() == QProcess::NotRunning;
                 }),
                 qPrintable(errors));
        QVERIFY2(errors.contains(QStringLiteral("nova tentativa")), qPrintable(errors));
        holder->execScript(QStringLiteral("ROLLBACK"));
        QVERIFY(program.waitForFinished(60000));
        errors += QString::fromLocal8Bit(program.readAllStandardError());
        QCOMPARE(program.exitCode(), 0);
        QVERIFY2(errors.contains(db::recoveryConflictMessage()), qPrintable(errors));
        QVERIFY(QFile::exists(file));
    }
};

QTEST_GUILESS_MAIN(TestStandby)
#include "tst_standby.moc"
