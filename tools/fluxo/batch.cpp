#include "batch.h"

#include "application.h"
#include "cashflowsql.h"
#include "connection.h"
#include "datamodule_library.h"
#include "error.h"
#include "exporterror.h"
#include "hostdb.h"
#include "languagedispatcher.h"
#include "library.h"
#include "outputfile.h"
#include "query.h"
#include "relatoriofluxo.h"
#include "reporterror.h"
#include "session.h"

#include <QElapsedTimer>
#include <QFile>
#include <QUrl>
#include <cstdio>
#include <memory>
#include <unistd.h>

namespace fluxo
{

namespace
{

const QString kAlias = QStringLiteral("Data_Base");

// A lock held elsewhere or a lost connection in plain words, the engine's text as the detail.
QString databaseErrorText(const db::DatabaseError& e)
{
    const QString plain = e.userMessage();
    return plain.isEmpty() ? e.message()
                           : plain + QStringLiteral(" (detalhe: %1)").arg(e.message().simplified());
}

// The text of an exception as the user should read it: the engine's message of a database
// error, the reason of a file or layout failure.
QString errorText(const std::exception& e)
{
    if (const auto* dbError = dynamic_cast<const db::DatabaseError*>(&e))
        return databaseErrorText(*dbError);
    if (const auto* exportError = dynamic_cast<const forms::ExportError*>(&e))
        return exportError->message();
    if (const auto* reportError = dynamic_cast<const report::ReportError*>(&e))
        return reportError->message();
    if (const auto* layoutError = dynamic_cast<const report::LayoutError*>(&e))
        return layoutError->text();
    return ui::exceptionText(e);
}

// The passwords of the run, kept out of every message: the database URL is shown through
// Session::displayUrl, and any text that still carries a password (an engine's message that
// quotes its input) has it blanked.
class Secrets
{
public:
    explicit Secrets(const QString& databaseUrl)
    {
        if (!databaseUrl.contains(QLatin1String("://")))
            return;
        const QUrl url = db::Session::parseUrl(databaseUrl);
        add(url.password(QUrl::FullyDecoded));
        add(url.password(QUrl::FullyEncoded));
    }

    QString scrub(QString text) const
    {
        for (const QString& secret : m_secrets)
            text.replace(secret, QStringLiteral("***"));
        return text;
    }

private:
    void add(const QString& secret)
    {
        // A password of one or two characters would blank ordinary letters of every message.
        if (secret.size() >= 3 && !m_secrets.contains(secret))
            m_secrets << secret;
    }
    QStringList m_secrets;
};

// What escapes the library's guarded handlers reaches the application's exception handler; in
// batch mode it is recorded here, never shown (the program has no QApplication, so the library
// makes no window at all).
class FailureWatch
{
public:
    FailureWatch()
    {
        ui::Application::ensure().setExceptionHandler(
            [this](const std::exception& e) { m_failures << errorText(e); });
    }

    ~FailureWatch()
    {
        if (ui::Application* app = ui::Application::instance())
            app->resetExceptionHandler();
    }
    FailureWatch(const FailureWatch&) = delete;
    FailureWatch& operator=(const FailureWatch&) = delete;

