/*
 * Turns values into the text a report field prints. A variant enters through value(), which picks
 * a route by the variant's stored type, the declared type and, for strings, the shape of the text,
 * then hands over to number(), date() or dateTime(). Numeric formats are parsed once into sections
 * and date formats are translated once into Qt's notation; both results are cached by format
 * string. The caches are filled from const methods without locking, so one formatter must not be
 * used by two threads at once.
 */
#include "displayformat.h"

#include "decimal.h"
#include "value.h"

#include <cmath>

namespace report
{

namespace
{

// Splits a format into its ';' sections; quoted text may hold a ';'.
QStringList splitSections(const QString& format)
{
    // Quotes stay in the pieces because the section parser needs them to tell literal text from
    // placeholders. A quote left open takes the rest of the format, semicolons included.
    QStringList sections;
    QString current;
    QChar quote;
    for (const QChar c : format) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u';') {
            sections << current;
            current.clear();
            continue;
        }
        current += c;
    }
    // The last section has no ';' after it, so it is added here; the list therefore has at least
    // one entry.
    sections << current;
    return sections;
}

// These characters bound the numeric part of a section. A point or comma meant as plain text has
// to be quoted, or it extends that part.
bool isPlaceholder(QChar c)
{
    return c == u'0' || c == u'#' || c == u'.' || c == u',';
}

} // namespace

// The separators are read from m_locale, not from the moved-from parameter, which relies on
// m_locale being declared before them in the class.
DisplayFormatter::DisplayFormatter(QLocale locale, QString shortDateFormat)
    : m_locale(std::move(locale)), m_shortDate(std::move(shortDateFormat)),
      m_decimal(m_locale.decimalPoint()), m_group(m_locale.groupSeparator())
{
}

// The reference points into the cache, where a later insert may move entries: finish with it
// before asking for another pattern.
const DisplayFormatter::NumberPattern& DisplayFormatter::numberPattern(const QString& format) const
{
    auto it = m_numbers.find(format);
    if (it != m_numbers.end())
        return *it;
    auto parse = [](const QString& text) {
        NumberSection s;
        int first = -1, last = -1;
        QChar quote;
        // Finds the first and last placeholder outside quotes; what lies before becomes the prefix
        // and what lies after the suffix.
        for (int i = 0; i < text.size(); ++i) {
            const QChar c = text[i];
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
                continue;
            }
            if (c == u'"' || c == u'\'')
                quote = c;
            else if (isPlaceholder(c)) {
                if (first < 0)
                    first = i;
                last = i;
            }
        }
        auto literal = [](const QString& part) {
            QString out;
            for (const QChar c : part)
                if (c != u'"' && c != u'\'')
                    out += c;
            return out;
        };
        if (first < 0) { // no digits: the section is all literal text
            s.prefix = literal(text);
            return s;
        }
        s.empty = false;
        s.prefix = literal(text.left(first));
        s.suffix = literal(text.mid(last + 1));
        bool afterPoint = false;
        int integerZeros = 0;
        // For "#,0.00" this gives thousands on, minInteger 1 and both decimal counts 2; "0.##"
        // gives minDecimals 0 and maxDecimals 2.
        for (int i = first; i <= last; ++i) {
            const QChar c = text[i];
            if (c == u'.' && !afterPoint)
                afterPoint = true;
            else if (c == u',')
                s.thousands = true;
            else if (c == u'0')
                afterPoint ? (++s.minDecimals, ++s.maxDecimals) : ++integerZeros;
            else if (c == u'#' && afterPoint)
                ++s.maxDecimals;
        }
        s.minInteger = integerZeros;
        return s;
    };
    NumberPattern p;
    const QStringList sections = splitSections(format);
    p.positive = parse(sections.value(0));
    // An empty section counts as absent, so "0.00;;0" has a zero section but leaves negatives to
    // the positive one.
    if (sections.size() > 1 && !sections[1].isEmpty()) {
        p.negative = parse(sections[1]);
        p.hasNegative = true;
    }
    if (sections.size() > 2 && !sections[2].isEmpty()) {
        p.zero = parse(sections[2]);
        p.hasZero = true;
    }
    return *m_numbers.insert(format, p);
}

