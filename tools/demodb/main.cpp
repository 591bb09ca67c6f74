// kalmo-demodb: creates the stand-in host database and fills it with a demo company.
#include "demodata.h"
#include "target.h"

#include "connection.h"
#include "error.h"
#include "hostdb.h"
#include "session.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <cstdio>
#include <unistd.h>

namespace
{

// Usage is for a command line that can't be accepted, Refused for a target turned down or
// unreadable before any data is generated, and Failed for a generation that started and threw.
// Scripts can tell the cases apart by number, so keep the values stable.
enum ExitCode { Ok = 0, Usage = 1, Refused = 2, Failed = 3 };

// Messages go to stderr, which leaves stdout to the result lines printed at the end of main.
void say(const QString& text)
{
    std::fprintf(stderr, "kalmo-demodb: %s\n", qPrintable(text));
    std::fflush(stderr);
}

// The progress line on stderr: rewritten in place on a terminal, a line every few seconds
// otherwise.
class ProgressLine
{
public:
    ProgressLine() : m_tty(isatty(fileno(stderr)) != 0) { m_clock.start(); }

    // Called for each progress report, however frequent; most of the throttling depends on whether
    // stderr is a terminal. On a terminal, a report 100 ms after the last line is dropped if the
    // phase is the same and shown if it is new; in a log it is dropped either way.
    void update(const QString& phase, qint64 rows)
    {
        const bool newPhase = phase != m_phase;
        // Stored before the early return, so the next call compares with the last phase reported,
        // even if that one was never printed.
        m_phase = phase;
        // A terminal sees each phase and a refresh four times a second; a log only a line every
        // 5 s of a long run.
        const qint64 since = m_clock.elapsed() - m_last;
        // m_last starts at 0, so a logged run that ends within 5 s prints no progress line at all.
        if (m_tty ? !newPhase && since < 250 : since < 5000)
            return;
        m_last = m_clock.elapsed();
        const QString line = QStringLiteral("%1: %2 rows, %3 s")
                                 .arg(phase)
                                 .arg(rows)
                                 .arg(double(m_clock.elapsed()) / 1000.0, 0, 'f', 1);
        // The carriage return goes back to the start of the line and the escape sequence clears
        // what was there, so a shorter text leaves no tail of a longer one. No newline is written,
        // which is why end() has to follow.
        if (m_tty)
            std::fprintf(stderr, "\r\033[Kkalmo-demodb: %s", qPrintable(line));
        else
            std::fprintf(stderr, "kalmo-demodb: %s\n", qPrintable(line));
        std::fflush(stderr);
        m_open = m_tty;
    }

    // Must run before anything else is printed, or that text would continue the progress line.
    // Calling it again, or after no output, does nothing.
    void end()
    {
        if (m_open)
            std::fputc('\n', stderr);
        m_open = false;
    }

