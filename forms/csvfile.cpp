#include "csvfile.h"

#include "outputfile.h"
#include "query.h"
#include "reporterror.h"

namespace forms
{

namespace
{

QString quoted(const QString& text)
{
    static const QString special = QStringLiteral(",\"\r\n");
    bool needsQuotes = false;
    for (const QChar c : text)
        if (special.contains(c)) {
            needsQuotes = true;
            break;
        }
    if (!needsQuotes)
        return text;
    QString inner = text;
    inner.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

QString plainText(const QVariant& value, db::FieldType type)
{
    switch (type) {
    case db::FieldType::Integer:
        return QString::number(db::variantToInteger(value));
    case db::FieldType::Float:
        return db::shortestDecimal(db::variantToFloat(value));
    case db::FieldType::Date:
        if (const QDate date = db::variantToDate(value); date.isValid())
            return date.toString(Qt::ISODate);
        break;
    case db::FieldType::DateTime:
        if (const QDateTime moment = db::variantToDateTime(value); moment.isValid())
            return moment.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        break;
    default:
        break;
    }
    // Text, and whatever a column of another type holds that does not read as that type:
    // doubles in shortest form, dates in ISO form, booleans as 1 and 0.
    return db::variantToText(value);
}

} // namespace

QString csvField(const QVariant& value, db::FieldType type)
{
    if (value.isNull() || !value.isValid())
        return {};
    return quoted(plainText(value, type));
}

namespace
{

// The file of a CSV export: the header line, then a line a record, under a temporary name
// renamed into place by commit().
class CsvOutput
{
public:
    CsvOutput(const QString& fileName, const std::vector<db::Column>& columns)
        : m_file(fileName), m_columns(columns)
    {
        m_file.openForWriting();
        for (std::size_t c = 0; c < columns.size(); ++c) {
            if (c > 0)
                m_line += QLatin1Char(',');
            m_line += quoted(columns[c].name.toUpper());
        }
        endLine();
    }
    template <class Value> void record(const Value& value)
    {
        for (std::size_t c = 0; c < m_columns.size(); ++c) {
            if (c > 0)
                m_line += QLatin1Char(',');
            m_line += csvField(value(c), m_columns[c].type);
        }
        endLine();
    }
    void commit() { m_file.commit(); } // a write that failed on the way (a full disk) shows here

private:
    void endLine()
    {
        m_line += QLatin1String("\r\n");
        m_file.write(m_line.toUtf8());
        m_line.clear();
    }

    report::OutputFile m_file; // hidden beside the destination
    const std::vector<db::Column>& m_columns;
    QString m_line;
};

void requireDestination(const QString& fileName)
{
    if (const QString problem = report::destinationProblem(fileName); !problem.isEmpty())
        throw report::WriteError(problem);
}

} // namespace

void writeCsv(db::Query& query, const QString& fileName)
{
    requireDestination(fileName);
    if (!query.isActive()) // opened here, walked once: the rows stream, forward only
        query.open(db::Query::FetchMode::ForwardOnly);
    CsvOutput file(fileName, query.columns());
    for (query.first(); !query.eof(); query.next())
        file.record([&](std::size_t c) { return query.field(static_cast<int>(c)).value(); });
    file.commit();
}

void writeCsv(const std::vector<db::Column>& columns,
              const std::vector<std::vector<QVariant>>& rows, const QString& fileName)
{
    requireDestination(fileName);
    CsvOutput file(fileName, columns);
    for (const std::vector<QVariant>& row : rows)
        file.record([&](std::size_t c) { return c < row.size() ? row[c] : QVariant(); });
    file.commit();
}

} // namespace forms