QString DisplayFormatter::applySection(double absValue, const NumberSection& s) const
{
    if (s.empty)
        return s.prefix;
    // Rounded to the most decimals the section shows, then trailing optional zeros dropped.
    decimal::FixedText digits = decimal::toFixed(absValue, s.maxDecimals);
    QString& integer = digits.integer;
    QString& fraction = digits.fraction;
    // With "0.##", 2.5 comes as "50" after the point and is cut to "5"; 2 loses both digits, and
    // then the decimal point too.
    while (fraction.size() > s.minDecimals && fraction.endsWith(u'0'))
        fraction.chop(1);
    // A format without a '0' before the point shows no leading zero: "#.00" prints 0.5 as ".50"
    // where the point is the separator.
    if (integer == QLatin1String("0") && s.minInteger == 0)
        integer.clear();
    // Padding comes before grouping, so added zeros are grouped like other digits.
    while (integer.size() < s.minInteger)
        integer.prepend(u'0');
    QString out = s.prefix;
    out += s.thousands ? decimal::groupThousands(integer, m_group) : integer;
    if (!fraction.isEmpty())
        out += m_decimal + fraction;
    out += s.suffix;
    return out;
}

QString DisplayFormatter::number(double value, const QString& format) const
{
    if (format.isEmpty()) {
        // No format: the plain number, locale decimal point, no thousands separators.
        QLocale plain = m_locale;
        // Set on a copy, so m_locale keeps its own options. Fifteen significant digits hide binary
        // noise: 0.1 + 0.2 prints as 0.3.
        plain.setNumberOptions(QLocale::OmitGroupSeparator);
        return plain.toString(value, 'g', 15);
    }
    const NumberPattern& p = numberPattern(format);
    // A value that rounds to zero at the shown decimals prints as zero, never as "-0,00".
    const int decimals = (value < 0 && p.hasNegative ? p.negative : p.positive).maxDecimals;
    const bool isZero = decimal::round(value, decimals) == 0;
    if (isZero && p.hasZero)
        return applySection(0, p.zero);
    // A negative section carries its own sign or brackets, so it gets the bare magnitude. Without
    // one, the minus goes before the whole positive section, prefix included.
    if (value < 0 && !isZero) {
        if (p.hasNegative)
            return applySection(-value, p.negative);
        return QStringLiteral("-") + applySection(-value, p.positive);
    }
    return applySection(std::fabs(value), p.positive);
}

// Turns the layouts' date notation into QDate's, quoting everything that is not a field.
QString DisplayFormatter::qtDatePattern(const QString& format) const
{
    auto it = m_dates.find(format);
    if (it != m_dates.end())
        return *it;
    QString out;
    QString literal;
    // Inside a quoted run of a Qt pattern a single quote is written doubled. "dd/mm/yyyy" comes
    // out as dd'/'MM'/'yyyy.
    auto flush = [&] {
        if (!literal.isEmpty()) {
            out +=
                u'\'' + QString(literal).replace(QStringLiteral("'"), QStringLiteral("''")) + u'\'';
            literal.clear();
        }
    };
    // Set by an hour and cleared by the next m: in "hh:mm dd/mm" the first mm gives minutes, the
    // second the month.
    bool afterHour = false;
    int i = 0;
    // Fields are recognised in either case, while literal text is copied from format and keeps its
    // capitals.
    const QString f = format.toLower();
    while (i < f.size()) {
        const QChar c = f[i];
        int run = 1;
        while (i + run < f.size() && f[i + run] == c)
            ++run;
        QString token;
        if (c == u'"' || c == u'\'') {
            // An unclosed quote makes the rest of the format literal.
            const int end = f.indexOf(c, i + 1);
            literal += format.mid(i + 1, (end < 0 ? f.size() : end) - i - 1);
            i = end < 0 ? f.size() : end + 1;
            continue;
        }
        // Runs are capped at the longest form used for each field. Qt reads M as month and m as
        // minutes, hence the change of case for months and n becoming m.
        if (c == u'd')
            token = QString(qMin(run, 4), u'd');
        else if (c == u'y')
            token = run <= 2 ? QStringLiteral("yy") : QStringLiteral("yyyy");
        else if (c == u'm')
            token = (afterHour && run <= 2) ? QString(run, u'm') : QString(qMin(run, 4), u'M');
        else if (c == u'n')
            token = QString(qMin(run, 2), u'm');
        else if (c == u'h')
            token = QString(qMin(run, 2), u'H');
        else if (c == u's')
            token = QString(qMin(run, 2), u's');
        if (token.isEmpty()) {
            literal += format.mid(i, run);
        } else {
            flush();
            out += token;
            afterHour = c == u'h' ? true : (c == u'm' ? false : afterHour);
        }
        i += run;
    }
    flush();
    return *m_dates.insert(format, out);
}

