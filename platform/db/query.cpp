/*
 * Runs SQL text with named parameters and presents the result as rows with a cursor and an edit
 * buffer. Opening translates the text into native statements, runs them in order and takes the
 * last one's rows, either whole or from a stream read in batches as the cursor needs them. Rows
 * are numbered from the start of the result, and the front of m_rows is row m_base, which rises
 * above 0 when a forward-only query drops rows it has passed. Observers hear of rows as they are
 * read. Edits change the rows in memory and send nothing to the database.
 */
#include "query.h"

#include "driver.h"
#include "error.h"
#include "sqltext.h"

#include <algorithm>

namespace db
{

void Param::setValue(const QVariant& v)
{
    m_type = fieldTypeOf(v);
    // A value of a type that fieldTypeOf does not know is dropped, so type and value cannot
    // disagree.
    m_value = m_type == FieldType::Unknown ? QVariant() : v;
}

QString Field::name() const
{
    // A field holds just its query and a column index. The index was checked when the field was
    // made and stops being valid once close() empties the columns.
    return m_query->m_columns[static_cast<size_t>(m_index)].name;
}
FieldType Field::type() const
{
    return m_query->m_columns[static_cast<size_t>(m_index)].type;
}
QVariant Field::value() const
{
    return m_query->cell(m_index);
}
void Field::setValue(const QVariant& v)
{
    m_query->setCell(m_index, v);
}

Query::Query(const QString& databaseName) : m_databaseName(databaseName) {}

Query::~Query()
{
    close();
}

void Query::setDatabaseName(const QString& name)
{
    // Going back to the first row looks the database up by name again, so the name must not change
    // under an open query.
    close();
    m_databaseName = name;
}

void Query::setSql(const QStringList& lines)
{
    close();
    m_sql = lines;
    rebuildParams();
}

void Query::setSqlText(const QString& text)
{
    setSql(text.split(QLatin1Char('\n')));
}

void Query::addLine(const QString& line)
{
    QStringList lines = m_sql;
    lines << line;
    setSql(lines);
}

void Query::rebuildParams()
{
    // Values of names that survive the new text are kept.
    std::vector<Param> rebuilt;
    // The new list is built aside because findParam still searches the old one. A kept parameter
    // takes the spelling of the new text, and references obtained from paramByName before this do
    // not survive it.
    for (const QString& name : parseParamNames(sqlText())) {
        const Param* old = findParam(name);
        Param p = old ? *old : Param();
        p.m_name = name;
        rebuilt.push_back(p);
    }
    m_params = std::move(rebuilt);
}

Param* Query::findParam(const QString& name)
{
    for (Param& p : m_params)
        if (p.name().compare(name, Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

Param& Query::paramByName(const QString& name)
{
    if (Param* p = findParam(name))
        return *p;
    throw DatabaseError(QStringLiteral("Parameter '%1' not found").arg(name));
}

Database& Query::database() const
{
    Database* d = Database::findByName(m_databaseName);
    if (!d)
        throw DatabaseError(QStringLiteral("Unknown database: %1").arg(m_databaseName));
    return *d;
}

namespace
{

// Rows read from a stream at a time: few enough that a forward-only walk holds little, enough
// that the reading costs nothing per row.
constexpr size_t kBatchRows = 256;

std::vector<BoundValue> bindValues(const NativeStatement& ns,
                                   const std::function<const Param*(const QString&)>& find)
{
    std::vector<BoundValue> bound;
    bound.reserve(static_cast<size_t>(ns.paramNames.size()));
    // Values follow the order of paramNames, so a name listed twice is bound twice. A name without
    // a parameter gets a default BoundValue.
    for (const QString& name : ns.paramNames) {
        const Param* p = find(name);
        bound.push_back(p ? BoundValue{p->type(), p->value()} : BoundValue{});
        refuseNulInText(bound.back(), name);
    }
    return bound;
}

} // namespace

RowSet Query::run()
{
    Database& d = database();
    Connection& conn = d.connection();
    // A block may hold several statements; they run in order and the last one's rows count.
    const std::vector<NativeStatement> statements = conn.translate(sqlText());
    const auto find = [this](const QString& name) { return findParam(name); };
    RowSet result;
    for (size_t i = 0; i < statements.size(); ++i) {
        const NativeStatement& ns = statements[i];
        // Only the last statement can be streamed. With three statements in a streaming mode, the
        // first two go through execNative and the third is left open in m_stream.
        if (m_mode != FetchMode::Whole && i + 1 == statements.size()) {
            // Text and values are kept for a later restart, which therefore repeats this statement
            // alone and ignores parameters changed since.
            m_streamSql = ns.sql;
            m_streamParams = bindValues(ns, find);
            startStream();
            result = RowSet();
            result.columns = m_stream->columns();
            break;
        }
        result = conn.execNative(ns.sql, bindValues(ns, find));
    }
    return result;
}

// Runs the streamed statement (again, for a forward-only query going back to its first row).
void Query::startStream()
{
    // The old stream is released before the next is asked for, and row numbers start again at 0.
    m_stream.reset();
    m_rows.clear();
    m_base = 0;
    m_stream = database().connection().stream(m_streamSql, m_streamParams, true);
}

// Reads up to count rows of the stream into the rows held; false once it has none left.
bool Query::fetchBatch(size_t count) const
{
    if (!m_stream)
        return false;
    std::vector<std::vector<QVariant>> batch;
    batch.reserve(count);
    bool more;
    try {
        more = m_stream->fetch(batch, count);
    } catch (...) {
        // After a failure the stream is gone, so later calls report the end instead of reading on
        // from a broken one. Rows of the failed batch are not kept.
        m_stream.reset();
        throw;
    }
    const size_t first = m_rows.size();
    for (auto& r : batch)
        m_rows.push_back(std::move(r));
    notifyRows(first);
    if (!more) {
        m_stream.reset();
        notifyEnded();
    }
    // The batch that ends the stream still returns true when it brought rows. With 300 rows and
    // batches of 256, the calls may bring 256 and 44 rows, and the third returns false.
    return !batch.empty() || more;
}

// Whether row is held, reading on as far as it when the stream has it.
bool Query::holds(int row) const
{
    // Asking for row 300 when nothing has been read takes two full batches. The answer is also
    // false for a row already dropped, which is below m_base.
    while (row >= rowsFetched() && fetchBatch(kBatchRows)) {
    }
    return row >= m_base && row < rowsFetched();
}

// Reads every row left. A forward-only query keeps only the last.
void Query::fetchRest() const
{
    // Trimming after each batch keeps memory small, and raising m_base with it keeps the
    // numbering: after 600 rows one is held and m_base is 599.
    while (fetchBatch(kBatchRows))
        if (m_mode == FetchMode::ForwardOnly)
            while (m_rows.size() > 1) {
                m_rows.pop_front();
                ++m_base;
            }
}

bool Query::fetchMore(int count)
{
    return fetchBatch(static_cast<size_t>(qMax(count, 1)));
}

// A forward-only query holds the row it stands on and nothing before it.
void Query::dropPassed()
{
    if (m_mode != FetchMode::ForwardOnly)
        return;
    // With m_base 0 and m_pos 3, rows 0 to 2 go and m_base becomes 3. The position itself does not
    // change.
    while (m_base < m_pos && !m_rows.empty()) {
        m_rows.pop_front();
        ++m_base;
    }
}

void Query::requireBackwards(int row, const char* operation) const
{
    if (row < m_base)
        throw DatabaseError(QStringLiteral("%1: a forward-only query cannot go back to a row it "
                                           "has passed")
                                .arg(QLatin1String(operation)));
}

void Query::addRowObserver(RowObserver* observer)
{
    // Adding an observer twice has no effect. The pointer is not owned, so an observer must be
    // removed before it is destroyed.
    if (std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end())
        m_observers.push_back(observer);
}

void Query::removeRowObserver(RowObserver* observer)
{
    std::erase(m_observers, observer);
}

void Query::notifyStarted() const
{
    for (RowObserver* o : m_observers)
        o->rowsStarted(*this);
}

// The rows held from index from on, just read.
void Query::notifyRows(size_t from) const
{
    if (m_observers.empty())
        return;
    for (size_t i = from; i < m_rows.size(); ++i)
        for (RowObserver* o : m_observers)
            o->rowRead(*this, m_rows[i]);
}

void Query::notifyEnded() const
{
    for (RowObserver* o : m_observers)
        o->rowsEnded(*this);
}

int Query::recordCount() const
{
    // A forward-only query answers with the rows read so far, since reading the rest would drop
    // the one it stands on.
    if (m_mode == FetchMode::OnDemand)
        fetchRest();
    return rowsFetched();
}

void Query::open()
{
    open(FetchMode::Whole);
}

void Query::open(FetchMode mode)
{
    // An open query stays as it is, even when another mode is asked for.
    if (isActive())
        return;
    // The hook runs before the mode is set and the text is read, so it may still change SQL or
    // parameters. Setting SQL closes the query, which would reset a mode set earlier.
    if (beforeOpen)
        beforeOpen(*this);
    m_mode = mode;
    RowSet rs;
    try {
        rs = run();
    } catch (...) {
        // The state is still Inactive here, so dropping the stream and the mode is enough to leave
        // the query closed.
        m_stream.reset();
        m_mode = FetchMode::Whole;
        throw;
    }
    m_columns = std::move(rs.columns);
    m_rows.assign(std::make_move_iterator(rs.rows.begin()), std::make_move_iterator(rs.rows.end()));
    m_base = 0;
    m_rowsAffected = rs.rowsAffected;
    m_state = State::Browse;
    m_attachedTo = &database();
    m_attachedTo->attachDataset(this);
    // Columns and state are in place before observers are called, and this must precede first(),
    // which reads the first batch of a stream and reports its rows.
    notifyStarted();
    if (!m_stream) { // a whole result: every row is here already
        notifyRows(0);
        notifyEnded();
    }
    first();
    if (afterOpen)
        afterOpen(*this);
}

void Query::close()
{
    // Detaches from the database remembered at opening, not from one looked up by name. Closing
    // twice does no harm, an unposted buffer is discarded, and a stream cut short here sends no
    // rowsEnded.
    if (m_attachedTo)
        m_attachedTo->detachDataset(this);
    m_attachedTo = nullptr;
    m_state = State::Inactive;
    m_stream.reset();
    m_mode = FetchMode::Whole;
    m_base = 0;
    m_streamSql.clear();
    m_streamParams.clear();
    m_rows.clear();
    m_columns.clear();
    m_buffer.clear();
    m_pos = -1;
    m_eof = m_bof = true;
}

void Query::execSql()
{
    // Closing also sets the mode back to Whole, so run() executes every statement without a
    // stream. The query stays inactive and any rows returned are discarded.
    close();
    m_rowsAffected = run().rowsAffected;
}

// A forward-only query that has passed its first row runs its statement again.
void Query::first()
{
    // Until a row has been dropped m_base is 0 and going back needs no second run. After a restart
    // observers get rowsStarted again, followed by all the rows from the first.
    if (m_base > 0 && m_state != State::Inactive) {
        startStream();
        notifyStarted();
    }
    const bool any = holds(0);
    m_pos = any ? 0 : -1;
    m_bof = true;
    m_eof = !any;
}

void Query::next()
{
    // On the last row the position stays and only m_eof is set: with three rows, next() at row 2
    // leaves m_pos at 2.
    if (m_pos >= 0 && holds(m_pos + 1)) {
        ++m_pos;
        m_eof = false;
        dropPassed();
    } else {
        m_eof = true;
    }
    m_bof = false;
}

void Query::prior()
{
    if (m_pos > 0) {
        // A forward-only query has dropped the row before the current one, so this throws with the
        // position unchanged.
        requireBackwards(m_pos - 1, "prior");
        --m_pos;
        m_bof = false;
    } else {
        m_bof = true;
    }
    m_eof = false;
}

void Query::last()
{
    fetchRest();
    // An empty result gives -1, with both end flags set.
    m_pos = rowsFetched() - 1;
    m_eof = true;
    m_bof = m_rows.empty();
}

void Query::moveTo(int row)
{
    requireBackwards(row, "moveTo");
    if (row < 0 || !holds(row))
        throw DatabaseError(QStringLiteral("Record %1 out of range").arg(row));
    m_pos = row;
    m_eof = m_bof = false;
    dropPassed();
}

static bool sameValue(const QVariant& a, const QVariant& b, bool caseInsensitive)
{
    // Null matches null and nothing else. Otherwise the type of a, the value from the row, picks
    // the comparison and b is converted to suit; caseInsensitive matters for text alone.
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    switch (fieldTypeOf(a)) {
    case FieldType::Integer:
    case FieldType::Float:
    case FieldType::Boolean:
        return variantToFloat(a) == variantToFloat(b);
    case FieldType::Date:
        return a.toDate() == variantToDate(b);
    case FieldType::DateTime:
        return a.toDateTime() == variantToDateTime(b);
    default:
        return variantToText(a).compare(variantToText(b), caseInsensitive ? Qt::CaseInsensitive
                                                                          : Qt::CaseSensitive) == 0;
    }
}

// Reads on as far as the match; a forward-only query searches from the row it stands on and,
// when nothing matches, is left at the end.
bool Query::locate(const QString& column, const QVariant& value, bool caseInsensitive)
{
    const int c = fieldByName(column).index();
    // The other modes search from row 0 wherever the cursor stands, and leave the cursor alone
    // when nothing matches.
    const int from = m_mode == FetchMode::ForwardOnly ? qMax(m_pos, 0) : 0;
    for (int r = from; holds(r); ++r) {
        if (sameValue(row(r)[static_cast<size_t>(c)], value, caseInsensitive)) {
            moveTo(r);
            return true;
        }
        if (m_mode == FetchMode::ForwardOnly) {
            // Moving the position along lets each row that failed to match be dropped, so a long
            // search does not pile up rows.
            m_pos = r;
            dropPassed();
        }
    }
    if (m_mode == FetchMode::ForwardOnly) {
        m_pos = rowsFetched() - 1;
        m_eof = true;
    }
    return false;
}

QVariant Query::lookup(const QString& keyColumn, const QVariant& keyValue,
                       const QString& resultColumn) const
{
    const int k = columnIndex(keyColumn), res = columnIndex(resultColumn);
    if (k < 0 || res < 0)
        throw DatabaseError(
            QStringLiteral("Field '%1' not found").arg(k < 0 ? keyColumn : resultColumn));
    if (m_mode == FetchMode::ForwardOnly)
        throw DatabaseError(QStringLiteral("lookup: not available on a forward-only query"));
    // Reads the whole result but leaves the cursor where it is. The first match in row order wins,
    // text is compared with case, and an unposted edit is not seen. A null return can mean no
    // match or a null in the matching row.
    fetchRest();
    for (const auto& row : m_rows)
        if (sameValue(row[static_cast<size_t>(k)], keyValue, false))
            return row[static_cast<size_t>(res)];
    return QVariant();
}

int Query::columnIndex(const QString& name) const
{
    // Of columns with equal names the first is found: in SELECT a.id, b.id the name id gives 0 if
    // both are reported as id.
    for (size_t i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

void Query::checkIndex(int index) const
{
    if (index < 0 || index >= fieldCount())
        throw DatabaseError(QStringLiteral("Field index %1 out of range").arg(index));
}

Field Query::field(int index)
{
    checkIndex(index);
    return Field(this, index);
}

Field Query::fieldByName(const QString& name)
{
    const int i = columnIndex(name);
    if (i < 0)
        throw DatabaseError(QStringLiteral("Field '%1' not found").arg(name));
    return Field(this, i);
}

std::optional<Field> Query::findField(const QString& name)
{
    const int i = columnIndex(name);
    if (i < 0)
        return std::nullopt;
    return Field(this, i);
}

const QVariant& Query::cell(int index) const
{
    // Static because a reference to it is returned when the cursor is on no row, as in an empty
    // result.
    static const QVariant null;
    checkIndex(index);
    // While editing, reads come from the buffer, so a value just set is read back before post().
    if (m_state == State::Edit || m_state == State::Insert)
        return m_buffer[static_cast<size_t>(index)];
    if (m_pos < m_base || m_pos >= rowsFetched())
        return null;
    // Row numbers become positions in m_rows by taking off m_base: row 300 with m_base 298 is the
    // element at 2.
    return m_rows[static_cast<size_t>(m_pos - m_base)][static_cast<size_t>(index)];
}

void Query::setCell(int index, const QVariant& v)
{
    checkIndex(index);
    if (m_state != State::Edit && m_state != State::Insert)
        throw DatabaseError(QStringLiteral("Dataset not in edit or insert mode"));
    m_buffer[static_cast<size_t>(index)] = v;
}

void Query::append()
{
    if (m_state == State::Inactive)
        throw DatabaseError(QStringLiteral("Cannot perform this operation on a closed dataset"));
    if (m_mode == FetchMode::ForwardOnly)
        throw DatabaseError(QStringLiteral("append: not available on a forward-only query"));
    // A pending edit or insert is posted, not lost, before a new row starts.
    if (m_state != State::Browse)
        post();
    fetchRest(); // appended rows follow the statement's
    m_buffer.assign(m_columns.size(), QVariant());
    m_state = State::Insert;
}

void Query::edit()
{
    if (m_state == State::Inactive)
        throw DatabaseError(QStringLiteral("Cannot perform this operation on a closed dataset"));
    // An edit or insert already under way goes on with its buffer untouched.
    if (m_state != State::Browse)
        return;
    if (m_pos < 0)
        throw DatabaseError(QStringLiteral("Cannot edit an empty dataset"));
    // The buffer is a copy, so the row keeps its old values until post().
    m_buffer = row(m_pos);
    m_state = State::Edit;
}

void Query::post()
{
    if (m_state == State::Insert) {
        // The new row goes to the end and becomes the current one. Observers are not told of it,
        // as they hear only of rows read.
        m_rows.push_back(std::move(m_buffer));
        m_pos = rowsFetched() - 1;
    } else if (m_state == State::Edit) {
        row(m_pos) = std::move(m_buffer);
    } else {
        return;
    }
    m_buffer.clear();
    m_state = State::Browse;
    m_eof = m_bof = false;
}

void Query::cancel()
{
    if (m_state == State::Edit || m_state == State::Insert) {
        // The rows and m_pos were not touched by append() or edit(), so dropping the buffer brings
        // back the former row.
        m_buffer.clear();
        m_state = State::Browse;
    }
}

} // namespace db
