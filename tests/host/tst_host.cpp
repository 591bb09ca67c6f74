// kalmo-host run as a user runs it: bad input ends with a clear message and a non-zero exit,
// a good database goes through the whole hand-over with the real plug-in.

#include "connection.h"
#include "testdb.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using testsupport::TestDatabase;

namespace
{

struct Run {
    int exitCode = -1;
    QString errors;
    QString output;
};

QString hostProgram()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/kalmo-host");
}

// Runs the host, or a launcher (xvfb-run) that runs it, given as the first arguments.
Run runHost(const QStringList& arguments,
            const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
            const QStringList& launcher = {})
{
    QProcess process;
    process.setProcessEnvironment(environment);
    if (launcher.isEmpty())
        process.start(hostProgram(), arguments);
    else
        process.start(launcher.first(), launcher.mid(1) + QStringList{hostProgram()} + arguments);
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    Run run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.errors = QString::fromLocal8Bit(process.readAllStandardError());
    run.output = QString::fromLocal8Bit(process.readAllStandardOutput());
    return run;
}

// The environment of a machine without any display.
QProcessEnvironment withoutDisplay()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        environment.remove(QLatin1String(name));
    return environment;
}

QStringList sessionNames(db::Connection& connection)
{
    QStringList names;
    for (const auto& r :
         connection.exec(QStringLiteral("SELECT name FROM kalmo.kalmo_session")).rows)
        names << r[0].toString();
    names.sort();
    return names;
}

} // namespace

class TestHost : public QObject
{
    Q_OBJECT

private slots:
    void badInput_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        const QString missing = QDir::tempPath() + QStringLiteral("/kalmo-host-test-missing/x.db");
        QTest::newRow("no database") << QStringList{} << 2 << QStringLiteral("--database URL");
        QTest::newRow("unknown option")
            << QStringList{QStringLiteral("--banco")} << 2 << QStringLiteral("banco");
        QTest::newRow("language not a number")
            << QStringList{QStringLiteral("--database"), QStringLiteral("sqlite:x.db"),
                           QStringLiteral("--language"), QStringLiteral("x")}
            << 2 << QStringLiteral("Idioma");
        // A company is a whole number above zero ("Empresa: nan" must never reach a window).
        for (const char* company : {"nan", "inf", "-1", "1.5"})
            QTest::newRow(qPrintable(QStringLiteral("company %1").arg(QLatin1String(company))))
                << QStringList{QStringLiteral("--database"), QStringLiteral("sqlite:x.db"),
                               QStringLiteral("--company"), QLatin1String(company)}
                << 2 << QStringLiteral("Empresa inválida");
        QTest::newRow("missing SQLite file")
            << QStringList{QStringLiteral("--database"), QStringLiteral("sqlite:") + missing} << 1
            << QStringLiteral("Não foi possível conectar");
        QTest::newRow("malformed URL")
            << QStringList{QStringLiteral("--database"), QStringLiteral("mysql://u:segredo@x/db")}
            << 1 << QStringLiteral("Não foi possível conectar");
        QTest::newRow("server unreachable")
            << QStringList{QStringLiteral("--database"),
                           QStringLiteral("postgresql://kalmo:segredo@127.0.0.1:1/x")}
            << 1 << QStringLiteral("Não foi possível conectar");
    }

    void badInput()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        arguments << QStringLiteral("--check");
        const Run run = runHost(arguments);
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY2(run.errors.contains(message), qPrintable(run.errors));
        QVERIFY2(!run.errors.contains(QLatin1String("segredo")), qPrintable(run.errors));
    }

    // A company the database does not have is refused before the hand-over.
    void unknownCompany_data() { testsupport::addEngineColumn(); }
    void unknownCompany()
    {
        TestDatabase db(testsupport::currentEngine());
        const Run run =
            runHost({QStringLiteral("--database"), db.url(), QStringLiteral("--company"),
                     QStringLiteral("99"), QStringLiteral("--check")});
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.errors.contains(QStringLiteral("Empresa 99 não cadastrada")),
                 qPrintable(run.errors));
    }

    // Help is read on a machine without a display.
    void helpWithoutDisplay()
    {
        const Run run = runHost({QStringLiteral("--help")}, withoutDisplay());
        QVERIFY2(run.exitCode == 0, qPrintable(run.errors));
        QVERIFY2(run.output.contains(QLatin1String("--screenshot")), qPrintable(run.output));
    }

    // A screenshot run on a real (virtual) screen whose start fails: the message goes to stderr
    // and the run ends, instead of waiting on a message box nobody sees.
    void screenshotStartFails()
    {
        const QString xvfbRun = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
        if (xvfbRun.isEmpty())
            QSKIP("xvfb-run is not installed");
        QTemporaryDir dir;
        const Run run =
            runHost({QStringLiteral("--database"),
                     QStringLiteral("sqlite:") + dir.filePath(QStringLiteral("nope.db")),
                     QStringLiteral("--screenshot"), dir.filePath(QStringLiteral("host.png"))},
                    withoutDisplay(), {xvfbRun, QStringLiteral("-a")});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.errors.contains(QStringLiteral("Não foi possível conectar")),
                 qPrintable(run.errors));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("host.png"))));
    }

    // A database without the ERP's tables cannot take the hand-over.
    void databaseWithoutHostSchema_data() { testsupport::addEngineColumn(); }
    void databaseWithoutHostSchema()
    {
        TestDatabase db(testsupport::currentEngine(), false);
        const Run run =
            runHost({QStringLiteral("--database"), db.url(), QStringLiteral("--check")});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.errors.contains(QStringLiteral("não aceitou a sessão")),
                 qPrintable(run.errors));
    }

    // The whole path: connect, hand over, load the plug-in, DBSync consumes the rows, LibExit,
    // unload. Rows of others stay; stale hand-over rows are replaced.
    void handOverThroughPlugin_data() { testsupport::addEngineColumn(); }
    void handOverThroughPlugin()
    {
        TestDatabase db(testsupport::currentEngine());
        db.connection().exec(
            QStringLiteral("INSERT INTO kalmo.kalmo_session (name, c_value, n_value) "
                           "VALUES ('*BDE*LANGUAGE', '9', 0), ('OUTRO', 'x', 1)"));
        db.connection().exec(QStringLiteral(
            "INSERT INTO kalmo_fis.empresa (codigo_empresa, razao_social) VALUES (2, 'FILIAL')"));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("KALMO_PASSWORD"), QStringLiteral("segredo"));
        const Run run =
            runHost({QStringLiteral("--database"), db.url(), QStringLiteral("--language"),
                     QStringLiteral("3"), QStringLiteral("--company"), QStringLiteral("2"),
                     QStringLiteral("--check")},
                    environment);
        QVERIFY2(run.exitCode == 0, qPrintable(run.errors));
        QVERIFY2(!run.errors.contains(QLatin1String("segredo")), qPrintable(run.errors));
        QCOMPARE(sessionNames(db.connection()), QStringList{QStringLiteral("OUTRO")});
    }
};

QTEST_MAIN(TestHost)
#include "tst_host.moc"
