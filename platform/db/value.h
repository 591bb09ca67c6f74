#pragma once

#include "db_export.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace db
{

// Types of bound parameters and of result fields. Dates are calendar days; DateTime carries whole
// seconds. Float covers every non-integer number (NUMERIC included).
enum class FieldType { Unknown, Integer, Float, Text, Date, DateTime, Boolean };

// The binding type a variant asks for: integers, floating numbers, text, QDate, QDateTime, bool;
// a null or invalid variant gives Unknown.
KALMO_DB_EXPORT FieldType fieldTypeOf(const QVariant& v);

// Conversions used by fields and parameters. A null variant converts to 0, "" or an invalid date.
// Text in ISO form ("YYYY-MM-DD", "YYYY-MM-DD HH:MM:SS", also with a 'T') converts to dates,
// which is how SQLite hands dates back.
KALMO_DB_EXPORT qint64 variantToInteger(const QVariant& v);
KALMO_DB_EXPORT double variantToFloat(const QVariant& v);
KALMO_DB_EXPORT QString variantToText(const QVariant& v);
KALMO_DB_EXPORT QDate variantToDate(const QVariant& v);
KALMO_DB_EXPORT QDateTime variantToDateTime(const QVariant& v);

// Shortest decimal text that reads back as the same double ("1.005", not "1.00499999999999989").
KALMO_DB_EXPORT QString shortestDecimal(double value);

} // namespace db
