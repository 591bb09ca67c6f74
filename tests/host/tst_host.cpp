// kalmo-host run as a user runs it: bad input ends with a clear message and a non-zero exit,
// a good database goes through the whole hand-over with the real plug-in.

#include "connection.h"
#include "testdb.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using testsupport::TestDatabase;

namespace
{

struct Run {
    int exitCode = -1;
    QString errors;
};

Run runHost(const QStringList& arguments,
            const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/kalmo-host"),
                  arguments);
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    Run run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.errors = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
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
