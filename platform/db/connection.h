#pragma once

#include "db_export.h"
#include "engine.h"
#include "sqltext.h"
#include "value.h"

#include <QDateTime>
#include <QString>
#include <QVariantMap>
#include <list>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace db
{

class Session;
class Driver;
class RowStream;

struct Column {
    QString name;
    FieldType type = FieldType::Unknown;
};

// The rows of one statement, fetched whole. Cells are null QVariants, qint64, double, QString,
// QDate, QDateTime or bool according to the column's type.
struct RowSet {
    std::vector<Column> columns;
    std::vector<std::vector<QVariant>> rows;
    qint64 rowsAffected = -1;
};

struct BoundValue {
    FieldType type = FieldType::Unknown; // Unknown with a null value binds SQL NULL
    QVariant value;
    bool isNull() const { return value.isNull() || !value.isValid(); }
};

// What a report needs to know about the server it reads: a standby (a PostgreSQL hot standby,
// in recovery) gives the data of its primary up to the last transaction it replayed.
struct ServerState {
    bool standby = false;
    bool readOnly = false;  // nothing can be written: a standby, or a read-only default
    QDateTime replayedUpTo; // a standby's last replayed transaction, the server's local time
    std::optional<double> lagSeconds; // a standby's delay behind its primary; unknown when unset
};

// An open connection: the opaque handle the host hands to the plug-in. It knows its session and
// its engine. Whoever opened it owns it; destroying it closes it.
class KALMO_DB_EXPORT Connection
{
public:
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // The opaque handle passed across the plug-in boundary, and the way back. fromHandle refuses
    // anything that is not a live connection of this process (throws DatabaseError).
    void* handle() { return this; }
    static Connection* fromHandle(void* handle);

    Session& session() const { return m_session; }
    Engine engine() const { return m_engine; }
    QString driverName() const;           // "SQLITE" or "POSTGRESQL"
    QString url() const { return m_url; } // never holds the password
    QString userName() const { return m_user; }

    // Runs one statement written in the system's SQL (host routines as schema.package.routine,
    // ":name" parameters, "::" for a literal colon). params are looked up by name without regard
    // to case; missing names bind NULL. QVariant types choose the binding type.
    RowSet exec(const QString& sql, const QVariantMap& params = {});

    // The engine's statements for a text of the system's SQL, translated once and kept (a text
    // run per row of a load or per group of a report is tokenized only the first time).
    const std::vector<NativeStatement>& translate(const QString& sql);

    // Runs one statement already in the engine's own syntax ($n for PostgreSQL, ?n for SQLite).
    RowSet execNative(const QString& nativeSql, const std::vector<BoundValue>& params);

    // Starts one statement in the engine's own syntax and hands its rows over as they are read
    // (incremental) or all at once; see Query's fetch modes.
    std::unique_ptr<RowStream> stream(const QString& nativeSql,
                                      const std::vector<BoundValue>& params, bool incremental);

    // Stops the statement running on this connection (it fails with an Interrupted error).
    // Safe from another thread.
    void interrupt();

    // Runs a script of several statements in the engine's own syntax, no parameters (DDL).
    void execScript(const QString& nativeScript);

    void begin();
    void commit();
    void rollback();
    bool inTransaction() const;

    // Asks the server whether it is a standby and how far it has replayed (one statement on
    // PostgreSQL; nothing on SQLite).
    ServerState serverState();

    // How the connection's engine spells the system's SQL.
    const Dialect& dialect() const;

private:
    friend void initializeSqlite(Connection& connection);
    friend class Session;
    Connection(Session& session, Engine engine, QString url, QString user,
               std::unique_ptr<Driver> driver);

    Session& m_session;
    Engine m_engine;
    QString m_url;
    QString m_user;
    std::unique_ptr<Driver> m_driver;
    std::unordered_map<QString, std::vector<NativeStatement>> m_translations;
    std::list<QString> m_translationOrder;
};

// A read-only transaction for one report on PostgreSQL: every statement of the report reads one
// snapshot (repeatable read, so a two-pass layout and its totals see the same rows), and none can
// write, so the report runs the same on a standby. Nothing on SQLite, and nothing when the
// connection is already in a transaction (the caller's, which this must not end). Ended by
// end(), or rolled back when destroyed before (read-only: nothing to lose).
class KALMO_DB_EXPORT ReadOnlyTransaction
{
public:
    explicit ReadOnlyTransaction(Connection& connection);
    ~ReadOnlyTransaction();
    ReadOnlyTransaction(const ReadOnlyTransaction&) = delete;
    ReadOnlyTransaction& operator=(const ReadOnlyTransaction&) = delete;

    bool active() const { return m_active; }
    // Ends the transaction (commit); the next statements run outside it.
    void end();
    // Rolls back a failed attempt and starts again, on a fresh snapshot.
    void restart();

private:
    Connection& m_connection;
    bool m_active = false;
};

// Stops the statement running on every open connection of the process, from any thread or from a
// signal handler (a cancelled report, a program told to stop).
KALMO_DB_EXPORT void interruptAll();

} // namespace db
