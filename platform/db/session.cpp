/*
 * Finds or creates named sessions and opens database connections from URLs. connect picks the
 * engine by the URL's prefix, has the matching driver opened and wraps it in a Connection tied to
 * the session; a URL of neither form ends in a DatabaseError. parseUrl swaps a list of hosts for a
 * placeholder that QUrl accepts, and displayUrl puts the list back once the password is gone.
 */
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

// Case does not count: "default" and "DEFAULT" give one session, which keeps the spelling of the
// first call. Nothing is erased from the map and each session sits behind its own pointer, so the
// reference stays valid as the map grows.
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

namespace
{

// Stands for a list of hosts while QUrl reads the rest of a URL: a name no host has (".invalid"
// is reserved), in lower case as QUrl writes host names.
const QLatin1String kHostList("kalmo-host-list.invalid");

// Where the host list of a URL lies (after the user information, up to the path or the
// parameters), when it names more than one host; {-1, 0} otherwise.
std::pair<qsizetype, qsizetype> hostListSpan(const QString& url)
{
    const qsizetype scheme = url.indexOf(QLatin1String("://"));
    if (scheme < 0)
        return {-1, 0};
    const qsizetype from = scheme + 3;
    qsizetype to = url.size();
    for (const QChar end : {QLatin1Char('/'), QLatin1Char('?'), QLatin1Char('#')})
        if (const qsizetype at = url.indexOf(end, from); at >= 0 && at < to)
            to = at;
    // The search runs backwards from the end of the host part, so an '@' in the path or parameters
    // does not count.
    const qsizetype at = url.lastIndexOf(QLatin1Char('@'), to - 1);
    const qsizetype hosts = at >= from ? at + 1 : from;
    if (!url.mid(hosts, to - hosts).contains(QLatin1Char(',')))
        return {-1, 0};
    return {hosts, to - hosts};
}

} // namespace

QUrl Session::parseUrl(const QString& url, QUrl::ParsingMode mode)
{
    const auto [from, length] = hostListSpan(url);
    if (from < 0)
        return QUrl(url, mode);
    QString single = url;
    single.replace(from, length, kHostList);
    return QUrl(single, mode);
}

QString Session::displayUrl(const QString& url)
{
    if (!url.contains(QLatin1String("://")))
        return url; // sqlite:PATH and other forms without user information
    QUrl parsed = parseUrl(url);
    // The text itself is not shown, since a password in it could not be located and removed.
    if (!parsed.isValid())
        return QStringLiteral("<malformed URL>");
    parsed.setPassword(QString());
    // libpq also accepts the password as a URL parameter, so clearing the user information is not
    // enough.
    QUrlQuery query(parsed);
    if (query.hasQueryItem(QStringLiteral("password"))) {
        query.removeAllQueryItems(QStringLiteral("password"));
        parsed.setQuery(query);
    }
    QString shown = parsed.toString();
    if (const auto [from, length] = hostListSpan(url); from >= 0)
        shown.replace(kHostList, url.mid(from, length));
    return shown;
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
        // Parsed only to check the form and find the user name; the driver gets the URL as given,
        // host list included.
        const QUrl parsed = parseUrl(url, QUrl::StrictMode);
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
