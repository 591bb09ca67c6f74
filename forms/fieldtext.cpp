/*
 * Turns field values into display text and reads typed text back as numbers or dates. fieldText
 * picks the conversion by the field type it is given, not by what the variant holds. The two
 * readers return nullopt for text they cannot read, so a caller can tell a refusal from a zero.
 */
#include "fieldtext.h"

#include "formats.h"

#include <QLocale>
#include <cmath>

namespace forms
{

namespace
{

QString decimalText(double value)
{
    QString text = db::shortestDecimal(value);
    const QString point = QLocale().decimalPoint();
    if (point != QLatin1String("."))
        text.replace(QLatin1Char('.'), point);
    return text;
}

} // namespace

QString fieldText(const QVariant& value, db::FieldType type)
{
    if (value.isNull() || !value.isValid())
        return QString();
    switch (type) {
    case db::FieldType::Float:
        return decimalText(db::variantToFloat(value));
    case db::FieldType::Date: {
        const QDate date = db::variantToDate(value);
        // A value that does not read as a date is shown as its plain text instead of as an empty
        // cell.
        return date.isValid() ? ui::formatShortDate(date) : db::variantToText(value);
    }
    case db::FieldType::DateTime: {
        const QDateTime dt = db::variantToDateTime(value);
        if (!dt.isValid())
            return db::variantToText(value);
        if (dt.time() == QTime(0, 0))
            return ui::formatShortDate(dt.date());
        return dt.toString(ui::shortDateFormat() + QStringLiteral(" hh:mm:ss"));
    }
    case db::FieldType::Boolean:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case db::FieldType::Integer:
    case db::FieldType::Text:
    case db::FieldType::Unknown:
        break;
    }
    return db::variantToText(value);
}

std::optional<double> textToFloat(const QString& text)
{
    QLocale locale;
    // Without this option a locale that groups with points would read "1.234" as 1234; with it the
    // text is refused, while "1,5" still gives 1.5.
    locale.setNumberOptions(locale.numberOptions() | QLocale::RejectGroupSeparator);
    bool ok = false;
    const double value = locale.toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<DateAndTime> textToDateTime(const QString& text)
{
    const QString trimmed = text.trimmed();
    const qsizetype space = trimmed.indexOf(QLatin1Char(' '));
    const QDate date =
        QDate::fromString(space < 0 ? trimmed : trimmed.left(space), QStringLiteral("d/M/yyyy"));
    if (!date.isValid())
        return std::nullopt;
    // The invalid QTime marks a missing time, which keeps it apart from a typed "00:00", a valid
    // midnight.
    if (space < 0)
        return DateAndTime{date, QTime()};
    const QString clock = trimmed.mid(space + 1).trimmed();
    QTime time = QTime::fromString(clock, QStringLiteral("h:mm:ss"));
    if (!time.isValid())
        time = QTime::fromString(clock, QStringLiteral("h:mm"));
    // Text after the date that is no time refuses the whole input, so "25/12/2024 99:00" does not
    // pass as a bare date.
    if (!time.isValid())
        return std::nullopt;
    return DateAndTime{date, time};
}

} // namespace forms
