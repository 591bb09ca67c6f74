/*
 * Runs SQL on a SQLite database and hands back its rows as typed values. openSqlite opens the file
 * and sets up the connection; stream takes a statement from the driver's cache or prepares it,
 * binds the values and wraps it in a SqliteStream. The stream's constructor already steps the
 * statement, settles the column types and keeps the rows read; fetch hands those over first and
 * then steps for more. When the statement ends, fails or loses its stream, it is handed back to
 * the driver. A stream refers to its driver, so the driver must outlive it.
 */
#include "driver.h"
#include "error.h"

#include <QMutex>
#include <QRegularExpression>
#include <list>
#include <sqlite3.h>
#ifndef _WIN32
#include <pwd.h>
#include <unistd.h>
#endif
#include <unordered_map>

namespace db
{

namespace
{

// Guards the list below, which is built on the first call, so code that registers during static
// initialization finds it ready.
QMutex g_initMutex;
std::vector<SqliteInitializer>& initializers()
{
    static std::vector<SqliteInitializer> list;
    return list;
}

QString sqliteError(sqlite3* db)
{
    return QString::fromUtf8(sqlite3_errmsg(db));
}

// An extended result code keeps its primary code in the low byte: SQLITE_BUSY_SNAPSHOT is 517, and
// 517 & 0xff is 5, SQLITE_BUSY. Without the mask such codes would fall through to Other.
DatabaseError::Kind kindOf(int rc)
{
    switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return DatabaseError::Kind::Locked;
    case SQLITE_INTERRUPT:
        return DatabaseError::Kind::Interrupted;
    default:
        return DatabaseError::Kind::Other;
    }
}

DatabaseError sqliteFailure(sqlite3* db)
{
    return DatabaseError(sqliteError(db), kindOf(sqlite3_extended_errcode(db)));
}

// Matches the declared type by its words, and the order matters: DATETIME must be tried before
// DATE, which it also starts with. "varchar(20)" gives Text and "NUMERIC(10,2)" gives Float.
// Unknown, for a column with no declared type, tells the stream to infer one from the values.
FieldType typeFromDeclaration(const char* decl)
{
    if (!decl || !*decl)
        return FieldType::Unknown;
    const QString d = QString::fromLatin1(decl).toUpper();
    if (d.startsWith(QLatin1String("TIMESTAMP")) || d.startsWith(QLatin1String("DATETIME")))
        return FieldType::DateTime;
    if (d.startsWith(QLatin1String("DATE")))
        return FieldType::Date;
    if (d.startsWith(QLatin1String("BOOL")))
        return FieldType::Boolean;
    if (d.contains(QLatin1String("INT")))
        return FieldType::Integer;
    if (d.contains(QLatin1String("CHAR")) || d.contains(QLatin1String("TEXT")) ||
        d.contains(QLatin1String("CLOB")))
        return FieldType::Text;
    return FieldType::Float; // NUMERIC, DECIMAL, REAL, FLOAT, DOUBLE
}

// SQLite has no column types for expressions: decide from the values. Any real makes it a float
// column; ISO date or date-time texts make it a date column.
FieldType typeFromValues(const std::vector<std::vector<QVariant>>& rows, size_t col)
{
    static const QRegularExpression date(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    static const QRegularExpression dateTime(
        QStringLiteral("^\\d{4}-\\d{2}-\\d{2}[ T]\\d{2}:\\d{2}(:\\d{2})?$"));
    // The type only widens as rows are read: 1 then 2.5 gives Float, 1 then "abc" gives Text, and
    // a date followed by a date-time gives Text, as no narrower type covers both. Nulls say
    // nothing, so a column of nulls stays Unknown. Text is final, hence the early return.
    FieldType type = FieldType::Unknown;
    for (const auto& row : rows) {
        const QVariant& v = row[col];
        if (v.isNull())
            continue;
        switch (v.typeId()) {
        case QMetaType::LongLong:
            if (type == FieldType::Unknown)
                type = FieldType::Integer;
            break;
        case QMetaType::Double:
            if (type == FieldType::Unknown || type == FieldType::Integer)
                type = FieldType::Float;
            break;
        default: {
            const QString s = v.toString();
            FieldType t = date.match(s).hasMatch()       ? FieldType::Date
                          : dateTime.match(s).hasMatch() ? FieldType::DateTime
                                                         : FieldType::Text;
            if (type == FieldType::Unknown || (type != t))
                type = (type == FieldType::Unknown) ? t : FieldType::Text;
            if (type == FieldType::Text)
                return type;
        }
        }
    }
    return type;
}

// Brings a value from readCell to the column's type. Null stays null whatever the type, and a text
// that does not read as a date is kept as it came rather than lost as an invalid date.
QVariant convertCell(const QVariant& raw, FieldType type)
{
    if (raw.isNull())
        return QVariant();
    switch (type) {
    case FieldType::Integer:
        return raw.typeId() == QMetaType::LongLong ? raw : QVariant(variantToInteger(raw));
    case FieldType::Float:
        return QVariant(variantToFloat(raw));
    case FieldType::Date: {
        const QDate d = variantToDate(raw);
        return d.isValid() ? QVariant(d) : raw;
    }
    case FieldType::DateTime: {
        const QDateTime d = variantToDateTime(raw);
        return d.isValid() ? QVariant(d) : raw;
    }
    case FieldType::Boolean:
        return QVariant(variantToInteger(raw) != 0);
    case FieldType::Text:
        return raw.typeId() == QMetaType::QString ? raw : QVariant(variantToText(raw));
    case FieldType::Unknown:
        break;
    }
    return raw;
}

// A cell of a column whose type SQLite did not declare, once the type was taken from the first
// rows of a stream: a value that does not fit it is kept as it came (a real in a column of
// integers stays a real), never cut to the type.
QVariant convertLateCell(const QVariant& raw, FieldType type)
{
    if (type == FieldType::Integer && raw.typeId() == QMetaType::Double)
        return raw;
    return convertCell(raw, type);
}

// Rows a stream reads ahead to decide the types of undeclared columns.
constexpr size_t kTypingRows = 256;

class SqliteDriver;

class SqliteStream final : public RowStream
{
public:
    SqliteStream(SqliteDriver& driver, QString sql, sqlite3_stmt* stmt, bool incremental);
    ~SqliteStream() override;
    bool fetch(std::vector<std::vector<QVariant>>& rows, size_t max) override;

private:
    bool step(std::vector<QVariant>& row);
    void release();

    SqliteDriver& m_driver;
    QString m_sql;
    sqlite3_stmt* m_stmt;
    // One entry per column in both vectors. m_types is settled in the constructor and then holds
    // for each later row; m_inferred marks the columns whose type came from values, which fetch
    // converts more leniently.
    std::vector<FieldType> m_types;
    std::vector<bool> m_inferred;
    std::vector<std::vector<QVariant>> m_ahead; // typed, not yet handed over
    // Index of the next row of m_ahead to hand over; the rows before it have been moved from.
    size_t m_aheadPos = 0;
    bool m_done = false;
};

class SqliteDriver final : public Driver
{
public:
    explicit SqliteDriver(sqlite3* handle) : m_db(handle) {}
    ~SqliteDriver() override
    {
        // Cached statements belong to the driver and are finalized before the connection closes.
        // sqlite3_close_v2 would otherwise keep the connection alive until its last statement is
        // finalized.
        for (auto& entry : m_cache)
            sqlite3_finalize(entry.second);
        sqlite3_close_v2(m_db);
    }

    const Dialect& dialect() const override { return sqliteDialect(); }
    QString name() const override { return QStringLiteral("SQLITE"); }
    void initializeSqlite() override { runSqliteInitializers(m_db); }
    // SQLite allows this call from another thread while a statement runs. The running step then
    // fails with SQLITE_INTERRUPT, which kindOf turns into Kind::Interrupted.
    void interrupt() override { sqlite3_interrupt(m_db); }

    void execScript(const QString& script) override
    {
        // Runs each statement of the script in turn and drops any rows, as there is no callback. A
        // failure stops the script, but statements that ran before it keep their effect unless the
        // script opened a transaction. The message is SQLite's memory and is copied before it is
        // freed.
        char* err = nullptr;
        const int rc = sqlite3_exec(m_db, script.toUtf8().constData(), nullptr, nullptr, &err);
        if (rc != SQLITE_OK) {
            const QString message = QString::fromUtf8(err ? err : "unknown error");
            sqlite3_free(err);
            throw DatabaseError(message, kindOf(rc));
        }
    }

    std::unique_ptr<RowStream> stream(const QString& sql, const std::vector<BoundValue>& params,
                                      bool incremental) override
    {
        sqlite3_stmt* stmt = checkout(sql);
        try {
            bind(stmt, params);
        } catch (...) {
            // No stream owns the statement yet, so it must be returned here. Once the SqliteStream
            // constructor runs, it returns the statement itself, even when it throws.
            checkin(sql, stmt);
            throw;
        }
        return std::make_unique<SqliteStream>(*this, sql, stmt, incremental);
    }

    sqlite3* handle() const { return m_db; }

    // A statement in use by a stream is out of the cache until the stream ends, so that the same
    // text run meanwhile (a nested report, a load inside a walk) gets a statement of its own.
    void checkin(const QString& sql, sqlite3_stmt* stmt)
    {
        // A reset alone keeps the bound values. They are cleared so that the next run, if given
        // fewer values than the statement has parameters, sees NULL there and not values of this
        // run.
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        // Two streams of the same text each had a statement of their own; the first one returned
        // took the place in the cache, so this one is dropped.
        if (m_cache.count(sql)) {
            sqlite3_finalize(stmt);
            return;
        }
        // With 64 statements held, the one returned longest ago is finalized to make room.
        if (m_cache.size() >= kCacheSize) {
            const QString oldest = m_lru.back();
            m_lru.pop_back();
            sqlite3_finalize(m_cache[oldest]);
            m_cache.erase(oldest);
        }
        m_cache.emplace(sql, stmt);
        m_lru.push_front(sql);
    }

private:
    // Statements are kept prepared by text: the same statement run again (per row of a load,
    // per date group of a report) skips the parse.
    sqlite3_stmt* checkout(const QString& sql)
    {
        auto it = m_cache.find(sql);
        if (it != m_cache.end()) {
            // The statement leaves both the map and the list, so checkin can add it to both again
            // as the most recent.
            sqlite3_stmt* stmt = it->second;
            m_cache.erase(it);
            m_lru.remove(sql);
            return stmt;
        }
        const QByteArray utf8 = sql.toUtf8();
        sqlite3_stmt* stmt = nullptr;
        const char* tail = nullptr;
        if (sqlite3_prepare_v2(m_db, utf8.constData(), static_cast<int>(utf8.size()), &stmt,
                               &tail) != SQLITE_OK)
            throw sqliteFailure(m_db);
        if (!stmt) // only comments or blanks
            throw DatabaseError(QStringLiteral("Empty statement"));
        // SQLite compiles only the first statement and points tail at what follows: "SELECT 1;
        // SELECT 2" leaves " SELECT 2" and is refused instead of half run. tail points into utf8,
        // which must live until this check is done.
        if (tail && QByteArray(tail).trimmed().size() > 0 && QByteArray(tail).trimmed() != ";") {
            sqlite3_finalize(stmt);
            throw DatabaseError(QStringLiteral("Only one statement can run at a time"));
        }
        return stmt;
    }

    void bind(sqlite3_stmt* stmt, const std::vector<BoundValue>& params)
    {
        const int expected = sqlite3_bind_parameter_count(stmt);
        // SQLite counts parameters from 1, so ?1 takes params[0]. Surplus values are ignored, and
        // parameters without a value stay NULL.
        for (int i = 0; i < expected && i < static_cast<int>(params.size()); ++i) {
            const BoundValue& p = params[static_cast<size_t>(i)];
            int rc;
            if (p.isNull()) {
                rc = sqlite3_bind_null(stmt, i + 1);
            } else {
                switch (p.type) {
                case FieldType::Integer:
                    rc = sqlite3_bind_int64(stmt, i + 1, variantToInteger(p.value));
                    break;
                case FieldType::Float:
                    rc = sqlite3_bind_double(stmt, i + 1, variantToFloat(p.value));
                    break;
                case FieldType::Boolean:
                    rc = sqlite3_bind_int(stmt, i + 1, p.value.toBool() ? 1 : 0);
                    break;
                // SQLite has no date type, so dates are stored as text such as "2024-03-05" and
                // "2024-03-05 14:30:00". Both forms sort in time order and match the patterns in
                // typeFromValues; fractions of a second are dropped.
                case FieldType::Date:
                    rc = bindText(stmt, i + 1, variantToDate(p.value).toString(Qt::ISODate));
                    break;
                case FieldType::DateTime:
                    rc = bindText(
                        stmt, i + 1,
                        variantToDateTime(p.value).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
                    break;
                default:
                    rc = bindText(stmt, i + 1, variantToText(p.value));
                    break;
                }
            }
            if (rc != SQLITE_OK)
                throw sqliteFailure(m_db);
        }
    }

    static int bindText(sqlite3_stmt* stmt, int index, const QString& text)
    {
        const QByteArray utf8 = text.toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes at once; utf8 is gone when this returns,
        // while the statement is stepped later.
        return sqlite3_bind_text64(stmt, index, utf8.constData(),
                                   static_cast<sqlite3_uint64>(utf8.size()), SQLITE_TRANSIENT,
                                   SQLITE_UTF8);
    }

    static constexpr size_t kCacheSize = 64;
    sqlite3* m_db;
    // The map and the list hold the same texts, the list with the latest returned in front. A
    // statement in use is in neither.
    std::unordered_map<QString, sqlite3_stmt*> m_cache;
    std::list<QString> m_lru;
};

QVariant readCell(sqlite3_stmt* stmt, int c)
{
    switch (sqlite3_column_type(stmt, c)) {
    case SQLITE_INTEGER:
        return QVariant(static_cast<qint64>(sqlite3_column_int64(stmt, c)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt, c));
    case SQLITE_NULL:
        return QVariant();
    default: {
        // The text is asked for before its length: sqlite3_column_text may convert the value to
        // UTF-8, and only then does sqlite3_column_bytes count the bytes of that form.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
        return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(stmt, c)));
    }
    }
}

// The columns, then the first rows: all of them for a whole result, kTypingRows for a stream;
// an undeclared column takes its type from them.
SqliteStream::SqliteStream(SqliteDriver& driver, QString sql, sqlite3_stmt* stmt, bool incremental)
    : m_driver(driver), m_sql(std::move(sql)), m_stmt(stmt)
{
    try {
        const int columns = sqlite3_column_count(stmt);
        for (int c = 0; c < columns; ++c) {
            m_columns.push_back(
                {QString::fromUtf8(sqlite3_column_name(stmt, c)), FieldType::Unknown});
            m_types.push_back(typeFromDeclaration(sqlite3_column_decltype(stmt, c)));
            // SQLite gives no declared type for an expression such as count(*), so its type waits
            // for the values.
            m_inferred.push_back(m_types.back() == FieldType::Unknown);
        }
        const size_t ahead = incremental ? kTypingRows : SIZE_MAX;
        std::vector<QVariant> row;
        // The size is tested before the step, so no row is read and then lost at the limit. A
        // statement without columns yields no row and therefore runs to its end here, even when
        // incremental.
        while (m_ahead.size() < ahead && step(row))
            m_ahead.push_back(std::move(row));
        for (size_t c = 0; c < m_columns.size(); ++c) {
            FieldType t = m_inferred[c] ? typeFromValues(m_ahead, c) : m_types[c];
            // No value was seen, as in an empty result or a column of nulls, so the column counts
            // as Text.
            if (t == FieldType::Unknown)
                t = FieldType::Text;
            m_types[c] = m_columns[c].type = t;
            for (auto& r : m_ahead)
                r[c] = convertCell(r[c], t);
        }
        // The loop above has already run the statement to its end, so the count of changed rows
        // can be read now.
        if (columns == 0)
            m_rowsAffected = sqlite3_changes64(m_driver.handle());
    } catch (...) {
        // A constructor that throws gets no destructor call, so the statement is returned here. If
        // step already did so, m_stmt is null and this does nothing.
        release();
        throw;
    }
}

SqliteStream::~SqliteStream()
{
    release();
}

// May be called more than once: clearing m_stmt ensures the statement is checked in a single time,
// whether the end, an error or the destructor comes first.
void SqliteStream::release()
{
    if (m_stmt)
        m_driver.checkin(m_sql, m_stmt);
    m_stmt = nullptr;
}

// One row from the engine into row; false at the end.
bool SqliteStream::step(std::vector<QVariant>& row)
{
    if (m_done)
        return false;
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW) {
        const int columns = static_cast<int>(m_columns.size());
        row.assign(static_cast<size_t>(columns), QVariant());
        for (int c = 0; c < columns; ++c)
            row[static_cast<size_t>(c)] = readCell(m_stmt, c);
        return true;
    }
    // Set for an error as well as for the normal end, so a later call returns false and does not
    // step a statement that has been given back.
    m_done = true;
    if (rc != SQLITE_DONE) {
        // The error is copied before release, whose calls on the same connection could replace
        // SQLite's message.
        const DatabaseError error = sqliteFailure(m_driver.handle());
        release();
        throw error;
    }
    release();
    return false;
}

