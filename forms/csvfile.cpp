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

void writeCsv(db::Query& query, const QString& fileName)
{
    if (const QString problem = report::destinationProblem(fileName); !problem.isEmpty())
        throw report::WriteError(problem);
    if (!query.isActive()) // opened here, walked once: the rows stream, forward only
        query.open(db::Query::FetchMode::ForwardOnly);
    report::OutputFile file(fileName); // hidden beside the destination, renamed by commit()
    file.openForWriting();

    const std::vector<db::Column>& columns = query.columns();
    QString line;
    const auto endLine = [&] {
        line += QLatin1String("\r\n");
        file.write(line.toUtf8());
        line.clear();
    };
    for (std::size_t c = 0; c < columns.size(); ++c) {
        if (c > 0)
            line += QLatin1Char(',');
        line += quoted(columns[c].name.toUpper());
    }
    endLine();
    for (query.first(); !query.eof(); query.next()) {
        for (int c = 0; c < query.fieldCount(); ++c) {
            if (c > 0)
                line += QLatin1Char(',');
            line += csvField(query.field(c).value(), columns[static_cast<std::size_t>(c)].type);
        }
        endLine();
    }
    file.commit(); // a write that failed on the way (a full disk) shows here
}

} // namespace forms
