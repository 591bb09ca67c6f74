#pragma once

#include <QDate>
#include <QString>

namespace ui
{

// The library's short date format, day/month/year with four-digit years ("dd/mm/yyyy"), in
// QDate's pattern syntax. Qt has no process-wide short date setting, so every date the library
// turns into text, or reads from text, without a format of its own uses this one.
inline QString shortDateFormat()
{
    return QStringLiteral("dd/MM/yyyy");
}

inline QString formatShortDate(const QDate& date)
{
    return date.toString(shortDateFormat());
}
inline QDate parseShortDate(const QString& text)
{
    return QDate::fromString(text, shortDateFormat());
}

} // namespace ui
