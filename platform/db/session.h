#pragma once

#include "db_export.h"

#include <QString>
#include <QUrl>
#include <memory>

namespace db
{

class Connection;

// Whether connecting may create the database (SQLite files only; a server database must exist).
enum class OpenMode { Existing, CreateIfMissing };

// A named session. Every connection belongs to exactly one; a database component accepts only
// handles of its own session. Sessions live for the whole process.
class KALMO_DB_EXPORT Session
{
public:
    static Session& named(const QString& name); // created on first use
    static Session& defaultSession() { return named(QStringLiteral("Default")); }

    QString name() const { return m_name; }

    // Opens a connection. url is "sqlite:PATH" (":memory:" allowed) or a libpq
    // "postgresql://" / "postgres://" URI; user and password, when given, override the URI's.
    // The caller owns the connection; throws DatabaseError.
    std::unique_ptr<Connection> connect(const QString& url, const QString& user = {},
                                        const QString& password = {},
                                        OpenMode mode = OpenMode::Existing);

    // The URL with any password removed, fit for messages and logs.
    static QString displayUrl(const QString& url);

    // A "postgresql://" URL as QUrl reads it, for its user, password and parameters. libpq's URIs
    // may name several hosts ("h1:5432,h2:5433", tried in turn as target_session_attrs says),
    // which QUrl does not read: the host list stands as one placeholder host here, and the URL
    // itself goes to libpq unchanged.
    static QUrl parseUrl(const QString& url, QUrl::ParsingMode mode = QUrl::TolerantMode);

    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

private:
    explicit Session(QString name) : m_name(std::move(name)) {}
    QString m_name;
};

} // namespace db
