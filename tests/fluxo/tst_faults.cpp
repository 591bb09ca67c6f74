// The fault table of kalmo-fluxo: the real program against broken, locked and read-only
// databases, destinations that are missing, read-only or full, a signal in the middle of an
// export and a PostgreSQL backend killed mid-report. Every row checks the exit status and the
// message, that no temporary file is left, that a file already at the destination is intact and
// that no password reaches the output.
#include "fluxoprogram.h"

#include "connection.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QUrl>

#include <csignal>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

using namespace fluxotest;

namespace
{

const QByteArray kOldContent = "o arquivo de ontem\n";

bool isPostgres(const QString& engine)
{
    return engine == QLatin1String("postgresql");
}

// The path of a SQLite test database's file.
QString sqlitePath(const Company& company)
{
    return company.db.url().mid(QStringLiteral("sqlite:").size());
}

// Runs a program as the user nobody when the tests run as root, since root reads and writes
// whatever the modes say. Empty when no switch is needed; null when one is needed but missing.
std::optional<QStringList> unprivilegedLauncher()
{
    if (::getuid() != 0)
        return QStringList{};
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    if (setpriv.isEmpty())
        return std::nullopt;
    return QStringList{setpriv, QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                       QStringLiteral("--clear-groups")};
}

void writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(content), content.size());
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// What every row checks: status, message, no password, and the folder holding only the file
// that was there before, as it was.
void checkOutcome(const Run& run, int exitCode, const QString& message, const QString& folder,
                  const QString& oldFile)
{
    QVERIFY2(run.standardError.contains(message), qPrintable(run.standardError));
    QVERIFY2(run.exitCode == exitCode, qPrintable(run.standardError));
    for (const QString& secret : {kUrlPassword, kRolePassword})
        QVERIFY2(!run.standardError.contains(secret), qPrintable(run.standardError));
    const QStringList expected = oldFile.isEmpty() ? QStringList{} : QStringList{oldFile};
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System), expected);
    if (!oldFile.isEmpty())
        QCOMPARE(readFile(folder + QLatin1Char('/') + oldFile), kOldContent);
}

// Enough receivables for an analytic export to take a while: 40,000 titles of company 1 due
// in the period.
void addManyReceivables(Company& company)
{
    company.db.connection().exec(QStringLiteral(
        "INSERT INTO kalmo_fin.titulo_receber (sequencial_titulo_receber, codigo_empresa, "
        "codigo_empresa_local, codigo_cliente, numero_titulo, sequencial_especie_titulo, origem, "
        "codigo_empenho, data_emissao, data_vencimento, valor) "
        "WITH RECURSIVE n(i) AS (SELECT 10 UNION ALL SELECT i + 1 FROM n WHERE i < 40009) "
        "SELECT i, 1, 1, 1, 'T' || i, 1, 'N', 100, '2024-02-01', '2024-03-07', 10.5 FROM n"));
}

// A PostgreSQL session of the program waiting for a lock, found by the server's own view.
qint64 waitingBackend(db::Connection& observer)
{
    const db::RowSet rows = observer.exec(
        QStringLiteral("SELECT pid FROM pg_stat_activity WHERE datname = current_database() "
                       "AND application_name = 'kalmo' AND wait_event_type = 'Lock'"));
    return rows.rows.empty() ? 0 : rows.rows.front().front().toLongLong();
}

// kalmo-fluxo started while another session holds the receivables locked: its statement waits on
// the server (backend) until the lock goes or the test acts.
struct BlockedRun {
    BlockedRun(Company& company, const QString& output, const QStringList& extra)
        : holder(company.db.connect()), observer(company.db.connect())
    {
        holder->execScript(
            QStringLiteral("BEGIN; LOCK TABLE kalmo_fin.titulo_receber IN ACCESS EXCLUSIVE MODE"));
        QProcessEnvironment env = programEnvironment();
        env.insert(QStringLiteral("KALMO_LOCK_TIMEOUT_MS"), QStringLiteral("120000"));
        process.setProcessEnvironment(env);
        process.start(programPath(), arguments(company, output, extra));
        for (int i = 0; i < 600 && backend == 0 && process.state() != QProcess::NotRunning; ++i) {
            QThread::msleep(50);
            backend = waitingBackend(*observer);
        }
    }
    std::unique_ptr<db::Connection> holder;
    std::unique_ptr<db::Connection> observer;
    QProcess process;
    qint64 backend = 0;
};

} // namespace