// Adds up to max rows to rows and returns false once the end is known. With 300 rows read
// incrementally by 100, the third call takes the last 56 rows read ahead and 44 from the engine
// and still returns true, as no step has met the end; the fourth adds none and returns false.
bool SqliteStream::fetch(std::vector<std::vector<QVariant>>& rows, size_t max)
{
    size_t taken = 0;
    for (; taken < max && m_aheadPos < m_ahead.size(); ++taken)
        rows.push_back(std::move(m_ahead[m_aheadPos++]));
    if (m_aheadPos == m_ahead.size() && !m_ahead.empty()) {
        m_ahead.clear();
        m_aheadPos = 0;
    }
    std::vector<QVariant> row;
    for (; taken < max && step(row); ++taken) {
        for (size_t c = 0; c < row.size(); ++c)
            row[c] = m_inferred[c] ? convertLateCell(row[c], m_types[c])
                                   : convertCell(row[c], m_types[c]);
        rows.push_back(std::move(row));
    }
    return !(m_done && m_ahead.empty());
}

} // namespace

namespace
{

// Oracle's USER on SQLite, which has no database user: the operating-system user who runs the
// program, as a string literal.
QString osUserLiteral()
{
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty())
        user = qEnvironmentVariable("USERNAME");
#ifndef _WIN32
    if (user.isEmpty()) // services and containers often run without USER in the environment
        if (const passwd* entry = getpwuid(geteuid()))
            user = QString::fromLocal8Bit(entry->pw_name);
#endif
    // The name goes into SQL text, so each quote in it is doubled: a'b becomes 'a''b'. With no
    // name found, the result is an empty literal.
    return QLatin1Char('\'') + user.replace(QLatin1Char('\''), QLatin1String("''")) +
           QLatin1Char('\'');
}

