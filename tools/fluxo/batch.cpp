#include "batch.h"

#include "csvfile.h"
#include "destination.h"

#include "application.h"
#include "datamodule_library.h"
#include "datetimeedit.h"
#include "dblookupcombobox.h"
#include "error.h"
#include "exporterror.h"
#include "hostdb.h"
#include "languagedispatcher.h"
#include "library.h"
#include "numedit.h"
#include "query.h"
#include "radiogroup.h"
#include "reporterror.h"
#include "rfluxocaixafrigorifico.h"
#include "session.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QMessageBox>
#include <QTimer>
#include <QUrl>
#include <memory>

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
        const QUrl url(databaseUrl);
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

// What escapes the form's guarded handlers reaches the application's exception handler; in
// batch mode it is recorded here, never shown. A modal window should never open in batch mode;
// should one open all the same (a message of some handler), it is closed at once and counts as
// a failure with its text, so the run cannot hang on a window nobody sees.
class FailureWatch : public QObject
{
public:
    FailureWatch()
    {
        ui::Application::ensure().setExceptionHandler(
            [this](const std::exception& e) { m_failures << errorText(e); });
        connect(&m_timer, &QTimer::timeout, this, [this] { closeModalWindow(); });
        m_timer.start(20);
    }

    ~FailureWatch() override
    {
        if (ui::Application* app = ui::Application::instance())
            app->resetExceptionHandler();
    }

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
    void closeModalWindow()
    {
        QWidget* window = QApplication::activeModalWidget();
        if (!window)
            return;
        const auto* box = qobject_cast<QMessageBox*>(window);
        m_failures << (box ? box->text()
                           : QStringLiteral("janela inesperada: ") + window->windowTitle());
        if (auto* dialog = qobject_cast<QDialog*>(window))
            dialog->reject();
        else
            window->close();
    }

    QStringList m_failures;
    QTimer m_timer;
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
        const QUrl url(options.database);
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

// The look-ups list the companies the user may see; a company outside them cannot be chosen in
// the form, and the report would silently run for all companies instead.
void chooseCompany(TDBLookupComboBox& box, int code, const char* option)
{
    box.setKeyValue(code);
    if (box.KeyValue().isNull() || box.KeyValue().toLongLong() != code)
        throw RunError{Usage, QStringLiteral("empresa %1 não está entre as empresas permitidas "
                                             "ao usuário (--%2)")
                                  .arg(code)
                                  .arg(QLatin1String(option))};
}

void setDate(TDateTimeEdit& edit, const QDate& date, const char* option)
{
    edit.setDate(date);
    if (edit.date() != date)
        throw RunError{
            Usage, QStringLiteral("data %1 fora do intervalo aceito (--%2)")
                       .arg(date.toString(QStringLiteral("dd/MM/yyyy")), QLatin1String(option))};
}

// The controls set in tab order, as the user goes through them; leaving the base date proposes
// the opening balance, which a given --saldo-inicial replaces.
void fillForm(TF_RFluxoCaixaFrigorifico& form, const Options& options)
{
    form.FormShow(); // the look-ups, today's dates, the current company, the synthetic format
    // FormShow chose the current company as local company, or nothing when the user may not see
    // it; that must not pass for "all companies".
    if (options.empresaLocal)
        chooseCompany(*form.DBLookupComboBox2, *options.empresaLocal, "empresa-local");
    else
        chooseCompany(*form.DBLookupComboBox2, options.empresaAtual, "empresa-atual");
    chooseCompany(*form.DBLookupComboBox1, options.empresa, "empresa");
    setDate(*form.AdrockDateTimeEdit3, options.inicio, "inicio");
    setDate(*form.AdrockDateTimeEdit2, options.fim, "fim");
    setDate(*form.AdrockDateTimeEdit1, options.dataBase, "data-base");
    if (options.saldoInicial)
        form.NumEdit1->setValue(*options.saldoInicial);
    else
        form.BuscaSaldo();

    // Choosing a format raises rgFormatoClick, which resets the ordering and the summary box.
    form.rgFormato->setItemIndex(options.format == Format::Analytic ? 1 : 0);
    if (options.format == Format::Analytic) {
        form.rgOrdenacao->setItemIndex(static_cast<int>(options.ordering));
        form.CheckGrupoFinanceiro->setChecked(options.resumoGrupo);
    }
    form.cbIncluirValoresVencidos->setChecked(options.vencidos);
    form.cbComprasSuprimentos->setChecked(options.previsaoCompras);
    form.cbComprasGado->setChecked(options.previsaoGado);
    form.cbPrevisoesComissao->setChecked(options.previsaoComissao);
    form.cbPrevisoesFrete->setChecked(options.previsaoFrete);
}

// The report query's rows: the same steps as an output up to the layout (the financial
// parameter read, the queries closed), then the query opened, which binds the controls.
db::Query& openReportQuery(TF_RFluxoCaixaFrigorifico& form)
{
    form.preparaSaida();
    db::Query& query = form.consultaDoFormato();
    query.open();
    return query;
}

void writeOutput(TF_RFluxoCaixaFrigorifico& form, const Options& options)
{
    switch (options.outputKind) {
    case OutputKind::Pdf:
        form.gravaPdf(options.output);
        break;
    case OutputKind::Xlsx:
        form.XLS.writeTyped(openReportQuery(form), options.output); // exportar_excel2's workbook
        break;
    case OutputKind::Csv:
        writeCsv(openReportQuery(form), options.output);
        break;
    }
}

void run(const Options& options)
{
    if (const QString problem = destinationProblem(options.output); !problem.isEmpty())
        throw RunError{Failed, problem};

    Library library;
    FailureWatch watch;
    DataModule_Library->siLangDispatcher_Main->setActiveLanguage(options.idioma);
    openSession(options);
    requireCompany(options.empresaAtual, "empresa-atual");
    requireCompany(options.empresa, "empresa");
    if (options.empresaLocal)
        requireCompany(*options.empresaLocal, "empresa-local");

    auto form = std::make_unique<TF_RFluxoCaixaFrigorifico>();
    F_RFluxoCaixaFrigorifico = form.get();
    form->setModoLote(true);
    if (options.format == Format::Analytic) {
        // The analytic layout is read before any query runs: a layout that cannot be read
        // fails the run at once.
        try {
            form->ppReport3();
        } catch (const std::exception& e) {
            throw RunError{Failed,
                           QStringLiteral("formato analítico indisponível: %1").arg(errorText(e))};
        }
    }
    fillForm(*form, options);
    watch.check();
    writeOutput(*form, options);
    try {
        watch.check();
    } catch (const RunError&) {
        // A handler failed while a complete file was written: the file does not stand.
        QFile::remove(options.output);
        throw;
    }
}

} // namespace

void runReport(const Options& options)
{
    const Secrets secrets(options.database);
    try {
        run(options);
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