class TestFaults : public QObject
{
    Q_OBJECT

private slots:
    void database_data();
    void database();
    void readOnlyFiles();
    void destination_data();
    void destination();
    void fullDestination_data();
    void fullDestination();
    void interrupted_data();
    void interrupted();
    void backendTerminated();
    void signalStopsTheStatementOnTheServer();
};

// The database side: each row breaks it in one way before the run.
void TestFaults::database_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    for (const QString& engine : testsupport::engines()) {
        const auto row = [&](const char* fault, int exitCode, const QString& message) {
            QTest::newRow(qPrintable(engine + QStringLiteral(": ") + QLatin1String(fault)))
                << engine << QString::fromLatin1(fault) << exitCode << message;
        };
        row("missing", 1, QStringLiteral("não foi possível abrir a sessão"));
        if (isPostgres(engine)) {
            // A stopped server refuses the connection as this one does.
            row("refused", 1, QStringLiteral("não foi possível abrir a sessão"));
            // The time limit of batch runs, set so low that the first statements exceed it.
            row("statement time limit", 1, QStringLiteral("excedeu o tempo limite"));
        } else {
            row("corrupt", 1, QStringLiteral("file is not a database"));
            row("truncated", 1, QStringLiteral("malformed"));
        }
        row("locked", 1, QStringLiteral("bloqueados por outra sessão"));
        row("read-only session", 0, QString());
        row("role password not set", 1, QStringLiteral("KALMO_ROLE_PASSWORD"));
    }
}

void TestFaults::database()
{
    QFETCH(QString, engine);
    QFETCH(QString, fault);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    Company company(engine);
    QTemporaryDir dir;
    const QString output = dir.filePath(QStringLiteral("fluxo.pdf"));
    writeFile(output, kOldContent);
    QStringList changes{"--saldo-inicial", "0"};
    QProcessEnvironment env = programEnvironment();
    env.insert(QStringLiteral("KALMO_LOCK_TIMEOUT_MS"), QStringLiteral("1000"));
    std::unique_ptr<db::Connection> holder;
    QByteArray sqliteBefore;

    QUrl pgUrl(company.url());
    if (fault == QLatin1String("missing")) {
        if (isPostgres(engine)) {
            pgUrl.setPath(QStringLiteral("/kalmo_nenhum_banco"));
            changes << "--database" << pgUrl.toString();
        } else {
            changes << "--database" << QStringLiteral("sqlite:") + dir.filePath("nenhum.db");
        }
    } else if (fault == QLatin1String("refused")) {
        pgUrl.setPort(1);
        changes << "--database" << pgUrl.toString();
    } else if (fault == QLatin1String("corrupt") || fault == QLatin1String("truncated")) {
        const QString path = sqlitePath(company);
        const QByteArray whole = readFile(path);
        writeFile(path, fault == QLatin1String("corrupt") ? QByteArray(8192, 'x')
                                                          : whole.left(whole.size() / 2));
    } else if (fault == QLatin1String("locked")) {
        holder = company.db.connect();
        holder->execScript(isPostgres(engine)
                               ? QStringLiteral("BEGIN; LOCK TABLE kalmo_fin.titulo_receber IN "
                                                "ACCESS EXCLUSIVE MODE")
                               : QStringLiteral("BEGIN EXCLUSIVE"));
    } else if (fault == QLatin1String("read-only session")) {
        if (isPostgres(engine)) {
            pgUrl.setQuery(QStringLiteral("options=-c%20default_transaction_read_only%3Don"));
            changes << "--database" << pgUrl.toString(QUrl::FullyEncoded);
        } else {
            sqliteBefore = readFile(sqlitePath(company));
            changes << "--database"
                    << QStringLiteral("sqlite:file:%1?mode=ro").arg(sqlitePath(company));
        }
    } else if (fault == QLatin1String("statement time limit")) {
        env.insert(QStringLiteral("KALMO_STATEMENT_TIMEOUT_MS"), QStringLiteral("1"));
    } else if (fault == QLatin1String("role password not set")) {
        env.insert(QStringLiteral("KALMO_ROLE_PASSWORD"), QString());
    }

    const Run run = runProgram(arguments(company, output, changes), env);
    if (holder)
        holder->execScript(QStringLiteral("ROLLBACK"));
    if (exitCode == 0) {
        QVERIFY2(run.exitCode == 0, qPrintable(run.standardError));
        QVERIFY(readFile(output).startsWith("%PDF"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"fluxo.pdf"});
    } else {
        checkOutcome(run, exitCode, message, dir.path(), QStringLiteral("fluxo.pdf"));
    }
    if (!sqliteBefore.isEmpty()) {
        // Read only: not a byte of the database changed, no journal appeared beside it.
        QCOMPARE(readFile(sqlitePath(company)), sqliteBefore);
        QCOMPARE(QDir(QFileInfo(sqlitePath(company)).absolutePath()).entryList(QDir::Files),
                 QStringList{"test.db"});
    }
    if (fault == QLatin1String("missing") && !isPostgres(engine))
        QVERIFY(!QFile::exists(dir.filePath("nenhum.db")));
}

