#pragma once

#include "value.h"

#include <QString>
#include <QVariant>
#include <vector>

namespace db
{
class Query;
struct Column;
} // namespace db

// The rows of a dataset as comma-separated values (RFC 4180): a header line with the field
// names in upper case (as the report's SQL spells them; PostgreSQL hands them back folded to
// lower case, and a script should read one header whatever the engine), then a line a record,
// fields in column order, lines ended by CR LF, UTF-8 without a byte-order mark. A field holding a
// comma, a quote, CR or LF is quoted, its quotes doubled. Numbers carry '.' as decimal point and no
// thousands separator, written as the shortest text that reads back as the same value; dates are
// YYYY-MM-DD, date-times YYYY-MM-DD HH:MM:SS; a null is an empty field.
namespace forms
{

QString csvField(const QVariant& value, db::FieldType type);

// Writes the dataset from its first record to the file (a closed dataset is opened first), under
// a temporary name beside it that is renamed into place when complete; the cursor ends behind the
// last record. Throws report::WriteError when the file cannot be written, and lets a failure of
// the dataset pass; the destination is then left as it was. ExportService gives both one type.
void writeCsv(db::Query& query, const QString& fileName);
// The same file from rows held in memory (each with a value a column).
void writeCsv(const std::vector<db::Column>& columns,
              const std::vector<std::vector<QVariant>>& rows, const QString& fileName);

} // namespace forms
