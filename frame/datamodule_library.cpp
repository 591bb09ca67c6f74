#include "datamodule_library.h"

#include "connection.h"
#include "error.h"

#include "languagedispatcher.h"
#include "lookandfeel.h"
#include "query.h"
#include "settings.h"
#include "stylerepository.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <cmath>

TDataModule_Library* DataModule_Library = nullptr;

namespace
{

// Constant-initialised: the library's objects are made while it loads, possibly before the
// dynamic initialisers of this file have run.
constexpr QLatin1String kAlias("Data_Base");

// Hand-over rows are the rows of kalmo.kalmo_session whose name begins with these five
// characters. The prefix is compared exactly (a LIKE would ignore case on SQLite, and the
// asterisks are ordinary characters).
constexpr QLatin1String kHandOverPrefix("*BDE*");

// One row is one parameter: a line break inside a name or value would smuggle further lines
// into the parameter list, so it becomes a space.
QString oneLine(QString text)
{
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

// DEFAULT COMPANY as a number, read with the process's number format; 1 when it is missing or
// not a number.
double defaultCompany(const db::Database& database)
{
    bool ok = false;
    const double value =
        QLocale().toDouble(database.paramValue(QStringLiteral("DEFAULT COMPANY")).trimmed(), &ok);
    return ok && std::isfinite(value) ? value : 1.0;
}

void setCompany(db::Query& query, double company)
{
    query.setSqlText(QStringLiteral("BEGIN KALMO.PKG_KALMO.SET_EMPRESA(:empresa); END;"));
    query.paramByName(QStringLiteral("empresa")).setFloat(company);
    query.execSql();
}

} // namespace

TDataModule_Library::TDataModule_Library(QObject* owner)
    : QObject(owner), Database1(kAlias), siLangDispatcher_Main(new ui::LanguageDispatcher(this)),
      lookAndFeelLocalizer(new ui::LookAndFeelLocalizer(this)),
      Main_StyleRepository(mainStyleRepository())
{
    setObjectName(QStringLiteral("DataModule_Library"));
    siLangDispatcher_Main->setObjectName(QStringLiteral("siLangDispatcher_Main"));
    Database1.setDriverName(QStringLiteral("ORACLE"));
    Database1.setSessionName(QStringLiteral("Default"));
    Database1.setParams(deploymentDefaults());
    Database1.afterConnect = [this](db::Database& database) { Database1AfterConnect(database); };
    siLangDispatcher_Main->setActiveLanguage(ui::LanguageDispatcher::Portuguese);
    DataModuleCreate();
}

TDataModule_Library::~TDataModule_Library()
{
    if (DataModule_Library == this)
        DataModule_Library = nullptr;
}

QStringList TDataModule_Library::deploymentDefaults()
{
    auto line = [](const char* name, const QString& value) {
        return QLatin1String(name) + QLatin1Char('=') + value;
    };
    return {
        line("SERVER NAME", frame::serverNameSetting()),
        line("NET PROTOCOL", QStringLiteral("TNS")),
        line("OPEN MODE", QStringLiteral("READ/WRITE")),
        line("SCHEMA CACHE SIZE", QStringLiteral("8")),
        line("LANGDRIVER", QStringLiteral("BLLT1PT0")),
        line("SQLQRYMODE", QStringLiteral("SERVER")),
        line("SQLPASSTHRU MODE", QStringLiteral("SHARED AUTOCOMMIT")),
        line("SCHEMA CACHE TIME", QStringLiteral("-1")),
        line("MAX ROWS", QStringLiteral("-1")),
        line("BATCH COUNT", QStringLiteral("200")),
        line("ENABLE SCHEMA CACHE", QStringLiteral("FALSE")),
        line("SCHEMA CACHE DIR", QString()),
        line("ENABLE BCD", QStringLiteral("FALSE")),
        line("ENABLE INTEGERS", QStringLiteral("FALSE")),
        line("LIST SYNONYMS", QStringLiteral("NONE")),
        line("ROWSET SIZE", QStringLiteral("20")),
        line("BLOBS TO CACHE", QStringLiteral("6144")),
        line("BLOB SIZE", QStringLiteral("8192")),
        line("USER NAME", frame::userNameSetting()),
        line("PASSWORD", frame::passwordSetting()),
        line("DEFAULT COMPANY", QStringLiteral("1")),
    };
}

void TDataModule_Library::attachHostSession(void* handle)
{
    Database1.close(); // closes every dataset on it first, also those of open report forms
    Database1.adoptHandle(handle);
    const QString parameters = LeParametrosSessao();
    Database1.releaseHandle();
    Database1.setParamsText(parameters);
    Database1.adoptHandle(handle);

    bool ok = false;
    const int language = Database1.paramValue(QStringLiteral("LANGUAGE")).trimmed().toInt(&ok);
    siLangDispatcher_Main->setActiveLanguage(ok ? language : ui::LanguageDispatcher::Portuguese);
}

QString TDataModule_Library::LeParametrosSessao()
{
    db::Query query(kAlias);
    // Oracle puts null orders last; say so, since SQLite would put them first.
    query.setSqlText(
        QStringLiteral("SELECT * FROM kalmo.kalmo_session WHERE substr(name, 1, 5) = :prefixo "
                       "ORDER BY CASE WHEN n_value IS NULL THEN 1 ELSE 0 END, n_value"));
    query.paramByName(QStringLiteral("prefixo")).setText(kHandOverPrefix);
    query.open();
    QString text;
    for (query.first(); !query.eof(); query.next()) {
        QString name = query.fieldByName(QStringLiteral("name")).asText();
        name.remove(kHandOverPrefix);
        text += oneLine(name) + QLatin1Char('=') +
                oneLine(query.fieldByName(QStringLiteral("c_value")).asText()) +
                QLatin1String("\r\n");
    }
    // A standby (or a read-only session) cannot delete them: they were written on the primary,
    // and whoever writes the next hand-over there deletes them first.
    if (Database1.connection().serverState().readOnly)
        return text;
    query.setSqlText(
        QStringLiteral("DELETE FROM kalmo.kalmo_session WHERE substr(name, 1, 5) = :prefixo"));
    query.paramByName(QStringLiteral("prefixo")).setText(kHandOverPrefix);
    query.execSql();
    return text;
}

void TDataModule_Library::SetEmpresa(double codigo_empresa)
{
    db::Query query(kAlias);
    setCompany(query, codigo_empresa);
}

void TDataModule_Library::Database1AfterConnect(db::Database& database)
{
    db::Query query(kAlias);
    // The application role's password is a deployment setting and goes to the database only as
    // a bound value.
    const QString senha = frame::rolePasswordSetting();
    if (senha.isEmpty())
        // Said plainly: without the setting the database could only answer "wrong password".
        throw db::DatabaseError(QStringLiteral(
            "A senha do papel KALMO_USER não está configurada: defina a variável de ambiente "
            "KALMO_ROLE_PASSWORD ou role_password na seção [database] de Kalmo/kalmo_fluxo.ini."));
    query.setSqlText(QStringLiteral("BEGIN KALMO.SET_ROLE(:papel, :senha); END;"));
    query.paramByName(QStringLiteral("papel")).setText(QStringLiteral("KALMO_USER"));
    query.paramByName(QStringLiteral("senha")).setText(senha);
    query.execSql();

    query.setSqlText(QStringLiteral("BEGIN KALMO.SET_NLS_PARAMETERS; END;"));
    query.execSql();

    setCompany(query, defaultCompany(database));
}

void TDataModule_Library::DataModuleCreate()
{
    if (QCoreApplication::instance())
        loadLookAndFeelTranslation(QCoreApplication::applicationDirPath());
}

void TDataModule_Library::loadLookAndFeelTranslation(const QString& folder)
{
    const QString path = QDir(folder).filePath(ui::LookAndFeelLocalizer::fileName());
    if (!QFileInfo::exists(path) || !lookAndFeelLocalizer->loadTable(path))
        return;                              // no table: the widgets keep their built-in texts
    lookAndFeelLocalizer->selectLanguage(1); // the second language of the file
    lookAndFeelLocalizer->setActive(true);
}