// SQLite has no schemas: a host schema's objects are named schema__object, and a package's
// routines schema__package__routine.
class SqliteDialect final : public Dialect
{
public:
    QString placeholder(int position) const override
    {
        // Numbered, so that the same position used twice in a text shares one bound value.
        return QLatin1Char('?') + QString::number(position);
    }
    QString currentTimestamp() const override
    {
        // Gives local time as text in the same form that bind writes for a DateTime, so the two
        // compare correctly.
        return QStringLiteral("datetime('now','localtime')");
    }
    QString currentUser() const override { return osUserLiteral(); }
    QString schemaObject(const QString& schema, const QString& name) const override
    {
        return schema + QStringLiteral("__") + name;
    }
    QString packageRoutine(const QString& schema, const QString& package,
                           const QString& routine) const override
    {
        return schema + QStringLiteral("__") + package + QStringLiteral("__") + routine;
    }
};

} // namespace

const Dialect& sqliteDialect()
{
    static const SqliteDialect dialect;
    return dialect;
}

// A second registration of the same initializer is ignored, so it runs once per pass over a
// connection, in order of registration.
void registerSqliteInitializer(SqliteInitializer init)
{
    QMutexLocker lock(&g_initMutex);
    auto& list = initializers();
    if (std::find(list.begin(), list.end(), init) == list.end())
        list.push_back(init);
}

