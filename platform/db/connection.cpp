/*
 * Carries SQL from callers to the Driver that each Connection owns, and keeps process-wide records
 * of open connections and of the drivers to interrupt. Portable SQL given to exec is translated,
 * cached by its text and bound by parameter name; native SQL goes straight to the driver with
 * values bound by position. Bound text is checked for NUL characters on both paths before the
 * driver sees it. ReadOnlyTransaction wraps a series of reads on PostgreSQL in one transaction
 * that ends with the object at the latest.
 */
#include "connection.h"

#include "driver.h"
#include "error.h"
#include "session.h"
#include "sqltext.h"

#include <QMutex>
#include <QSet>
#include <atomic>

namespace db
{

namespace
{
// Live connections of the process: a handle from outside is accepted only if it is one of them.
QMutex g_liveMutex;
// Callers hold g_liveMutex while they use the set.
QSet<const Connection*>& live()
{
    static QSet<const Connection*> set;
    return set;
}

// The drivers interruptAll reaches: fixed slots read without a lock, so that a signal handler may
// walk them. A driver goes from its slot before it is destroyed.
constexpr int kInterruptSlots = 64;
std::atomic<Driver*> g_interruptible[kInterruptSlots];

// Claims the first empty slot atomically, so no lock is needed. When all 64 are taken the driver
// gets no slot, and interruptAll does not reach it.
void addInterruptible(Driver* driver)
{
    for (auto& slot : g_interruptible) {
        // Set afresh for each slot, because a failed exchange overwrites it with the pointer found
        // there.
        Driver* expected = nullptr;
        if (slot.compare_exchange_strong(expected, driver))
            return;
    }
}

void removeInterruptible(Driver* driver)
{
    for (auto& slot : g_interruptible) {
        Driver* expected = driver;
        if (slot.compare_exchange_strong(expected, nullptr))
            return;
    }
}
} // namespace

void interruptAll()
{
    for (auto& slot : g_interruptible)
        if (Driver* driver = slot.load())
            driver->interrupt();
}

void refuseNulInText(const BoundValue& value, const QString& name)
{
    // Unknown is checked like Text, since such a value may still be sent as text.
    if (value.isNull() || (value.type != FieldType::Text && value.type != FieldType::Unknown))
        return;
    const bool hasNul = value.value.typeId() == QMetaType::QString
                            ? value.value.toString().contains(QChar(u'\0'))
                            : variantToText(value.value).contains(QChar(u'\0'));
    if (hasNul)
        throw DatabaseError(QStringLiteral("Parameter '%1' holds a NUL character (code 0), which a "
                                           "text value cannot carry")
                                .arg(name));
}

namespace
{

// Every value bound as text, checked before the driver sees it (direct callers of the native
// calls know their parameters by position only).
void refuseNulInTexts(const std::vector<BoundValue>& params)
{
    // Positions count from 1, so a refusal of params[0] names parameter '1'.
    for (size_t i = 0; i < params.size(); ++i)
        refuseNulInText(params[i], QString::number(i + 1));
}

} // namespace

// Drains the stream, relying on fetch to append to rs.rows. A statement with columns reports the
// rows it returned (a query giving three rows reports 3); one without reports the driver's own
// count.
RowSet Driver::exec(const QString& nativeSql, const std::vector<BoundValue>& params)
{
    const std::unique_ptr<RowStream> s = stream(nativeSql, params, false);
    RowSet rs;
    while (s->fetch(rs.rows, SIZE_MAX)) {
    }
    rs.columns = s->columns();
    rs.rowsAffected = rs.columns.empty() ? s->rowsAffected() : static_cast<qint64>(rs.rows.size());
    return rs;
}

Connection::Connection(Session& session, Engine engine, QString url, QString user,
                       std::unique_ptr<Driver> driver)
    : m_session(session), m_engine(engine), m_url(std::move(url)), m_user(std::move(user)),
      m_driver(std::move(driver))
{
    QMutexLocker lock(&g_liveMutex);
    live().insert(this);
    addInterruptible(m_driver.get());
}

// The body runs before the members are destroyed, so the driver still exists while its slot is
// being cleared.
Connection::~Connection()
{
    QMutexLocker lock(&g_liveMutex);
    live().remove(this);
    removeInterruptible(m_driver.get());
}

void Connection::interrupt()
{
    m_driver->interrupt();
}

std::unique_ptr<RowStream> Connection::stream(const QString& nativeSql,
                                              const std::vector<BoundValue>& params,
                                              bool incremental)
{
    refuseNulInTexts(params);
    return m_driver->stream(nativeSql, params, incremental);
}

// The handle is only compared by address until it is found in the set, so a null or stale pointer
// throws without being dereferenced. The lock ends on return: the caller must keep the connection
// open while using it.
Connection* Connection::fromHandle(void* handle)
{
    QMutexLocker lock(&g_liveMutex);
    auto* conn = static_cast<Connection*>(handle);
    if (!handle || !live().contains(conn))
        throw DatabaseError(QStringLiteral("Invalid database handle: not an open connection"));
    return conn;
}

QString Connection::driverName() const
{
    return m_driver->name();
}

const Dialect& Connection::dialect() const
{
    return m_driver->dialect();
}

void initializeSqlite(Connection& connection)
{
    connection.m_driver->initializeSqlite();
}

// The reference points into the cache and may dangle once a later call evicts its entry. A hit
// does not renew an entry's place, so age counts from the first translation, not the last use.
const std::vector<NativeStatement>& Connection::translate(const QString& sql)
{
    auto it = m_translations.find(sql);
    if (it != m_translations.end())
        return it->second;
    if (m_translations.size() >= 256) { // forget the oldest; report texts are few, loads repeat
        m_translations.erase(m_translationOrder.front());
        m_translationOrder.pop_front();
    }
    m_translationOrder.push_back(sql);
    return m_translations.emplace(sql, toNativeStatements(sql, m_driver->dialect())).first->second;
}

// Runs the statements in order and returns the result of the last one, or an empty RowSet if there
// are none. It opens no transaction, and parameters are checked statement by statement, so a
// refusal in the second comes after the first has run.
RowSet Connection::exec(const QString& sql, const QVariantMap& params)
{
    const std::vector<NativeStatement> statements = translate(sql); // a copy: eviction-safe
    RowSet result;
    for (const NativeStatement& ns : statements) {
        std::vector<BoundValue> bound;
        bound.reserve(static_cast<size_t>(ns.paramNames.size()));
        for (const QString& name : ns.paramNames) {
            QVariant value;
            // Names match without regard to case, and the first match in key order wins ("ID"
            // before "id"). A name with no match leaves the QVariant invalid, which is bound as it
            // is.
            for (auto it = params.begin(); it != params.end(); ++it)
                if (it.key().compare(name, Qt::CaseInsensitive) == 0) {
                    value = it.value();
                    break;
                }
            bound.push_back({fieldTypeOf(value), value});
            refuseNulInText(bound.back(), name);
        }
        result = m_driver->exec(ns.sql, bound);
    }
    return result;
}

RowSet Connection::execNative(const QString& nativeSql, const std::vector<BoundValue>& params)
{
    refuseNulInTexts(params);
    return m_driver->exec(nativeSql, params);
}

void Connection::execScript(const QString& nativeScript)
{
    m_driver->execScript(nativeScript);
}
void Connection::begin()
{
    m_driver->execScript(QStringLiteral("BEGIN"));
}
void Connection::commit()
{
    m_driver->execScript(QStringLiteral("COMMIT"));
}
void Connection::rollback()
{
    m_driver->execScript(QStringLiteral("ROLLBACK"));
}
bool Connection::inTransaction() const
{
    return m_driver->inTransaction();
}

ServerState Connection::serverState()
{
    return m_driver->serverState();
}

// Stays inactive on other engines and inside a transaction already open, so that end, restart and
// the destructor never touch the caller's transaction.
ReadOnlyTransaction::ReadOnlyTransaction(Connection& connection) : m_connection(connection)
{
    if (connection.engine() != Engine::PostgreSQL || connection.inTransaction())
        return;
    connection.execScript(
        QStringLiteral("BEGIN TRANSACTION ISOLATION LEVEL REPEATABLE READ, READ ONLY"));
    m_active = true;
}

ReadOnlyTransaction::~ReadOnlyTransaction()
{
    if (!m_active)
        return;
    // An exception leaving a destructor would terminate the program.
    try {
        m_connection.execScript(QStringLiteral("ROLLBACK"));
    } catch (const DatabaseError&) {
        // A lost connection has no transaction left to end.
    }
}

void ReadOnlyTransaction::end()
{
    if (!m_active)
        return;
    // Cleared before the COMMIT, so that the destructor sends no ROLLBACK if it throws.
    m_active = false;
    m_connection.execScript(QStringLiteral("COMMIT"));
}

// Repeatable read keeps one snapshot for the whole transaction; a new one lets later queries see
// what others have committed since.
void ReadOnlyTransaction::restart()
{
    if (!m_active)
        return;
    m_connection.execScript(
        QStringLiteral("ROLLBACK; BEGIN TRANSACTION ISOLATION LEVEL REPEATABLE READ, READ ONLY"));
}

} // namespace db