    // Throws the first failure recorded since the last check.
    void check()
    {
        if (m_failures.isEmpty())
            return;
        const QString first = m_failures.first();
        m_failures.clear();
        throw RunError{Failed, first};
    }

private:
    QStringList m_failures;
};

// The library's objects for the run, freed in the library's own order when it ends.
class Library
{
public:
    Library()
    {
        hostdb::install(); // SQLite sessions get the host routines when they open
        frame::startLibrary();
    }
    ~Library()
    {
        frame::libExit();
        ui::Application::destroy();
    }
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;
};

void setParam(QStringList& params, const QString& name, const QString& value)
{
    for (QString& line : params)
        if (line.section(QLatin1Char('='), 0, 0).compare(name, Qt::CaseInsensitive) == 0) {
            line = name + QLatin1Char('=') + value;
            return;
        }
    params << name + QLatin1Char('=') + value;
}

// Database1 opens a connection of its own, as the library does when no host hands it one: the
// deployment's parameters with the command line's URL and current company. User and password
// come from the URL when it carries them, else from the deployment settings (KALMO_USER_NAME,
// KALMO_PASSWORD), so a script need not put a password on a command line others can read.
// Database1AfterConnect then enables the application role and sets the current company.
void openSession(const Options& options)
{
    QStringList params = TDataModule_Library::deploymentDefaults();
    setParam(params, QStringLiteral("SERVER NAME"), options.database);
    if (options.database.contains(QLatin1String("://"))) {
        const QUrl url = db::Session::parseUrl(options.database);
        if (!url.userName().isEmpty())
            setParam(params, QStringLiteral("USER NAME"), url.userName(QUrl::FullyDecoded));
        if (!url.password().isEmpty())
            setParam(params, QStringLiteral("PASSWORD"), url.password(QUrl::FullyDecoded));
    }
    setParam(params, QStringLiteral("DEFAULT COMPANY"), QString::number(options.empresaAtual));
    db::Database& database = DataModule_Library->Database1;
    database.setParams(params);
    try {
        database.open();
    } catch (const db::DatabaseError& e) {
        throw RunError{Failed,
                       QStringLiteral("não foi possível abrir a sessão em %1: %2")
                           .arg(db::Session::displayUrl(options.database), databaseErrorText(e))};
    }
}

bool companyExists(int code)
{
    db::Query query(kAlias);
    query.setSqlText(QStringLiteral("select /*PRG #8142*/ codigo_empresa from kalmo_fis.empresa "
                                    "where codigo_empresa = :codigo_empresa"));
    query.paramByName(QStringLiteral("codigo_empresa")).setInteger(code);
    query.open();
    return !query.eof();
}

void requireCompany(int code, const char* option)
{
    if (code != 0 && !companyExists(code))
        throw RunError{Usage, QStringLiteral("empresa %1 não cadastrada (--%2)")
                                  .arg(code)
                                  .arg(QLatin1String(option))};
}

// The companies the user may see, as the form's look-ups list them. A company outside them
// cannot be chosen in the form, and the report must not silently run for every company instead.
void requirePermitted(qint64 code, const char* option)
{
    if (code == 0)
        return;
    db::Query companies(kAlias);
    companies.setSqlText(cashflow::queryText(cashflow::Sql::Empresa));
    companies.open();
    for (companies.first(); !companies.eof(); companies.next())
        if (companies.fieldByName(QStringLiteral("CODIGO_EMPRESA")).asInteger() == code)
            return;
    throw RunError{Usage, QStringLiteral("empresa %1 não está entre as empresas permitidas ao "
                                         "usuário (--%2)")
                              .arg(code)
                              .arg(QLatin1String(option))};
}

// The form's date edits take days from 1900 on.
void requireDate(const QDate& date, const char* option)
{
    if (date < QDate(1900, 1, 1))
        throw RunError{
            Usage, QStringLiteral("data %1 fora do intervalo aceito (--%2)")
                       .arg(date.toString(QStringLiteral("dd/MM/yyyy")), QLatin1String(option))};
}

// The report's parameters from the options, with the form's defaults: the current company as
// local company, and the opening balance the form proposes unless --saldo-inicial gives one.
cashflow::Parametros parameters(const Options& options)
{
    cashflow::Parametros p;
    p.idioma = options.idioma;
    p.empresaLocal = options.empresaLocal.value_or(options.empresaAtual);
    requirePermitted(p.empresaLocal, options.empresaLocal ? "empresa-local" : "empresa-atual");
    p.empresa = options.empresa;
    requirePermitted(p.empresa, "empresa");
    requireDate(options.inicio, "inicio");
    requireDate(options.fim, "fim");
    requireDate(options.dataBase, "data-base");
    p.inicio = options.inicio;
    p.fim = options.fim;
    p.dataBase = options.dataBase;
    // The options' amounts are money since they were read (parseAmount).
    p.saldoInicial =
        options.saldoInicial
            ? *options.saldoInicial
            : cashflow::RelatorioFluxo::saldoProposto(p.empresaLocal, p.dataBase, p.inicio, p.fim)
                  .value_or(cashflow::Dinheiro());
    static_cast<cashflow::Escolhas&>(p) = options;
    if (!p.analitico()) { // the analytic report's ordering and lists mean nothing to the other
        p.ordenacao = cashflow::Escolhas().ordenacao;
        p.resumoGrupo = false;
    }
    return p;
}

cashflow::RelatorioFluxo::Arquivo fileKind(const Options& options)
{
    switch (options.outputKind) {
    case OutputKind::Xlsx:
        return options.workbook == Workbook::Report
                   ? cashflow::RelatorioFluxo::Arquivo::PlanilhaRelatorio
                   : cashflow::RelatorioFluxo::Arquivo::Planilha;
    case OutputKind::Csv:
        return cashflow::RelatorioFluxo::Arquivo::Csv;
    case OutputKind::Pdf:
        break;
    }
    return cashflow::RelatorioFluxo::Arquivo::Pdf;
}

// The progress line on a terminal, rewritten in place a few times a second; nothing when the
// standard error goes to a file or a pipe (a script's log keeps only what matters).
class Progress
{
public:
    Progress() : m_terminal(::isatty(::fileno(stderr)) == 1) { m_clock.start(); }
    ~Progress()
    {
        if (m_shown)
            std::fputs("\n", stderr);
    }
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    std::function<void(qint64, int)> callback()
    {
        if (!m_terminal)
            return {};
        return [this](qint64 rows, int pages) {
            if (m_clock.elapsed() < 250)
                return;
            m_clock.restart();
            m_shown = true;
            std::fprintf(stderr, "\rkalmo-fluxo: %lld linhas lidas, %d páginas", rows, pages);
            std::fflush(stderr);
        };
    }

private:
    bool m_terminal;
    bool m_shown = false;
    QElapsedTimer m_clock;
};

void writeOutput(cashflow::RelatorioFluxo& report, const cashflow::Parametros& p,
                 const Options& options)
{
    Progress progress;
    try {
        report.grava(p, options.empresaAtual, fileKind(options), options.output,
                     progress.callback());
    } catch (const forms::ExportError& e) {
        // A database failure while rows were read is told as every other database failure of
        // the run is (plain words for a lock or a lost connection, its own exit message).
        if (e.cause()) {
            try {
                std::rethrow_exception(e.cause());
            } catch (const db::DatabaseError&) {
                throw;
            } catch (...) {
            }
        }
        throw;
    }
}

// A standby further behind its primary than --atraso-maximo allows is refused before the report
// reads anything: its figures would be older than the script asked for.
void requireLag(const Options& options, const db::ServerState& servidor)
{
    if (!options.atrasoMaximo || !servidor.standby)
        return;
    const QString ate = cashflow::RelatorioFluxo::dadosAte(servidor);
    const QString detalhe = ate.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(ate);
    if (!servidor.lagSeconds)
        throw RunError{Failed, QStringLiteral("o servidor réplica não informa o seu atraso em "
                                              "relação ao principal, e --atraso-maximo %1 pede "
                                              "que ele seja conhecido%2")
                                   .arg(*options.atrasoMaximo)
                                   .arg(detalhe)};
    if (*servidor.lagSeconds > *options.atrasoMaximo)
        throw RunError{Failed, QStringLiteral("o servidor réplica está %1 s atrás do principal, "
                                              "mais que --atraso-maximo %2%3")
                                   .arg(qint64(*servidor.lagSeconds))
                                   .arg(*options.atrasoMaximo)
                                   .arg(detalhe)};
}

QString run(const Options& options)
{
    if (const QString problem = report::destinationProblem(options.output); !problem.isEmpty())
        throw RunError{Failed, problem};
    // The earlier run is read before the database is touched: a file that will not do stops
    // the run at once.
    std::optional<cashflow::EmissaoFluxo> anterior;
    if (!options.compareWith.isEmpty()) {
        try {
            anterior = cashflow::leEmissao(options.compareWith);
        } catch (const cashflow::ComparacaoInvalida& e) {
            throw RunError{Usage, e.mensagem()};
        }
    }

    Library library;
    FailureWatch watch;
    DataModule_Library->siLangDispatcher_Main->setActiveLanguage(options.idioma);
    openSession(options);
    db::Connection& connection = DataModule_Library->Database1.connection();
    requireLag(options, connection.serverState());
    // Everything the report reads, one snapshot that nothing can write through (a standby
    // serves it as its primary would).
    db::ReadOnlyTransaction leitura(connection);
    requireCompany(options.empresaAtual, "empresa-atual");
    requireCompany(options.empresa, "empresa");
    if (options.empresaLocal)
        requireCompany(*options.empresaLocal, "empresa-local");

    cashflow::RelatorioFluxo report;
    report.comparaCom(std::move(anterior), options.compareWith);
    if (options.analitico()) {
        // The analytic layout is read before any query runs: a layout that cannot be read
        // fails the run at once.
        try {
            report.ppReport3();
        } catch (const std::exception& e) {
            throw RunError{Failed,
                           QStringLiteral("formato analítico indisponível: %1").arg(errorText(e))};
        }
    }
    // A standby cancels a statement that holds back the changes it replays; the output was
    // not written (it goes to a temporary file first) and the report writes nothing to the
    // database, so the run starts once more on the same server, on a fresh snapshot.
    for (int tentativa = 1;; ++tentativa) {
        try {
            const cashflow::Parametros p = parameters(options);
            watch.check();
            writeOutput(report, p, options);
            break;
        } catch (const cashflow::ParametroInvalido& e) {
            throw RunError{Usage, e.mensagem()};
        } catch (const cashflow::ComparacaoInvalida& e) {
            throw RunError{Usage, e.mensagem()};
        } catch (const db::DatabaseError& e) {
            if (e.kind() != db::DatabaseError::Kind::RecoveryConflict || tentativa > 1 ||
                !leitura.active())
                throw;
            std::fprintf(stderr, "kalmo-fluxo: %s\nkalmo-fluxo: nova tentativa no mesmo servidor\n",
                         e.userMessage().toLocal8Bit().constData());
            std::fflush(stderr);
            leitura.restart();
        }
    }
    try {
        watch.check();
    } catch (const RunError&) {
        // A handler failed while a complete file was written: the file does not stand.
        QFile::remove(options.output);
        throw;
    }
    const QString alerta = report.alerta().texto();
    leitura.end();
    return alerta;
}

} // namespace

QString runReport(const Options& options)
{
    const Secrets secrets(options.database);
    try {
        return run(options);
    } catch (const RunError& e) {
        throw RunError{e.code, secrets.scrub(e.message)};
    } catch (const db::DatabaseError& e) {
        throw RunError{Failed, secrets.scrub(QStringLiteral("erro do banco de dados: ") +
                                             databaseErrorText(e))};
    } catch (const std::exception& e) {
        throw RunError{Failed, secrets.scrub(errorText(e))};
    }
}

} // namespace fluxo