// A database file of mode 444 in a folder of mode 555, read by a user that cannot write
// either: the report runs and the file stays as it was; a read-only destination folder is
// refused before the database is touched.
void TestFaults::readOnlyFiles()
{
    const std::optional<QStringList> launcher = unprivilegedLauncher();
    if (!launcher)
        QSKIP("running as root without setpriv: modes cannot be checked");
    Company company(QStringLiteral("sqlite"));
    QTemporaryDir base;
    QVERIFY(QDir(base.path()).mkdir("banco") && QDir(base.path()).mkdir("saida"));
    const QString database = base.filePath("banco/host.db");
    QVERIFY(QFile::copy(sqlitePath(company), database));
    const QByteArray before = readFile(database);
    QFile::setPermissions(database, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    const auto readAndEnter = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                              QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    QFile::setPermissions(base.filePath("banco"), readAndEnter);
    QFile::setPermissions(base.filePath("saida"),
                          readAndEnter | QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther);
    QFile::setPermissions(base.path(), readAndEnter | QFile::WriteOwner);
    const QStringList database_{"--database", QStringLiteral("sqlite:") + database};

    const QString output = base.filePath("saida/fluxo.csv");
    Run run = runProgram(arguments(company, output, database_), programEnvironment(), *launcher);
    QVERIFY2(run.exitCode == 0, qPrintable(run.standardError));
    QVERIFY(readFile(output).startsWith("SEMANA,"));
    QCOMPARE(readFile(database), before);
    QCOMPARE(QDir(base.filePath("banco")).entryList(QDir::Files), QStringList{"host.db"});

    // The same user, a folder it may not write to: refused, the old file kept.
    QFile::setPermissions(base.filePath("saida"), readAndEnter | QFile::WriteOwner);
    writeFile(output, kOldContent);
    run = runProgram(arguments(company, output, database_), programEnvironment(), *launcher);
    checkOutcome(run, 1, QStringLiteral("não é possível criar arquivos na pasta"),
                 base.filePath("saida"), QStringLiteral("fluxo.csv"));
    QFile::setPermissions(base.filePath("banco"), readAndEnter | QFile::WriteOwner);
}

// A destination folder that does not exist, or a name taken by a folder, for every format.
void TestFaults::destination_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("format");
    for (const QString& engine : testsupport::engines())
        for (const char* format : {"pdf", "xlsx", "csv"})
            QTest::newRow(qPrintable(engine + QStringLiteral(": ") + QLatin1String(format)))
                << engine << QString::fromLatin1(format);
}

void TestFaults::destination()
{
    QFETCH(QString, engine);
    QFETCH(QString, format);
    Company company(engine);
    QTemporaryDir dir;
    Run run =
        runProgram(arguments(company, dir.filePath(QStringLiteral("nenhuma/fluxo.") + format)));
    checkOutcome(run, 1, QStringLiteral("não existe"), dir.path(), QString());

    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("fluxo.") + format));
    run = runProgram(arguments(company, dir.filePath(QStringLiteral("fluxo.") + format)));
    checkOutcome(run, 1, QStringLiteral("já existe uma pasta com esse nome"), dir.path(),
                 QString());
}

