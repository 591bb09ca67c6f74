#pragma once

#include "value.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <optional>

namespace forms
{

// The text of a field's value as the forms show it and the exports read it: dates in the short
// date format, date-times with the time (without it at midnight), numbers in their shortest
// exact form with the decimal separator of the process's regional settings and no grouping,
// booleans "True" or "False", a null as the empty text.
QString fieldText(const QVariant& value, db::FieldType type);

// A text read as a number under the process's regional settings: sign, digits, the decimal
// separator and an exponent, spaces around allowed, thousands separators not. Only finite
// numbers count.
std::optional<double> textToFloat(const QString& text);

// A date with a time of day (the time is invalid when the text had none).
struct DateAndTime {
    QDate date;
    QTime time;
};

// A text read as a date in the short date format, with or without a time ("25/12/2024",
// "25/12/2024 08:30", "25/12/2024 08:30:15"); days and months may have one digit.
std::optional<DateAndTime> textToDateTime(const QString& text);

} // namespace forms
