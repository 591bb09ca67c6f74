/*
 * Opens the host's database connection, loads the plug-in and gives it that connection together
 * with settings rows in a session table. The constructor connects, loadPlugin resolves the entry
 * points, and handOver then writes the rows and calls DBSync. The function pointers are null while
 * no plug-in is loaded, so handOver and showReport skip their calls. The plug-in must go before
 * the connection, whose handle it was given.
 */
#include "hostsession.h"

#include "connection.h"
#include "session.h"

#include <QDir>
#include <QUrl>
#include <QUrlQuery>
#include <QVariantMap>
#include <stdexcept>

QString HostSession::passwordOf(const QString& url)
{
    const QUrl parsed(url);
    QString password = parsed.password();
    // FullyDecoded undoes percent escapes, so password=a%40b yields "a@b".
    if (password.isEmpty())
        password = QUrlQuery(parsed).queryItemValue(QStringLiteral("password"), QUrl::FullyDecoded);
    return password.isEmpty() ? qEnvironmentVariable("KALMO_PASSWORD") : password;
}

HostSession::HostSession(const QString& url)
    : m_url(url), m_password(passwordOf(url)),
      m_connection(db::Session::defaultSession().connect(url, {}, m_password))
{
}

HostSession::~HostSession()
{
    // Runs before the members are destroyed, so LibExit still finds the connection open.
    unloadPlugin();
}

QString HostSession::displayUrl() const
{
    return db::Session::displayUrl(m_url);
}

bool HostSession::companyExists(double company)
{
    const db::RowSet rows = m_connection->exec(
        QStringLiteral(
            "SELECT codigo_empresa FROM kalmo_fis.empresa WHERE codigo_empresa = :empresa"),
        {{QStringLiteral("empresa"), company}});
    return !rows.rows.empty();
}

void HostSession::setCompany(double company)
{
    m_connection->exec(QStringLiteral("BEGIN KALMO.PKG_KALMO.SET_EMPRESA(:empresa); END;"),
                       {{QStringLiteral("empresa"), company}});
}

void HostSession::handOver(int language, double company)
{
    struct Row {
        const char* name;
        QString value;
    };
    std::vector<Row> rows = {
        {"SERVER NAME", displayUrl()},
        {"USER NAME", m_connection->userName()},
    };
    // Left out when empty, which moves the later rows up: LANGUAGE is numbered 4 with a password
    // and 3 without.
    if (!m_password.isEmpty())
        rows.push_back({"PASSWORD", m_password});
    rows.push_back({"LANGUAGE", QString::number(language)});
    rows.push_back({"DEFAULT COMPANY", QString::number(company)});

    // The five characters match substr(name, 1, 5) in both deletes; a full name is
    // "*BDE*LANGUAGE".
    const QString prefix = QStringLiteral("*BDE*");
    m_connection->begin();
    try {
        // Clears rows left under the prefix, so the plug-in finds just this hand-over's values.
        m_connection->exec(
            QStringLiteral("DELETE FROM kalmo.kalmo_session WHERE substr(name, 1, 5) = :prefixo"),
            {{QStringLiteral("prefixo"), prefix}});
        int order = 0;
        for (const Row& row : rows)
            m_connection->exec(
                QStringLiteral("INSERT INTO kalmo.kalmo_session (name, c_value, n_value) "
                               "VALUES (:nome, :valor, :ordem)"),
                {{QStringLiteral("nome"), prefix + QLatin1String(row.name)},
                 {QStringLiteral("valor"), row.value},
                 {QStringLiteral("ordem"), ++order}});
        // Runs on the same connection inside the open transaction, so the plug-in can read rows
        // not yet committed. Its errors do not come back as exceptions, so the commit below still
        // follows them.
        if (m_dbSync)
            m_dbSync(0, m_connection->handle(), 0); // shows its own errors
        // Whatever the plug-in did not consume goes before anything is committed.
        m_connection->exec(
            QStringLiteral("DELETE FROM kalmo.kalmo_session WHERE substr(name, 1, 5) = :prefixo"),
            {{QStringLiteral("prefixo"), prefix}});
        m_connection->commit();
    } catch (...) {
        // Takes the password row back with the others before the caller sees the error.
        m_connection->rollback();
        throw;
    }
}

void HostSession::loadPlugin(const QString& folder)
{
    // QLibrary adds the platform's prefix and suffix, such as libkalmo_fluxo.so on Linux.
    m_plugin.setFileName(QDir(folder).filePath(QStringLiteral("kalmo_fluxo")));
    if (!m_plugin.load())
        throw std::runtime_error(m_plugin.errorString().toStdString());
    m_dbSync = reinterpret_cast<DBSyncFn>(m_plugin.resolve("DBSync"));
    m_libExit = reinterpret_cast<LibExitFn>(m_plugin.resolve("LibExit"));
    // The report's entry point arrives with the report form; the menu waits for it.
    m_report = reinterpret_cast<ReportFn>(m_plugin.resolve("Ex_F_RFluxoCaixaFrigorifico"));
    if (!m_dbSync || !m_libExit) {
        const QString file = m_plugin.fileName();
        m_plugin.unload();
        // Addresses in an unloaded library must not be called, and a null m_report also keeps
        // hasReport() false.
        m_dbSync = nullptr, m_libExit = nullptr, m_report = nullptr;
        throw std::runtime_error(
            QStringLiteral("%1 não exporta DBSync e LibExit.").arg(file).toStdString());
    }
}

void HostSession::showReport(bool modal)
{
    if (m_report)
        m_report(0, modal ? 1 : 0);
}

void HostSession::unloadPlugin()
{
    if (!m_plugin.isLoaded())
        return;
    // Must come before unload(), while the plug-in's code is still mapped.
    if (m_libExit)
        m_libExit();
    m_dbSync = nullptr, m_libExit = nullptr, m_report = nullptr;
    m_plugin.unload();
}
