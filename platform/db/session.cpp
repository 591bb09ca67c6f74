#include "session.h"

#include "connection.h"
#include "driver.h"
#include "error.h"

#include <QMutex>
#include <QUrl>
#include <QUrlQuery>
#include <map>

namespace db
{

const Dialect& Dialect::of(Engine engine)
{
    return engine == Engine::SQLite ? sqliteDialect() : postgresDialect();
}

Session& Session::named(const QString& name)
{
    static QMutex mutex;
    static std::map<QString, std::unique_ptr<Session>> sessions;
    QMutexLocker lock(&mutex);
    const QString key = name.toUpper();
    auto it = sessions.find(key);
    if (it == sessions.end())
        it = sessions.emplace(key, std::unique_ptr<Session>(new Session(name))).first;
    return *it->second;
}

QString Session::displayUrl(const QString& url)
{
    if (!url.contains(QLatin1String("://")))
        return url; // sqlite:PATH and other forms without user information
    QUrl parsed(url);
    if (!parsed.isValid())
        return QStringLiteral("<malformed URL>");
    parsed.setPassword(QString());
    QUrlQuery query(parsed);
    if (query.hasQueryItem(QStringLiteral("password"))) {
        query.removeAllQueryItems(QStringLiteral("password"));
        parsed.setQuery(query);
    }
    return parsed.toString();
}

std::unique_ptr<Connection> Session::connect(const QString& url, const QString& user,
                                             const QString& password, OpenMode mode)
{
    if (url.startsWith(QLatin1String("sqlite:"))) {
        const QString path = url.mid(7);
        if (path.isEmpty())
            throw DatabaseError(
                QStringLiteral("Malformed database URL \"%1\": no file after sqlite:").arg(url));
        auto driver = openSqlite(path, mode == OpenMode::CreateIfMissing);
        return std::unique_ptr<Connection>(
            new Connection(*this, Engine::SQLite, url, user, std::move(driver)));
    }
    if (url.startsWith(QLatin1String("postgresql://")) ||
        url.startsWith(QLatin1String("postgres://"))) {
        const QUrl parsed(url, QUrl::StrictMode);
        if (!parsed.isValid())
            throw DatabaseError(
                QStringLiteral("Malformed database URL \"%1\"").arg(displayUrl(url)));
        auto driver = openPostgres(url, user, password);
        const QString shownUser = user.isEmpty() ? parsed.userName() : user;
        return std::unique_ptr<Connection>(new Connection(
            *this, Engine::PostgreSQL, displayUrl(url), shownUser, std::move(driver)));
    }
    throw DatabaseError(QStringLiteral("Malformed database URL \"%1\": expected sqlite:PATH or "
                                       "postgresql://[user@]host[:port]/database")
                            .arg(displayUrl(url)));
}

} // namespace db
