#pragma once

#include <QDate>
#include <QLocale>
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

// For programs: when the machine has no regional settings (the "C" locale of a bare service or
// container), numbers and dates follow Brazilian Portuguese, the users' own, instead of the
// English separators Qt would take. A configured locale is kept.
inline void useUsersLocaleWhenUnset()
{
    if (QLocale::system().language() == QLocale::C)
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
}

} // namespace ui
