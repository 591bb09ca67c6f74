#pragma once

#include "connection.h"
#include "database.h"
#include "db_export.h"
#include "value.h"

#include <QStringList>
#include <QVariant>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace db
{

class Query;
class RowStream;

// Hears the rows of a query's statement as they come from the database, in order, whoever moves
// the cursor (a report, an export, a grid): rowsStarted when the statement runs (on open, and
// again when a forward-only query going back to its first row runs it anew), rowRead for each
// row, rowsEnded once the statement has none left. A statement that fails or is closed before
// its end never ends. A whole result is heard while open() reads it.
class KALMO_DB_EXPORT RowObserver
{
public:
    virtual ~RowObserver() = default;
    virtual void rowsStarted(const Query& query) = 0;
    virtual void rowRead(const Query& query, const std::vector<QVariant>& row) = 0;
    virtual void rowsEnded(const Query& query) = 0;
};

// A named parameter. One value serves every occurrence of the name in the text.
class KALMO_DB_EXPORT Param
{
public:
    explicit Param(QString name = {}) : m_name(std::move(name)) {}
    QString name() const { return m_name; }
    FieldType type() const { return m_type; }
    QVariant value() const { return m_value; }
    bool isNull() const { return m_value.isNull(); }

    void setInteger(qint64 v) { set(FieldType::Integer, v); }
    void setFloat(double v) { set(FieldType::Float, v); }
    void setText(const QString& v) { set(FieldType::Text, v); }
    void setDate(const QDate& v) { set(FieldType::Date, v); }
    void setDateTime(const QDateTime& v) { set(FieldType::DateTime, v); }
    void setBoolean(bool v) { set(FieldType::Boolean, v); }
    // Null of the given type (Unknown binds an untyped NULL).
    void clear(FieldType type = FieldType::Unknown) { m_type = type, m_value = QVariant(); }
    // Takes the type from the variant (qint64/int, double, QString, QDate, QDateTime, bool).
    void setValue(const QVariant& v);

private:
    friend class Query;
    void set(FieldType t, const QVariant& v) { m_type = t, m_value = v; }
    QString m_name;
    FieldType m_type = FieldType::Unknown;
    QVariant m_value;
};

// A field of the current record: a light view into the query, valid while the query is open.
class KALMO_DB_EXPORT Field
{
public:
    Field(Query* query, int index) : m_query(query), m_index(index) {}
    QString name() const;
    FieldType type() const;
    int index() const { return m_index; }
    QVariant value() const;
    bool isNull() const { return value().isNull(); }
    qint64 asInteger() const { return variantToInteger(value()); }
    double asFloat() const { return variantToFloat(value()); }
    QString asText() const { return variantToText(value()); }
    QDate asDate() const { return variantToDate(value()); }
    QDateTime asDateTime() const { return variantToDateTime(value()); }
    // Only while the query is in Edit or Insert state.
    void setValue(const QVariant& v);

private:
    Query* m_query;
    int m_index;
};

// The query component: SQL text as lines, the database by alias, named parameters rebuilt from
// the text, handlers around opening, a cursor over the fetched rows, and a client-side update
// cache (append / edit / post change the rows held here, never the database).
//
// How the rows arrive is chosen when the query opens (docs/architecture.md, "Fetch modes"):
// Whole reads every row before open() returns (the default); OnDemand reads them as the cursor
// and the callers need them and keeps them; ForwardOnly reads them as the cursor moves and keeps
// only the row it stands on, so memory stays flat however many rows the statement gives.
class KALMO_DB_EXPORT Query : public Dataset
{
public:
    enum class State { Inactive, Browse, Edit, Insert };
    enum class FetchMode { Whole, OnDemand, ForwardOnly };

    explicit Query(const QString& databaseName = QStringLiteral("Data_Base"));
    ~Query() override;
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    QString databaseName() const { return m_databaseName; }
    void setDatabaseName(const QString& name);

    // The text. Changing it closes the query and rebuilds the parameter list; values of
    // parameters whose names survive are kept.
    QStringList sql() const { return m_sql; }
    void setSql(const QStringList& lines);
    QString sqlText() const { return m_sql.join(QLatin1Char('\n')); }
    void setSqlText(const QString& text);
    void addLine(const QString& line);

    std::vector<Param>& params() { return m_params; }
    Param& paramByName(const QString& name); // throws DatabaseError when the text has no such name
    Param* findParam(const QString& name);

    std::function<void(Query&)> beforeOpen;
    std::function<void(Query&)> afterOpen;

    // Observers of the rows read (not owned; each must outlive the query or be removed).
    void addRowObserver(RowObserver* observer);
    void removeRowObserver(RowObserver* observer);

    void open(); // runs beforeOpen, executes, fetches, runs afterOpen
    void open(FetchMode mode);
    FetchMode fetchMode() const { return m_mode; }
    // True once every row of the statement has been read.
    bool fetchComplete() const { return !m_stream; }
    // The rows read from the statement so far (for ForwardOnly, also those no longer held).
    int rowsFetched() const { return m_base + static_cast<int>(m_rows.size()); }
    // Reads up to count more rows now; false when the statement has none left.
    bool fetchMore(int count);
    void close() override;
    bool isActive() const override { return m_state != State::Inactive; }
    void execSql(); // a statement or routine call without rows; rowsAffected() tells how many
    qint64 rowsAffected() const { return m_rowsAffected; }

    // Cursor.
    void first();
    void next();
    void prior();
    void last();
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    // Whole and OnDemand: every row (OnDemand reads the rest first); ForwardOnly: the rows read
    // so far.
    int recordCount() const;
    int recNo() const { return m_pos; } // 0-based; -1 when empty
    void moveTo(int row);
    // Moves to the first row whose column equals value (text compared without regard to case
    // when caseInsensitive); stays put and returns false when none does.
    bool locate(const QString& column, const QVariant& value, bool caseInsensitive = false);
    // The resultColumn of the first row whose keyColumn equals keyValue; null when none. The
    // cursor does not move.
    QVariant lookup(const QString& keyColumn, const QVariant& keyValue,
                    const QString& resultColumn) const;

    int fieldCount() const { return static_cast<int>(m_columns.size()); }
    Field field(int index);
    Field fieldByName(const QString& name); // throws DatabaseError when missing
    std::optional<Field> findField(const QString& name);
    const std::vector<Column>& columns() const { return m_columns; }
    int columnIndex(const QString& name) const; // -1 when missing; case-insensitive

    // Update cache. append and edit start a change of the held rows; post stores it into the
    // cache, cancel drops it. Nothing goes to the database.
    State state() const { return m_state; }
    void append();
    void edit();
    void post();
    void cancel();

private:
    friend class Field;
    const QVariant& cell(int index) const;
    void setCell(int index, const QVariant& v);
    Database& database() const;
    void rebuildParams();
    RowSet run();
    void startStream();
    bool fetchBatch(size_t count) const;
    bool holds(int row) const;
    void fetchRest() const;
    void dropPassed();
    void requireBackwards(int row, const char* operation) const;
    void notifyStarted() const;
    void notifyRows(size_t from) const;
    void notifyEnded() const;
    std::vector<QVariant>& row(int index) { return m_rows[static_cast<size_t>(index - m_base)]; }
    void checkIndex(int index) const;

    QString m_databaseName;
    QStringList m_sql;
    std::vector<Param> m_params;
    std::vector<Column> m_columns;
    // The rows held: the first is row m_base of the statement (ForwardOnly drops passed rows).
    // Reading on demand happens in const members too (recordCount, lookup), hence mutable.
    mutable std::deque<std::vector<QVariant>> m_rows;
    mutable int m_base = 0;
    mutable std::unique_ptr<RowStream> m_stream; // the statement while it still has rows
    FetchMode m_mode = FetchMode::Whole;
    QString m_streamSql; // the statement streamed, and its values, to run it again
    std::vector<BoundValue> m_streamParams;
    std::vector<QVariant> m_buffer; // the record under edit or insert
    int m_pos = -1;
    bool m_eof = true;
    bool m_bof = true;
    State m_state = State::Inactive;
    qint64 m_rowsAffected = -1;
    Database* m_attachedTo = nullptr;
    std::vector<RowObserver*> m_observers;
};

} // namespace db
