/*
 * Decides whether a database URL can receive the demo data and fills in a Target describing it.
 * The scheme picks the path: a SQLite path goes through a chain of checks on the file, from cheap
 * file facts to a read-only query, while a PostgreSQL URL is only checked for syntax and no
 * connection is made. Each check returns a message on refusal, and an empty string lets the target
 * through.
 */
#include "target.h"

#include "session.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <sqlite3.h>

namespace demodb
{

namespace
{

const QLatin1String sqlitePrefix("sqlite:");

// The match is case sensitive, so a scheme in capitals ends up as unsupported.
bool isPostgresUrl(const QString& url)
{
    return url.startsWith(QLatin1String("postgresql://")) ||
           url.startsWith(QLatin1String("postgres://"));
}

// Counts the schema objects of an existing SQLite file without opening it for writing.
// Returns -1 when the file cannot be read as a database.
int sqliteObjectCount(const QString& path, QString& error)
{
    sqlite3* handle = nullptr;
    const QByteArray native = QFile::encodeName(path);
    // SQLite can open a file without reading its content, so damage may only show when the query
    // below is prepared or stepped.
    int rc = sqlite3_open_v2(native.constData(), &handle, SQLITE_OPEN_READONLY, nullptr);
    int count = -1;
    if (rc == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        rc = sqlite3_prepare_v2(handle, "SELECT COUNT(*) FROM sqlite_master", -1, &stmt, nullptr);
        if (rc == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
            count = sqlite3_column_int(stmt, 0);
        sqlite3_finalize(stmt);
    }
    // The message belongs to the handle and must be copied before the handle is closed. SQLite
    // usually supplies a handle even when opening fails, so it is closed on that path too.
    if (count < 0)
        error = QString::fromUtf8(sqlite3_errmsg(handle));
    sqlite3_close(handle);
    return count;
}

QString checkSqliteFile(Target& target)
{
    const QFileInfo info(target.sqlitePath);
    // Recorded before the checks that may refuse the path, so it is also true for a directory.
    target.sqliteFileExisted = info.exists();
    if (!info.exists())
        return {};
    if (!info.isFile())
        return QStringLiteral("%1 exists and is not a file").arg(target.sqlitePath);
    if (info.size() == 0)
        return {};

    QFile file(target.sqlitePath);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot read %1: %2").arg(target.sqlitePath, file.errorString());
    // The explicit length keeps the terminating NUL, which is part of the 16-byte header; a
    // shorter file fails the comparison too.
    if (file.read(16) != QByteArray("SQLite format 3\0", 16))
        return QStringLiteral("%1 exists and is not a SQLite database; it was left as it is")
            .arg(target.sqlitePath);
    file.close();

    QString error;
    const int objects = sqliteObjectCount(target.sqlitePath, error);
    if (objects < 0)
        return QStringLiteral("cannot read the database %1: %2").arg(target.sqlitePath, error);
    if (objects > 0)
        return QStringLiteral("%1 already holds a database (%2 schema objects); it was left as it "
                              "is: choose a new file")
            .arg(target.sqlitePath)
            .arg(objects);
    return {};
}

} // namespace

QString checkTarget(const QString& url, Target& target)
{
    // Clears whatever an earlier call left in the caller's object.
    target = Target{};
    target.url = url;
    target.displayUrl = db::Session::displayUrl(url);
    if (url.startsWith(sqlitePrefix)) {
        target.kind = Target::Kind::SQLite;
        target.sqlitePath = url.mid(sqlitePrefix.size());
        if (target.sqlitePath.isEmpty())
            return QStringLiteral("the URL %1 names no file: write sqlite:PATH").arg(url);
        if (target.sqlitePath == QLatin1String(":memory:"))
            return QStringLiteral("an in-memory database would be lost at exit: name a file");
        return checkSqliteFile(target);
    }
    if (isPostgresUrl(url)) {
        target.kind = Target::Kind::PostgreSQL;
        const QUrl parsed(url, QUrl::StrictMode);
        // The message uses displayUrl because the raw URL may carry a password.
        if (!parsed.isValid())
            return QStringLiteral("malformed PostgreSQL URL %1").arg(target.displayUrl);
        return {};
    }
    return QStringLiteral("unsupported database URL %1: expected sqlite:PATH or "
                          "postgresql://USER@HOST:PORT/DATABASE")
        .arg(target.displayUrl);
}

} // namespace demodb