    // Counts from construction and goes on after end(), so the closing report can still use it.
    double seconds() const { return double(m_clock.elapsed()) / 1000.0; }

private:
    bool m_tty;
    bool m_open = false;
    QElapsedTimer m_clock;
    // Reading of m_clock, in milliseconds, when a line was last written; dropped reports don't
    // move it.
    qint64 m_last = 0;
    QString m_phase;
};

// Accepts whole numbers from 1 to max. The value is overwritten even on failure, so use it only
// when the result is true. The range is checked in 64 bits, before callers narrow it to int.
bool parsePositive(const QString& text, qint64 max, qint64& value)
{
    bool ok = false;
    value = text.toLongLong(&ok);
    return ok && value >= 1 && value <= max;
}

// Removes the database and the side files SQLite may keep next to it; the empty suffix stands for
// the database itself. Files that don't exist are passed over. Call it only for a database this
// run created, with its connection closed.
void removeSqliteFiles(const QString& path)
{
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(path + QLatin1String(suffix));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kalmo-demodb"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Creates the stand-in host database at URL (sqlite:PATH or postgresql://...) and fills it "
        "with a demo meat-packing company. The target must be new or empty.\n"
        "The application role's password is taken from the environment variable "
        "KALMO_ROLE_PASSWORD."));
    parser.addHelpOption();
    const QCommandLineOption database(QStringLiteral("database"),
                                      QStringLiteral("Where to create the database."),
                                      QStringLiteral("URL"));
    const QCommandLineOption escala(QStringLiteral("escala"),
                                    QStringLiteral("Size of the company: 1 is a small one "
                                                   "(2,000 titles); volumes grow linearly."),
                                    QStringLiteral("N"), QStringLiteral("1"));
    const QCommandLineOption semente(QStringLiteral("semente"),
                                     QStringLiteral("Seed: the same seed and reference date give "
                                                    "the same data."),
                                     QStringLiteral("N"), QStringLiteral("1"));
    const QCommandLineOption referencia(QStringLiteral("data-referencia"),
                                        QStringLiteral("The demo's today (default: today)."),
                                        QStringLiteral("YYYY-MM-DD"));
    const QCommandLineOption historico(
        QStringLiteral("anos-historico"),
        QStringLiteral("Years of settled documents before the usual window (default 0)."),
        QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption vazio(QStringLiteral("vazio"),
                                   QStringLiteral("Schema and routines only, no data."));
    const QCommandLineOption verbose(QStringLiteral("verbose"),
                                     QStringLiteral("Also list the rows written to each table."));
    parser.addOptions({database, escala, semente, referencia, historico, vazio, verbose});

    // parse() only reports errors, whereas process() would exit on its own with its own code. In
    // return, help has to be handled here; showHelp() ends the process.
    if (!parser.parse(app.arguments())) {
        say(parser.errorText());
        return Usage;
    }
    if (parser.isSet(QStringLiteral("help")))
        parser.showHelp(Ok);
    if (!parser.positionalArguments().isEmpty()) {
        say(QStringLiteral("unexpected argument %1").arg(parser.positionalArguments().first()));
        return Usage;
    }
    if (!parser.isSet(database) || parser.value(database).isEmpty()) {
        say(QStringLiteral("--database URL is required (sqlite:PATH or postgresql://...)"));
        return Usage;
    }

    demodb::Options options;
    qint64 number = 0;
    if (!parsePositive(parser.value(escala), 100000, number)) {
        say(QStringLiteral("--escala must be a whole number from 1 to 100000"));
        return Usage;
    }
    options.escala = int(number);
    // Zero is the default and lies below what parsePositive accepts, so it is let through by its
    // exact text: "0" skips the check, while "00" is refused.
    if (parser.value(historico) != QLatin1String("0")) {
        if (!parsePositive(parser.value(historico), 50, number)) {
            say(QStringLiteral("--anos-historico must be a whole number from 0 to 50"));
            return Usage;
        }
        options.anosHistorico = int(number);
    }
    bool seedOk = false;
    options.semente = parser.value(semente).toULongLong(&seedOk);
    if (!seedOk) {
        say(QStringLiteral("--semente must be a whole number from 0 up"));
        return Usage;
    }
    options.dataReferencia = QDate::currentDate();
    if (parser.isSet(referencia)) {
        options.dataReferencia = QDate::fromString(parser.value(referencia), Qt::ISODate);
        // Both tests are needed: 2023-02-30 fits the pattern but is no date, and the pattern pins
        // down the written form, which the parser alone doesn't.
        if (!options.dataReferencia.isValid() ||
            !QRegularExpression(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"))
                 .match(parser.value(referencia))
                 .hasMatch()) {
            say(QStringLiteral("--data-referencia must be a date written YYYY-MM-DD"));
            return Usage;
        }
    }
    options.vazio = parser.isSet(vazio);
    // Read from the environment because command-line arguments show up in process listings. Empty
    // when unset, which leads to the note at the end.
    options.rolePassword = qEnvironmentVariable("KALMO_ROLE_PASSWORD");

    demodb::Target target;
    // An empty text means the target was accepted; otherwise it is the reason to show.
    if (const QString refusal = demodb::checkTarget(parser.value(database), target);
        !refusal.isEmpty()) {
        say(refusal);
        return Refused;
    }

    hostdb::install();
    std::unique_ptr<db::Connection> connection;
    try {
        connection = db::Session::defaultSession().connect(
            target.url, {}, {},
            target.kind == demodb::Target::Kind::SQLite ? db::OpenMode::CreateIfMissing
                                                        : db::OpenMode::Existing);
    } catch (const db::DatabaseError& e) {
        say(QStringLiteral("cannot open %1: %2").arg(target.displayUrl, e.message()));
        // Opening may already have created the file, so it is cleaned up, but only if it wasn't
        // there before this run.
        if (target.kind == demodb::Target::Kind::SQLite && !target.sqliteFileExisted)
            removeSqliteFiles(target.sqlitePath);
        return Refused;
    }
    try {
        if (!hostdb::isEmpty(*connection)) {
            say(QStringLiteral("%1 already holds a host database; it was left as it is")
                    .arg(target.displayUrl));
            return Refused;
        }
    } catch (const db::DatabaseError& e) {
        say(QStringLiteral("cannot read %1: %2").arg(target.displayUrl, e.message()));
        return Refused;
    }

    ProgressLine progress;
    demodb::Summary summary;
    try {
        summary = demodb::createDemoDatabase(
            *connection, options,
            [&](const QString& phase, qint64 rows) { progress.update(phase, rows); });
    } catch (const std::exception& e) {
        // Closes the progress line first, so the error starts on a line of its own.
        progress.end();
        // Database errors carry their text as a QString; other exceptions only offer what(), read
        // in the local encoding.
        const auto* dbError = dynamic_cast<const db::DatabaseError*>(&e);
        say(QStringLiteral("failed, nothing was kept: %1")
                .arg(dbError ? dbError->message() : QString::fromLocal8Bit(e.what())));
        // The connection is dropped before its files are deleted, so SQLite no longer has them
        // open.
        connection.reset();
        if (target.kind == demodb::Target::Kind::SQLite && !target.sqliteFileExisted)
            removeSqliteFiles(target.sqlitePath);
        return Failed;
    }
    progress.end();

    if (options.vazio) {
        std::printf("%s: schema created, no data (%.1f s)\n", qPrintable(target.displayUrl),
                    progress.seconds());
    } else {
        if (parser.isSet(verbose))
            for (const auto& t : summary.tables)
                std::printf("%-45s %12lld\n", qPrintable(t.table), static_cast<long long>(t.rows));
        std::printf("%s: %lld rows, %lld titles, scale %d, seed %llu, reference date %s "
                    "(%.1f s)\n",
                    qPrintable(target.displayUrl), static_cast<long long>(summary.totalRows),
                    static_cast<long long>(summary.titles()), options.escala,
                    static_cast<unsigned long long>(options.semente),
                    qPrintable(options.dataReferencia.toString(Qt::ISODate)), progress.seconds());
    }
    // Only a reminder: the database is complete and the exit code stays Ok.
    if (options.rolePassword.isEmpty())
        say(QStringLiteral("note: the application role has no password; set KALMO_ROLE_PASSWORD "
                           "(29 upper-case letters and digits) when creating the database to "
                           "configure it"));
    return Ok;
}