QString DisplayFormatter::date(const QDate& value, const QString& format) const
{
    if (!value.isValid())
        return {};
    return m_locale.toString(value, qtDatePattern(format.isEmpty() ? m_shortDate : format));
}

QString DisplayFormatter::dateTime(const QDateTime& value, const QString& format) const
{
    if (!value.isValid())
        return {};
    if (format.isEmpty()) {
        const QString day = date(value.date(), {});
        // Midnight is taken as having no time, so only the day prints.
        return value.time() == QTime(0, 0)
                   ? day
                   : day + u' ' + m_locale.toString(value.time(), QStringLiteral("HH:mm:ss"));
    }
    return m_locale.toString(value, qtDatePattern(format));
}

QString DisplayFormatter::value(const QVariant& v, DataType type, const QString& format,
                                bool blankWhenZero) const
{
    if (v.isNull() || !v.isValid())
        return {};
    const int id = v.typeId();
    const bool numeric = id == QMetaType::Double || id == QMetaType::LongLong ||
                         id == QMetaType::Int || id == QMetaType::ULongLong ||
                         id == QMetaType::UInt || id == QMetaType::Float;
    if (id == QMetaType::QString && type == DataType::String) {
        // Text under a format: SQLite hands dates and computed numbers back as text. A text that
        // is neither (a bucket label in a date column) prints as it came.
        if (format.isEmpty())
            return v.toString();
        const QString text = v.toString();
        // Dashes at positions 4 and 7 mark ISO text: exactly ten characters, as in "2024-03-05",
        // is a date, longer is a date with time. The recursive calls pass another type than
        // String, so they cannot come back here.
        if (text.size() >= 10 && text[4] == u'-' && text[7] == u'-') {
            if (text.size() == 10)
                return value(db::variantToDate(v), DataType::Date, format, blankWhenZero);
            return value(db::variantToDateTime(v), DataType::DateTime, format, blankWhenZero);
        }
        bool ok = false;
        const double d = text.toDouble(&ok);
        return ok ? value(d, DataType::Float, format, blankWhenZero) : text;
    }
    if (numeric || type == DataType::Integer || type == DataType::Float ||
        type == DataType::Currency) {
        const double d = db::variantToFloat(v);
        // Tests the exact value, before rounding: 0.004 under "0.00" still prints as a zero.
        if (blankWhenZero && d == 0)
            return {};
        if (format.isEmpty() && type == DataType::Currency)
            return number(d, QStringLiteral("#,0.00;-#,0.00"));
        // Whole numbers are read again from the variant, since fifteen digits would turn a
        // 16-digit key into exponent notation.
        if (format.isEmpty() &&
            (id == QMetaType::LongLong || id == QMetaType::Int || type == DataType::Integer))
            return QString::number(db::variantToInteger(v));
        return number(d, format);
    }
    // Tested before DateTime, so a date-time value declared as Date prints through date(). Where
    // no valid date results, the variant's own text prints.
    if (id == QMetaType::QDate || type == DataType::Date) {
        const QDate d = db::variantToDate(v);
        return d.isValid() ? date(d, format) : v.toString();
    }
    if (id == QMetaType::QDateTime || type == DataType::DateTime) {
        const QDateTime d = db::variantToDateTime(v);
        return d.isValid() ? dateTime(d, format) : v.toString();
    }
    if (id == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    return db::variantToText(v);
}

} // namespace report