void TestFaults::fullDestination_data()
{
    destination_data();
}

// A full file system: a small tmpfs mounted in a mount namespace of the run's own (unshare, as
// root or through a user namespace), filled up after the old file was written. The run reports
// the full disk in one line of its own, and the listing taken inside shows the old file alone.
void TestFaults::fullDestination()
{
    QFETCH(QString, engine);
    QFETCH(QString, format);
    const QString unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
    if (unshare.isEmpty())
        QSKIP("no unshare: a small file system cannot be mounted here");
    Company company(engine);
    QTemporaryDir dir;
    const QString name = QStringLiteral("fluxo.") + format;
    const QString script =
        QStringLiteral("d=$1; f=$2; shift 2\n"
                       "mount -t tmpfs -o size=512k tmpfs \"$d\" 2>/dev/null || exit 77\n"
                       "printf 'o arquivo de ontem\\n' > \"$d/$f\"\n"
                       "dd if=/dev/zero of=\"$d/.enche\" bs=4k >/dev/null 2>&1\n"
                       "\"$@\"; rc=$?\n"
                       "rm -f \"$d/.enche\"\n"
                       "echo \"rc=$rc\"; ls -A \"$d\"; cat \"$d/$f\"\n");
    QProcess process;
    process.setProcessEnvironment(programEnvironment());
    process.start(unshare,
                  QStringList{"-rm", "sh", "-c", script, "sh", dir.path(), name, programPath()} +
                      arguments(company, dir.filePath(name), {"--formato", "analitico"}));
    QVERIFY(process.waitForFinished(120000));
    if (process.exitCode() != 0)
        QSKIP(
            qPrintable(QStringLiteral("no small file system could be mounted (unshare -rm: %1)")
                           .arg(QString::fromLocal8Bit(process.readAllStandardError()).trimmed())));
    const QString standardOutput = QString::fromLocal8Bit(process.readAllStandardOutput());
    const QString standardError = QString::fromLocal8Bit(process.readAllStandardError());
    QCOMPARE(standardOutput, QStringLiteral("rc=1\n%1\no arquivo de ontem\n").arg(name));
    QVERIFY2(standardError.contains(QStringLiteral("não há espaço livre no disco da pasta de "
                                                   "destino")),
             qPrintable(standardError));
    // One line: the reason, not the libraries' own reports.
    QCOMPARE(standardError.trimmed().count(QLatin1Char('\n')), 0);
    QVERIFY(!standardError.contains(kUrlPassword));
}

// SIGINT and SIGTERM while the export is being written (as soon as its temporary file exists):
// the program ends by the signal, the temporary file is gone and the old file is untouched.
void TestFaults::interrupted_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("signal");
    for (const QString& engine : testsupport::engines())
        for (const char* format : {"pdf", "xlsx", "csv"})
            for (const auto& [name, signal] : {std::pair{"SIGINT", SIGINT}, {"SIGTERM", SIGTERM}})
                QTest::newRow(
                    qPrintable(QStringLiteral("%1: %2, %3")
                                   .arg(engine, QLatin1String(format), QLatin1String(name))))
                    << engine << QString::fromLatin1(format) << signal;
}

