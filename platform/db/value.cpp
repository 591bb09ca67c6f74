/*
 * Converts variants to the plain types of fields and parameters. Each conversion deals with null
 * first and then chooses by the type the variant holds; what has no sensible conversion gives the
 * same empty value as null instead of an error. Dates held as text go through parseIsoDateTime,
 * except plain days in variantToDate, and doubles become text through shortestDecimal.
 */
#include "value.h"

#include <charconv>
#include <cmath>

namespace db
{

QString shortestDecimal(double value)
{
    if (!std::isfinite(value))
        return QString::number(value);
    if (value == 0.0)
        return QStringLiteral("0"); // also for -0.0
    // Fixed notation gets long for tiny values: 1e-300 takes 302 characters.
    char buf[400];
    // Fixed notation for ordinary magnitudes, so the text reads as a plain decimal.
    const auto format =
        std::fabs(value) < 1e21 ? std::chars_format::fixed : std::chars_format::general;
    auto res = std::to_chars(buf, buf + sizeof buf, value, format);
    // to_chars writes no terminator, so the length comes from the end pointer.
    return QString::fromLatin1(buf, static_cast<int>(res.ptr - buf));
}

FieldType fieldTypeOf(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return FieldType::Unknown;
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return FieldType::Integer;
    case QMetaType::Double:
    case QMetaType::Float:
        return FieldType::Float;
    case QMetaType::QDate:
        return FieldType::Date;
    case QMetaType::QDateTime:
        return FieldType::DateTime;
    case QMetaType::Bool:
        return FieldType::Boolean;
    // Every type not listed above is bound as text.
    default:
        return FieldType::Text;
    }
}

qint64 variantToInteger(const QVariant& v)
{
    if (v.isNull())
        return 0;
    switch (v.typeId()) {
    case QMetaType::Double:
        // Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
        return static_cast<qint64>(std::llround(v.toDouble()));
    case QMetaType::QString: {
        bool ok = false;
        const QString s = v.toString().trimmed();
        // Tried as an integer first because a double cannot hold every large one: 9007199254740993
        // would come back as 9007199254740992. "12.5" fails here and is rounded to 13 below.
        qint64 n = s.toLongLong(&ok);
        if (ok)
            return n;
        double d = s.toDouble(&ok);
        return ok ? static_cast<qint64>(std::llround(d)) : 0;
    }
    case QMetaType::Bool:
        return v.toBool() ? 1 : 0;
    default:
        return v.toLongLong();
    }
}

double variantToFloat(const QVariant& v)
{
    if (v.isNull())
        return 0.0;
    // Text that is not a number gives 0.
    if (v.typeId() == QMetaType::QString)
        return v.toString().trimmed().toDouble();
    return v.toDouble();
}

QString variantToText(const QVariant& v)
{
    if (v.isNull())
        return QString();
    switch (v.typeId()) {
    case QMetaType::Double:
        return shortestDecimal(v.toDouble());
    case QMetaType::QDate:
        return v.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime:
        // The same layout that parseIsoDateTime reads, so a date-time written as text reads back
        // to the second.
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    default:
        return v.toString();
    }
}

static QDateTime parseIsoDateTime(const QString& text)
{
    QString s = text.trimmed();
    // Ten characters are a day alone, which becomes midnight.
    if (s.size() == 10)
        return QDateTime(QDate::fromString(s, Qt::ISODate), QTime(0, 0));
    s.replace(QLatin1Char('T'), QLatin1Char(' '));
    // Drop fractions and zone suffixes: the system works in whole seconds, local time.
    const int dot = s.indexOf(QLatin1Char('.'), 19);
    if (dot == 19)
        s.truncate(19);
    // The first 19 characters reach to the seconds: "2024-03-05T10:20:30.250Z" is read as
    // 2024-03-05 10:20:30. A zone suffix is cut off, not converted.
    if (s.size() > 19)
        s.truncate(19);
    QDateTime dt = QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // Second try for text without seconds, such as "2024-03-05 10:20"; if this fails too, the
    // result is invalid.
    if (!dt.isValid())
        dt = QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd HH:mm"));
    return dt;
}

QDate variantToDate(const QVariant& v)
{
    if (v.isNull())
        return QDate();
    switch (v.typeId()) {
    case QMetaType::QDate:
        return v.toDate();
    case QMetaType::QDateTime:
        return v.toDateTime().date();
    case QMetaType::QString: {
        // A plain day ('YYYY-MM-DD', how SQLite keeps dates) needs no time or zone: building a
        // local date-time per cell costs a time-zone look-up each.
        const QString s = v.toString().trimmed();
        if (s.size() == 10)
            return QDate::fromString(s, Qt::ISODate);
        return parseIsoDateTime(s).date();
    }
    // Numbers and other types are not interpreted as dates.
    default:
        return QDate();
    }
}

QDateTime variantToDateTime(const QVariant& v)
{
    if (v.isNull())
        return QDateTime();
    switch (v.typeId()) {
    case QMetaType::QDate:
        // A day becomes its midnight in local time.
        return QDateTime(v.toDate(), QTime(0, 0));
    case QMetaType::QDateTime:
        return v.toDateTime();
    case QMetaType::QString:
        return parseIsoDateTime(v.toString());
    default:
        return QDateTime();
    }
}

} // namespace db
