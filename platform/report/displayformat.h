#pragma once

#include "element.h"

#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <QString>
#include <QVariant>

namespace report
{

// Display formats of the layouts, in the notation the layouts were written in:
//  - numbers: "#,0.00;-#,0.00" (sections positive;negative;zero, '0' a digit always shown, '#' a
//    digit shown when significant, ',' thousands separators, '.' the decimal point, anything
//    else literal text), printed with the separators of the locale in force;
//  - dates and times: "dd/mm/yyyy", "dd/mm/yyyy hh:nn" (d, dd, ddd, dddd, m, mm, mmm, mmmm, yy,
//    yyyy, h, hh, n, nn, s, ss; "mm" right after an hour means minutes); an empty format is the
//    short date (plus the time when there is one).
// A formatter is made per run: it takes the locale once (QLocale's default, so a test or the
// host sets it with QLocale::setDefault) and caches parsed patterns.
class DisplayFormatter
{
public:
    explicit DisplayFormatter(QLocale locale = QLocale(),
                              QString shortDateFormat = QStringLiteral("dd/mm/yyyy"));

    QString number(double value, const QString& format) const;
    QString date(const QDate& date, const QString& format) const;
    QString dateTime(const QDateTime& value, const QString& format) const;

    // A value as a field prints it. type steers text from SQLite (dates arrive as ISO text) and
    // values of variables; Float covers every number.
    QString value(const QVariant& value, DataType type, const QString& format,
                  bool blankWhenZero) const;

    const QLocale& locale() const { return m_locale; }

private:
    struct NumberSection {
        QString prefix, suffix;
        int minInteger = 1;
        int minDecimals = 0;
        int maxDecimals = 0;
        bool thousands = false;
        bool empty = true;
    };
    struct NumberPattern {
        NumberSection positive, negative, zero;
        bool hasNegative = false, hasZero = false;
    };
    const NumberPattern& numberPattern(const QString& format) const;
    QString qtDatePattern(const QString& format) const;
    QString applySection(double absValue, const NumberSection& section) const;

    QLocale m_locale;
    QString m_shortDate;
    QString m_decimal;
    QString m_group;
    mutable QHash<QString, NumberPattern> m_numbers;
    mutable QHash<QString, QString> m_dates;
};

} // namespace report
