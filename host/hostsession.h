#pragma once

#include <QLibrary>
#include <QString>
#include <cstdint>
#include <memory>

namespace db
{
class Connection;
}

// The host's side of the plug-in contract: its own connection, the hand-over rows, the plug-in
// loaded by file name and its entry points resolved by name.
class HostSession
{
public:
    using DBSyncFn = void (*)(std::int32_t, void*, std::int32_t);
    using LibExitFn = void (*)();
    using ReportFn = void (*)(std::int32_t, std::uint8_t);

    // Connects through the default session (throws db::DatabaseError). The password comes from
    // the URL or, when the URL has none, from KALMO_PASSWORD.
    explicit HostSession(const QString& url);
    ~HostSession(); // LibExit, unload, then the connection closes

    db::Connection& connection() { return *m_connection; }
    QString displayUrl() const; // without the password

    // The password of a database URL: its user-info part or a "password" query item; failing
    // both, KALMO_PASSWORD.
    static QString passwordOf(const QString& url);

    // Whether the ERP has a company with this code.
    bool companyExists(double company);

    // Makes company the current company of the host's own database session.
    void setCompany(double company);

    // Writes the connection parameters, LANGUAGE and DEFAULT COMPANY as hand-over rows and calls
    // DBSync, all in one transaction that ends with no hand-over row left: the rows carry the
    // password, and no other session ever sees them committed.
    void handOver(int language, double company);

    // Loads the plug-in from folder (throws std::runtime_error with the loader's message when it
    // or one of its required exports is missing).
    void loadPlugin(const QString& folder);
    bool hasReport() const { return m_report != nullptr; }

    void showReport(bool modal);
    void unloadPlugin(); // LibExit first; nothing when not loaded

private:
    QString m_url;
    QString m_password;
    std::unique_ptr<db::Connection> m_connection;
    QLibrary m_plugin;
    DBSyncFn m_dbSync = nullptr;
    LibExitFn m_libExit = nullptr;
    ReportFn m_report = nullptr;
};