void TestFaults::interrupted()
{
    QFETCH(QString, engine);
    QFETCH(QString, format);
    QFETCH(int, signal);
    Company company(engine);
    addManyReceivables(company);
    QTemporaryDir dir;
    const QString name = QStringLiteral("fluxo.") + format;
    writeFile(dir.filePath(name), kOldContent);

    const int watch = ::inotify_init1(IN_CLOEXEC);
    QVERIFY(watch >= 0);
    QVERIFY(::inotify_add_watch(watch, QFile::encodeName(dir.path()).constData(), IN_CREATE) >= 0);
    QProcess process;
    process.setProcessEnvironment(programEnvironment());
    process.start(programPath(), arguments(company, dir.filePath(name),
                                           {"--formato", "analitico", "--saldo-inicial", "0"}));
    QVERIFY(process.waitForStarted());

    // The first hidden file created in the folder is the export's own.
    bool signalled = false;
    alignas(inotify_event) char buffer[4096];
    pollfd poller{watch, POLLIN, 0};
    while (!signalled && process.state() == QProcess::Running && ::poll(&poller, 1, 100) >= 0) {
        if (!(poller.revents & POLLIN))
            continue;
        const ssize_t length = ::read(watch, buffer, sizeof buffer);
        for (ssize_t at = 0; at < length && !signalled;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            if (event->len > 0 && event->name[0] == '.') {
                ::kill(static_cast<pid_t>(process.processId()), signal);
                signalled = true;
            }
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    ::close(watch);
    QVERIFY(process.waitForFinished(120000));
    const QString standardError = QString::fromLocal8Bit(process.readAllStandardError());
    QVERIFY2(signalled, qPrintable(standardError));
    QVERIFY2(process.exitStatus() == QProcess::CrashExit,
             "the export ended before the signal arrived; the fixture is too small");
    QVERIFY(!standardError.contains(kUrlPassword));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).join(QLatin1Char(' ')), name);
    QCOMPARE(readFile(dir.filePath(name)), kOldContent);
}

// The server ends the report's backend while it waits for a lock (an administrator's
// pg_terminate_backend, a server shut down): the run says the connection was lost, in
// Portuguese, with the server's text as the detail.
void TestFaults::backendTerminated()
{
    if (!testsupport::engines().contains(QStringLiteral("postgresql")))
        QSKIP("PostgreSQL only");
    Company company(QStringLiteral("postgresql"));
    QTemporaryDir dir;
    const QString output = dir.filePath(QStringLiteral("fluxo.xlsx"));
    writeFile(output, kOldContent);
    BlockedRun blocked(company, output, {"--saldo-inicial", "0"});
    QProcess& process = blocked.process;
    const qint64 backend = blocked.backend;
    auto& observer = blocked.observer;
    auto& holder = blocked.holder;
    QVERIFY2(backend != 0, process.readAllStandardError().constData());
    observer->exec(QStringLiteral("SELECT pg_terminate_backend(:pid)"),
                   {{QStringLiteral("pid"), backend}});
    QVERIFY(process.waitForFinished(60000));
    holder->execScript(QStringLiteral("ROLLBACK"));

    Run run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    run.standardError = QString::fromLocal8Bit(process.readAllStandardError());
    checkOutcome(run, 1, QStringLiteral("A conexão com o banco de dados foi perdida."), dir.path(),
                 QStringLiteral("fluxo.xlsx"));
}

// SIGINT while the report's statement still runs on the server (here: waiting for a lock): the
// program ends by the signal and its statement ends too, instead of running on for a client that
// is gone. The old file stays.
void TestFaults::signalStopsTheStatementOnTheServer()
{
    if (!testsupport::engines().contains(QStringLiteral("postgresql")))
        QSKIP("PostgreSQL only");
    Company company(QStringLiteral("postgresql"));
    QTemporaryDir dir;
    const QString output = dir.filePath(QStringLiteral("fluxo.pdf"));
    writeFile(output, kOldContent);
    BlockedRun blocked(company, output, {"--formato", "analitico", "--saldo-inicial", "0"});
    QProcess& process = blocked.process;
    const qint64 backend = blocked.backend;
    auto& observer = blocked.observer;
    auto& holder = blocked.holder;
    QVERIFY2(backend != 0, process.readAllStandardError().constData());
    ::kill(static_cast<pid_t>(process.processId()), SIGINT);
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitStatus(), QProcess::CrashExit);
    // The lock is still held: only a cancelled statement leaves the wait before two minutes.
    bool stillWaiting = true;
    for (int i = 0; i < 100 && stillWaiting; ++i) {
        stillWaiting = waitingBackend(*observer) == backend;
        if (stillWaiting)
            QThread::msleep(50);
    }
    holder->execScript(QStringLiteral("ROLLBACK"));
    QVERIFY(!stillWaiting);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).join(QLatin1Char(' ')),
             QStringLiteral("fluxo.pdf"));
    QCOMPARE(readFile(output), kOldContent);
}

QTEST_GUILESS_MAIN(TestFaults)
#include "tst_faults.moc"
