#include "query.h"

#include "error.h"
#include "sqltext.h"

namespace db
{

void Param::setValue(const QVariant& v)
{
    m_type = fieldTypeOf(v);
    m_value = m_type == FieldType::Unknown ? QVariant() : v;
}

QString Field::name() const
{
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

RowSet Query::run()
{
    Database& d = database();
    Connection& conn = d.connection();
    // A block may hold several statements; they run in order and the last one's rows count.
    const std::vector<NativeStatement> statements = conn.translate(sqlText());
    RowSet result;
    for (const NativeStatement& ns : statements) {
        std::vector<BoundValue> bound;
        bound.reserve(static_cast<size_t>(ns.paramNames.size()));
        for (const QString& name : ns.paramNames) {
            const Param* p = findParam(name);
            bound.push_back(p ? BoundValue{p->type(), p->value()} : BoundValue{});
        }
        result = conn.execNative(ns.sql, bound);
    }
    return result;
}

void Query::open()
{
    if (isActive())
        return;
    if (beforeOpen)
        beforeOpen(*this);
    RowSet rs = run();
    m_columns = std::move(rs.columns);
    m_rows = std::move(rs.rows);
    m_rowsAffected = rs.rowsAffected;
    m_state = State::Browse;
    m_attachedTo = &database();
    m_attachedTo->attachDataset(this);
    first();
    if (afterOpen)
        afterOpen(*this);
}

void Query::close()
{
    if (m_attachedTo)
        m_attachedTo->detachDataset(this);
    m_attachedTo = nullptr;
    m_state = State::Inactive;
    m_rows.clear();
    m_columns.clear();
    m_buffer.clear();
    m_pos = -1;
    m_eof = m_bof = true;
}

void Query::execSql()
{
    close();
    m_rowsAffected = run().rowsAffected;
}

void Query::first()
{
    m_pos = m_rows.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_rows.empty();
}

void Query::next()
{
    if (m_pos + 1 < recordCount()) {
        ++m_pos;
        m_eof = false;
    } else {
        m_eof = true;
    }
    m_bof = false;
}

void Query::prior()
{
    if (m_pos > 0) {
        --m_pos;
        m_bof = false;
    } else {
        m_bof = true;
    }
    m_eof = false;
}

void Query::last()
{
    m_pos = recordCount() - 1;
    m_eof = true;
    m_bof = m_rows.empty();
}

void Query::moveTo(int row)
{
    if (row < 0 || row >= recordCount())
        throw DatabaseError(QStringLiteral("Record %1 out of range").arg(row));
    m_pos = row;
    m_eof = m_bof = false;
}

static bool sameValue(const QVariant& a, const QVariant& b, bool caseInsensitive)
{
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

bool Query::locate(const QString& column, const QVariant& value, bool caseInsensitive)
{
    const int c = fieldByName(column).index();
    for (int r = 0; r < recordCount(); ++r)
        if (sameValue(m_rows[static_cast<size_t>(r)][static_cast<size_t>(c)], value,
                      caseInsensitive)) {
            moveTo(r);
            return true;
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
    for (const auto& row : m_rows)
        if (sameValue(row[static_cast<size_t>(k)], keyValue, false))
            return row[static_cast<size_t>(res)];
    return QVariant();
}

int Query::columnIndex(const QString& name) const
{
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
    static const QVariant null;
    checkIndex(index);
    if (m_state == State::Edit || m_state == State::Insert)
        return m_buffer[static_cast<size_t>(index)];
    if (m_pos < 0 || m_pos >= recordCount())
        return null;
    return m_rows[static_cast<size_t>(m_pos)][static_cast<size_t>(index)];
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
    if (m_state != State::Browse)
        post();
    m_buffer.assign(m_columns.size(), QVariant());
    m_state = State::Insert;
}

void Query::edit()
{
    if (m_state == State::Inactive)
        throw DatabaseError(QStringLiteral("Cannot perform this operation on a closed dataset"));
    if (m_state != State::Browse)
        return;
    if (m_pos < 0)
        throw DatabaseError(QStringLiteral("Cannot edit an empty dataset"));
    m_buffer = m_rows[static_cast<size_t>(m_pos)];
    m_state = State::Edit;
}

void Query::post()
{
    if (m_state == State::Insert) {
        m_rows.push_back(std::move(m_buffer));
        m_pos = recordCount() - 1;
    } else if (m_state == State::Edit) {
        m_rows[static_cast<size_t>(m_pos)] = std::move(m_buffer);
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
        m_buffer.clear();
        m_state = State::Browse;
    }
}

} // namespace db
