#include "driver.h"
#include "error.h"

#include <atomic>
#include <cstring>
#include <libpq-fe.h>
#include <unordered_map>

namespace db
{

namespace
{

// Type identifiers of the PostgreSQL catalogue that the driver maps.
enum Oid_ : Oid {
    kBool = 16,
    kInt8 = 20,
    kInt2 = 21,
    kInt4 = 23,
    kText = 25,
    kOid = 26,
    kFloat4 = 700,
    kFloat8 = 701,
    kDate = 1082,
    kTimestamp = 1114,
    kTimestampTz = 1184,
    kNumeric = 1700
};

FieldType typeOf(Oid oid)
{
    switch (oid) {
    case kInt2:
    case kInt4:
    case kInt8:
    case kOid:
        return FieldType::Integer;
    case kFloat4:
    case kFloat8:
    case kNumeric:
        return FieldType::Float;
    case kDate:
        return FieldType::Date;
    case kTimestamp:
    case kTimestampTz:
        return FieldType::DateTime;
    case kBool:
        return FieldType::Boolean;
    default:
        return FieldType::Text;
    }
}

QVariant parseCell(const char* text, int length, FieldType type)
{
    const QString s = QString::fromUtf8(text, length);
    switch (type) {
    case FieldType::Integer:
        return QVariant(s.toLongLong());
    case FieldType::Float:
        return QVariant(s.toDouble());
    case FieldType::Date:
        return QVariant(QDate::fromString(s, Qt::ISODate));
    case FieldType::DateTime:
        return QVariant(variantToDateTime(QVariant(s)));
    case FieldType::Boolean:
        return QVariant(s == QLatin1String("t"));
    default:
        return QVariant(s);
    }
}

QString resultError(PGresult* res, PGconn* conn)
{
    QString message = QString::fromUtf8(res ? PQresultErrorMessage(res) : PQerrorMessage(conn));
    return message.trimmed();
}

// The failures a user must read differently, by SQLSTATE; a connection that went bad is lost
// whatever the server managed to say.
DatabaseError::Kind kindOf(PGresult* res, PGconn* conn)
{
    if (PQstatus(conn) == CONNECTION_BAD)
        return DatabaseError::Kind::ConnectionLost;
    const char* field = res ? PQresultErrorField(res, PG_DIAG_SQLSTATE) : nullptr;
    const QByteArray state(field ? field : "");
    if (state == "55P03") // lock_not_available
        return DatabaseError::Kind::Locked;
    if (state == "57014") // query_canceled: statement_timeout
        return DatabaseError::Kind::Timeout;
    // serialization_failure: a report reads in a read-only transaction, which never fails to
    // serialize on a primary, so this is a standby cancelling it for a replication conflict.
    // A standby's deadlock with its replay comes as deadlock_detected: in the same words when
    // the replay finds it, as a plain deadlock when the session's own check finds it first (on
    // a loaded server); a session of a hot standby, which writes nothing, deadlocks with nothing
    // else.
    const char* primary = res ? PQresultErrorField(res, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    const char* standby = PQparameterStatus(conn, "in_hot_standby");
    if (state == "40001" ||
        (state == "40P01" && ((primary && std::strstr(primary, "conflict with recovery")) ||
                              (standby && std::strcmp(standby, "on") == 0))))
        return DatabaseError::Kind::RecoveryConflict;
    if (state.startsWith("08") || state == "57P01" || state == "57P02" || state == "57P03")
        return DatabaseError::Kind::ConnectionLost; // connection_exception, shutdowns
    return DatabaseError::Kind::Other;
}

// PostgreSQL keeps schemas: a host schema's objects keep their names, a package's routines are
// named package__routine in the schema.
class PostgresDialect final : public Dialect
{
public:
    QString placeholder(int position) const override
    {
        return QLatin1Char('$') + QString::number(position);
    }
    QString comment(const QString& text) const override
    {
        // PostgreSQL nests block comments; an opener inside one would swallow the rest.
        if (!text.startsWith(QLatin1String("/*")) || text.size() < 4)
            return text;
        QString body = text.mid(2, text.size() - 4);
        body.replace(QLatin1String("/*"), QLatin1String("/ *"));
        return QLatin1String("/*") + body + QLatin1String("*/");
    }
    QString currentTimestamp() const override { return QStringLiteral("LOCALTIMESTAMP(0)"); }
    QString currentUser() const override { return QStringLiteral("CURRENT_USER"); }
    QString schemaObject(const QString& schema, const QString& name) const override
    {
        return schema + QLatin1Char('.') + name;
    }
    QString packageRoutine(const QString& schema, const QString& package,
                           const QString& routine) const override
    {
        return schema + QLatin1Char('.') + package + QStringLiteral("__") + routine;
    }
    // A database made without a locale (initdb --no-locale) changes only ASCII letters; ICU's
    // root locale changes every letter, whatever the database's own settings.
    QString unicodeCaseCollation() const override { return QStringLiteral("\"und-x-icu\""); }
};

class PostgresDriver;

// One statement's result. Whole: the single result of the statement, its rows parsed as they are
// handed over. Incremental: libpq's single-row mode, one result per row as the server sends it,
// so the client never holds more than the rows not yet handed over. The connection carries one
// statement at a time: another statement started while a stream is still reading makes the
// stream read the rest of its rows first (see PostgresDriver::settle).
class PgStream final : public RowStream
{
public:
    PgStream(PostgresDriver& driver, bool incremental);
    ~PgStream() override;
    bool fetch(std::vector<std::vector<QVariant>>& rows, size_t max) override;
    // Reads what is left of the result into memory, freeing the connection.
    void readRest();

private:
    PGresult* next(); // the next result of the statement, null at the end; throws on an error
    void take(PGresult* res, int row, std::vector<QVariant>& out) const;
    void finish();

    PostgresDriver& m_driver;
    bool m_incremental;
    PGresult* m_whole = nullptr; // a whole result, or the first row of an incremental one
    int m_wholeRow = 0;
    std::vector<std::vector<QVariant>> m_rest; // read early by readRest
    size_t m_restPos = 0;
    std::exception_ptr m_restError; // a failure met by readRest, thrown after the rows before it
    bool m_reading = true;          // the connection still has results of this statement
};

class PostgresDriver final : public Driver
{
public:
    explicit PostgresDriver(PGconn* conn) : m_conn(conn), m_cancel(PQgetCancel(conn)) {}
    ~PostgresDriver() override
    {
        PQfreeCancel(m_cancel);
        PQfinish(m_conn);
    }

    const Dialect& dialect() const override { return postgresDialect(); }
    QString name() const override { return QStringLiteral("POSTGRESQL"); }

    void interrupt() override
    {
        m_interrupted = true;
        char error[256];
        if (m_cancel)
            PQcancel(m_cancel, error, sizeof error);
    }

    void execScript(const QString& script) override
    {
        settle();
        m_interrupted = false;
        PGresult* res = PQexec(m_conn, script.toUtf8().constData());
        check(res);
        PQclear(res);
    }

    std::unique_ptr<RowStream> stream(const QString& sql, const std::vector<BoundValue>& params,
                                      bool incremental) override
    {
        settle();
        m_interrupted = false;
        std::vector<QByteArray> values(params.size());
        std::vector<const char*> pointers(params.size(), nullptr);
        std::vector<Oid> types(params.size(), 0);
        QByteArray signature = sql.toUtf8();
        for (size_t i = 0; i < params.size(); ++i) {
            const BoundValue& p = params[i];
            types[i] = oidOf(p);
            signature += '|' + QByteArray::number(types[i]);
            if (p.isNull())
                continue;
            values[i] = text(p);
            pointers[i] = values[i].constData();
        }
        const int n = static_cast<int>(params.size());
        // A statement seen before runs prepared; the first time it runs directly, so one-off
        // statements leave nothing behind on the server.
        auto it = m_prepared.find(signature);
        if (it == m_prepared.end() && m_seen.contains(signature) && m_prepared.size() < 256) {
            const QByteArray name = "k" + QByteArray::number(m_prepared.size() + 1);
            PGresult* prep =
                PQprepare(m_conn, name.constData(), sql.toUtf8().constData(), n, types.data());
            check(prep);
            PQclear(prep);
            it = m_prepared.emplace(signature, name).first;
        }
        int sent;
        if (it != m_prepared.end())
            sent = PQsendQueryPrepared(m_conn, it->second.constData(), n, pointers.data(), nullptr,
                                       nullptr, 0);
        else {
            if (m_seen.size() >= 4096) // one-off texts of a long session: start counting afresh
                m_seen.clear();
            m_seen.insert(signature);
            sent = PQsendQueryParams(m_conn, sql.toUtf8().constData(), n, types.data(),
                                     pointers.data(), nullptr, nullptr, 0);
        }
        if (!sent)
            check(nullptr);
        if (incremental)
            PQsetSingleRowMode(m_conn);
        auto result = std::make_unique<PgStream>(*this, incremental);
        return result;
    }

    bool inTransaction() const override { return PQtransactionStatus(m_conn) != PQTRANS_IDLE; }

    ServerState serverState() override
    {
        // Lag: none while the standby has replayed all it received (an idle primary sends
        // nothing, however old its last transaction), else the age of the last one replayed.
        const RowSet rows =
            exec(QStringLiteral(
                     "SELECT pg_is_in_recovery(), current_setting('transaction_read_only') = 'on', "
                     "to_char(pg_last_xact_replay_timestamp(), 'YYYY-MM-DD\"T\"HH24:MI:SS'), "
                     "CASE WHEN NOT pg_is_in_recovery() THEN NULL "
                     "WHEN pg_last_wal_receive_lsn() = pg_last_wal_replay_lsn() THEN 0 "
                     "ELSE extract(epoch FROM clock_timestamp() - pg_last_xact_replay_timestamp()) "
                     "END"),
                 {});
        ServerState state;
        const std::vector<QVariant>& row = rows.rows.at(0);
        state.standby = row[0].toBool();
        state.readOnly = row[1].toBool();
        state.replayedUpTo = QDateTime::fromString(row[2].toString(), Qt::ISODate);
        if (!row[3].isNull())
            state.lagSeconds = row[3].toDouble();
        return state;
    }

    PGconn* connection() const { return m_conn; }
    void setActive(PgStream* stream) { m_active = stream; }
    void release(PgStream* stream)
    {
        if (m_active == stream)
            m_active = nullptr;
    }

    // Throws the failure a result reports; null is the connection's own failure.
    void check(PGresult* res)
    {
        const ExecStatusType st = res ? PQresultStatus(res) : PGRES_FATAL_ERROR;
        if (st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK || st == PGRES_EMPTY_QUERY ||
            st == PGRES_SINGLE_TUPLE)
            return;
        const QString message = resultError(res, m_conn);
        DatabaseError::Kind kind = kindOf(res, m_conn);
        if (kind == DatabaseError::Kind::Timeout && m_interrupted)
            kind = DatabaseError::Kind::Interrupted;
        PQclear(res);
        throw DatabaseError(message, kind);
    }

private:
    // The connection free for a new statement: a stream still reading reads its rest first.
    void settle()
    {
        if (PgStream* active = m_active) {
            m_active = nullptr;
            active->readRest();
        }
    }

    static Oid oidOf(const BoundValue& p)
    {
        switch (p.type) {
        case FieldType::Integer: {
            const qint64 v = variantToInteger(p.value);
            return v >= INT32_MIN && v <= INT32_MAX ? kInt4 : kInt8;
        }
        case FieldType::Float:
            return kNumeric; // exact: money arithmetic stays decimal
        case FieldType::Date:
            return kDate;
        case FieldType::DateTime:
            return kTimestamp;
        case FieldType::Boolean:
            return kBool;
        default:
            return 0; // text and untyped null: the server infers from the context
        }
    }

    static QByteArray text(const BoundValue& p)
    {
        switch (p.type) {
        case FieldType::Integer:
            return QByteArray::number(variantToInteger(p.value));
        case FieldType::Float:
            return shortestDecimal(variantToFloat(p.value)).toLatin1();
        case FieldType::Date:
            return variantToDate(p.value).toString(Qt::ISODate).toLatin1();
        case FieldType::DateTime:
            return variantToDateTime(p.value)
                .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                .toLatin1();
        case FieldType::Boolean:
            return p.value.toBool() ? "t" : "f";
        default:
            return variantToText(p.value).toUtf8();
        }
    }

    PGconn* m_conn;
    PGcancel* m_cancel;
    std::atomic<bool> m_interrupted{false};
    PgStream* m_active = nullptr;
    std::unordered_map<QByteArray, QByteArray> m_prepared;
    QSet<QByteArray> m_seen;
};

// The first result tells the columns (an incremental one's first row, or the empty result that
// ends a statement without rows).
PgStream::PgStream(PostgresDriver& driver, bool incremental)
    : m_driver(driver), m_incremental(incremental)
{
    m_whole = next();
    if (!m_whole)
        return;
    const int columns = PQnfields(m_whole);
    for (int c = 0; c < columns; ++c)
        m_columns.push_back({QString::fromUtf8(PQfname(m_whole, c)), typeOf(PQftype(m_whole, c))});
    if (PQresultStatus(m_whole) == PGRES_COMMAND_OK) {
        const char* affected = PQcmdTuples(m_whole);
        m_rowsAffected = affected && *affected ? QByteArray(affected).toLongLong() : 0;
    }
    if (m_incremental && PQresultStatus(m_whole) == PGRES_SINGLE_TUPLE)
        m_driver.setActive(this);
    else
        finish();
}

PgStream::~PgStream()
{
    if (m_reading) {
        // Stopped early: the statement is cancelled and what the server still sends is read
        // and dropped, leaving the connection free for the next one.
        m_driver.release(this);
        if (m_incremental)
            m_driver.interrupt();
        try {
            while (PGresult* res = next())
                PQclear(res);
        } catch (...) {
        }
    }
    PQclear(m_whole);
}

PGresult* PgStream::next()
{
    if (!m_reading)
        return nullptr;
    PGresult* res = PQgetResult(m_driver.connection());
    if (!res) {
        m_reading = false;
        m_driver.release(this);
        return nullptr;
    }
    const ExecStatusType st = PQresultStatus(res);
    if (st == PGRES_SINGLE_TUPLE || st == PGRES_TUPLES_OK || st == PGRES_COMMAND_OK ||
        st == PGRES_EMPTY_QUERY)
        return res;
    // A failure: the results after it are read so the connection is free again, then thrown.
    m_driver.release(this);
    while (PGresult* after = PQgetResult(m_driver.connection()))
        PQclear(after);
    m_reading = false;
    m_driver.check(res);
    return nullptr;
}

// The end of the results of a whole statement: nothing follows the one result but the null.
void PgStream::finish()
{
    while (PGresult* res = next())
        PQclear(res);
}

void PgStream::take(PGresult* res, int row, std::vector<QVariant>& out) const
{
    const int columns = static_cast<int>(m_columns.size());
    out.assign(static_cast<size_t>(columns), QVariant());
    for (int c = 0; c < columns; ++c)
        if (!PQgetisnull(res, row, c))
            out[static_cast<size_t>(c)] =
                parseCell(PQgetvalue(res, row, c), PQgetlength(res, row, c),
                          m_columns[static_cast<size_t>(c)].type);
}

bool PgStream::fetch(std::vector<std::vector<QVariant>>& rows, size_t max)
{
    size_t taken = 0;
    std::vector<QVariant> row;
    while (taken < max && m_whole && m_wholeRow < PQntuples(m_whole)) {
        take(m_whole, m_wholeRow++, row);
        rows.push_back(std::move(row));
        ++taken;
    }
    if (m_whole && m_wholeRow >= PQntuples(m_whole)) {
        PQclear(m_whole);
        m_whole = nullptr;
    }
    for (; taken < max && m_restPos < m_rest.size(); ++taken)
        rows.push_back(std::move(m_rest[m_restPos++]));
    if (m_restPos == m_rest.size()) {
        m_rest.clear();
        m_restPos = 0;
        if (m_restError)
            std::rethrow_exception(std::exchange(m_restError, nullptr));
    }
    while (taken < max && m_reading) {
        PGresult* res = next();
        if (!res)
            break;
        if (PQntuples(res) > 0) {
            take(res, 0, row);
            rows.push_back(std::move(row));
            ++taken;
        }
        PQclear(res);
    }
    return m_whole || !m_rest.empty() || m_reading;
}

void PgStream::readRest()
{
    std::vector<QVariant> row;
    try {
        while (PGresult* res = next()) {
            if (PQntuples(res) > 0) {
                take(res, 0, row);
                m_rest.push_back(std::move(row));
            }
            PQclear(res);
        }
    } catch (const DatabaseError&) {
        m_restError = std::current_exception();
    }
}

void ignoreNotice(void*, const char*) {}

} // namespace

std::unique_ptr<Driver> openPostgres(const QString& uri, const QString& user,
                                     const QString& password)
{
    const QByteArray uriBytes = uri.toUtf8(), userBytes = user.toUtf8(),
                     pwBytes = password.toUtf8();
    std::vector<const char*> keys{"dbname", "client_encoding", "connect_timeout",
                                  "application_name"};
    std::vector<const char*> values{uriBytes.constData(), "UTF8", "10", "kalmo"};
    if (!user.isEmpty())
        keys.push_back("user"), values.push_back(userBytes.constData());
    if (!password.isEmpty())
        keys.push_back("password"), values.push_back(pwBytes.constData());
    keys.push_back(nullptr), values.push_back(nullptr);
    PGconn* conn = PQconnectdbParams(keys.data(), values.data(), 1);
    if (!conn)
        throw DatabaseError(QStringLiteral("out of memory"));
    if (PQstatus(conn) != CONNECTION_OK) {
        const QString message = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
        PQfinish(conn);
        throw DatabaseError(message);
    }
    PQsetNoticeProcessor(conn, ignoreNotice, nullptr);
    auto driver = std::make_unique<PostgresDriver>(conn);
    driver->execScript(QStringLiteral("SET datestyle = ISO, YMD; SET extra_float_digits = 3"));
    // No JIT compilation: the reports' statements call host routines per row, which lifts their
    // estimated cost far past the JIT thresholds; compiling them took seconds and saved nothing
    // (the routines themselves are not compiled). Servers built without JIT accept the setting.
    driver->execScript(QStringLiteral("SET jit = off"));
    // A lock held by another session fails a statement after the same wait as SQLite's busy
    // timeout, instead of waiting forever; a statement time limit only when one is set.
    driver->execScript(QStringLiteral("SET lock_timeout = %1; SET statement_timeout = %2")
                           .arg(lockTimeoutMs())
                           .arg(statementTimeoutMs()));
    return driver;
}

const Dialect& postgresDialect()
{
    static const PostgresDialect dialect;
    return dialect;
}

} // namespace db