void runSqliteInitializers(sqlite3* handle)
{
    std::vector<SqliteInitializer> list;
    {
        // The list is copied and the lock let go before any initializer runs. QMutex is not
        // recursive, so an initializer that registers another would otherwise deadlock; the new
        // one is not part of this pass.
        QMutexLocker lock(&g_initMutex);
        list = initializers();
    }
    for (SqliteInitializer init : list)
        init(handle);
}

std::unique_ptr<Driver> openSqlite(const QString& path, bool create)
{
    sqlite3* handle = nullptr;
    // SQLITE_OPEN_URI lets path be a URI such as "file:data.db?mode=ro". Without the create flag a
    // missing file is an error.
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_URI;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &handle, flags, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually gives a handle even when opening fails, and it must be closed. The
        // message is taken first because it belongs to the handle.
        QString message = handle ? sqliteError(handle) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close_v2(handle);
        throw DatabaseError(message + QStringLiteral(": ") + path);
    }
    // From here the driver owns the handle, so a throw from the steps below closes it.
    auto driver = std::make_unique<SqliteDriver>(handle);
    sqlite3_extended_result_codes(handle, 1);
    sqlite3_busy_timeout(handle, lockTimeoutMs());
    // Reading a file that is not a database fails here rather than at the first query. Opening
    // writes nothing: the journal mode is the database's own (its creator chooses it), so a
    // read-only file, or one opened with mode=ro, can be read.
    driver->execScript(QStringLiteral("PRAGMA foreign_keys = ON; PRAGMA schema_version;"));
    runSqliteInitializers(handle);
    return driver;
}

} // namespace db
