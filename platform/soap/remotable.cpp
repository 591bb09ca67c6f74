/*
 * Holds the non-template half of the remotable types: the TypeInfo constants of the built-in
 * kinds, the checked conversions between XML text and values, and the throwing defaults of
 * Accessor. A FieldAccess that sets a scalar picks the parser here by its C++ type, and the parser
 * returns a value or throws SoapError; reading goes back through the matching text functions.
 * equal() walks two objects through the same TypeInfo and Accessor tables. The one piece of
 * mutable shared state is the count of live objects.
 */
#include "remotable.h"

#include <QRegularExpression>
#include <QTimeZone>

#include <atomic>
#include <cmath>

namespace soap
{

namespace
{
// Atomic, so objects may be made and freed on different threads without losing a count.
std::atomic<qint64> g_live{0};

// Being noreturn, it lets parseBoolean and enumIndex end in this call without a return value.
[[noreturn]] void badText(const TypeInfo& type, const QString& text)
{
    // A hostile text may be megabytes long: its start is enough to recognise it.
    const QString shown = text.size() > 40 ? text.left(40) + QStringLiteral("…") : text;
    // The two-argument arg() fills both places in one pass, so a "%2" inside the quoted text stays
    // as it is; chained calls would replace it.
    throw SoapError(
        QStringLiteral("\"%1\" is not a valid %2").arg(shown, QString::fromUtf8(type.xmlName)));
}
} // namespace

// The message is kept as UTF-8, which is what message() decodes from what().
SoapError::SoapError(const QString& message) : std::runtime_error(message.toStdString()) {}

Remotable::Remotable()
{
    ++g_live;
}

Remotable::~Remotable()
{
    --g_live;
}

qint64 Remotable::liveObjects()
{
    return g_live.load();
}

// The address of a TypeInfo is its identity: equal() compares pointers, so each type needs exactly
// one object. The initialisers are constants, so these are ready before any load-time registration
// uses them.
const TypeInfo stringType{Kind::String, "string", "string"};
const TypeInfo intType{Kind::Int, "int", "int"};
const TypeInfo longType{Kind::Long, "long", "long"};
const TypeInfo shortType{Kind::Short, "short", "short"};
const TypeInfo unsignedByteType{Kind::Byte, "unsignedByte", "unsignedByte"};
const TypeInfo booleanType{Kind::Boolean, "boolean", "boolean"};
const TypeInfo doubleType{Kind::Double, "double", "double"};
const TypeInfo decimalType{Kind::Decimal, "decimal", "decimal"};
const TypeInfo dateTimeType{Kind::DateTime, "dateTime", "dateTime"};
const TypeInfo anyTypeType{Kind::AnyType, "anyType", "anyType"};
const TypeInfo xmlType{Kind::Xml, "XML", "XML"};
const TypeInfo streamType{Kind::Stream, "StreamBody", "StreamBody"};

// Throws on bad text like setText; the base part is already built by then, so its destructor runs
// and the live count stays balanced.
TXSDecimal::TXSDecimal(const QString& text)
{
    setText(text);
}

const TypeInfo& TXSDecimal::type() const
{
    return decimalType;
}

// Accepts "5.", ".5" and "-1.50"; refuses empty text, a lone "." and exponents such as "1e3". The
// text is kept as written apart from outer white space, and a refused text leaves the old value in
// place.
void TXSDecimal::setText(const QString& text)
{
    static const QRegularExpression lexical(
        QStringLiteral("^[+-]?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)$"));
    const QString trimmed = text.trimmed();
    if (!lexical.match(trimmed).hasMatch())
        badText(decimalType, text);
    m_text = trimmed;
}

const TypeInfo& TXSDateTime::type() const
{
    return dateTimeType;
}

// A value that was never set is an invalid QDateTime and gives an empty string.
QString TXSDateTime::text() const
{
    return m_value.toString(Qt::ISODateWithMs);
}

void TXSDateTime::setText(const QString& text)
{
    // Parsed into a local first, so bad text throws before m_value changes.
    QDateTime value = QDateTime::fromString(text.trimmed(), Qt::ISODateWithMs);
    if (!value.isValid())
        badText(dateTimeType, text);
    m_value = value;
}

QString scalarText(const TypeInfo&, qint64 integer)
{
    return QString::number(integer);
}

// The range check is what makes the narrowing cast in setValueText lossless: without it, "300" for
// an unsignedByte would be stored as 44.
qint64 parseInteger(const TypeInfo& type, const QString& text)
{
    bool ok = false;
    const qint64 v = text.trimmed().toLongLong(&ok);
    qint64 lo = 0, hi = 0;
    switch (type.kind) {
    case Kind::Int:
        lo = INT32_MIN, hi = INT32_MAX;
        break;
    case Kind::Short:
        lo = INT16_MIN, hi = INT16_MAX;
        break;
    case Kind::Byte:
        lo = 0, hi = UINT8_MAX;
        break;
    default:
        // Nothing is left to narrow for the 64-bit case; toLongLong itself reports overflow
        // through ok.
        lo = INT64_MIN, hi = INT64_MAX;
        break;
    }
    if (!ok || v < lo || v > hi)
        badText(type, text);
    return v;
}

bool parseBoolean(const QString& text)
{
    const QString t = text.trimmed();
    if (t == QLatin1String("true") || t == QLatin1String("1"))
        return true;
    if (t == QLatin1String("false") || t == QLatin1String("0"))
        return false;
    badText(booleanType, text);
}

double parseDouble(const QString& text)
{
    const QString t = text.trimmed();
    if (t == QLatin1String("INF"))
        return HUGE_VAL;
    if (t == QLatin1String("-INF"))
        return -HUGE_VAL;
    if (t == QLatin1String("NaN"))
        return NAN;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok)
        badText(doubleType, text);
    return v;
}

QByteArray parseBase64(const QString& text)
{
    QByteArray compact;
    compact.reserve(text.size());
    for (const QChar c : text) {
        if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r')
            continue;
        // Must come before the cast to char, which would cut U+0141 down to 0x41 and pass it off
        // as the letter A.
        if (c.unicode() > 0x7F)
            badText(streamType, text);
        compact.append(static_cast<char>(c.unicode()));
    }
    auto decoded = QByteArray::fromBase64Encoding(compact, QByteArray::AbortOnBase64DecodingErrors);
    // The decoder accepts missing padding, so the length test enforces it: "QQ==" gives one byte,
    // while "QQ" is refused. Empty text passes and gives no bytes.
    if (!decoded || compact.size() % 4 != 0)
        badText(streamType, text);
    return *decoded;
}

// Writes the special values in the spelling parseDouble expects. 17 significant digits are enough
// to read back the same double, at the price of texts such as "0.10000000000000001" for 0.1.
QString doubleText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    return QString::number(value, 'g', 17);
}

int enumIndex(const TypeInfo& type, const QString& text)
{
    const QByteArray utf8 = text.trimmed().toUtf8();
    for (std::size_t i = 0; i < type.valueCount; ++i)
        if (utf8 == type.values[i])
            return static_cast<int>(i);
    badText(type, text);
}

QString enumText(const TypeInfo& type, int index)
{
    // The negative test comes first because -1 cast to size_t would be a huge number rather than a
    // negative one.
    if (index < 0 || static_cast<std::size_t>(index) >= type.valueCount)
        throw SoapError(
            QStringLiteral("%1 is not a value of %2").arg(index).arg(QString::fromUtf8(type.name)));
    return QString::fromUtf8(type.values[index]);
}

namespace
{
[[noreturn]] void noSuchAccess()
{
    throw SoapError(QStringLiteral("member accessed as a kind it is not"));
}
} // namespace

// FieldAccess forwards to these defaults when its field type does not support an access, for
// example count() on a field that is no vector. Reaching one means the member's TypeInfo kind and
// its field type disagree.
std::optional<QString> Accessor::text(const Remotable&, const TypeInfo&) const
{
    noSuchAccess();
}
void Accessor::setText(Remotable&, const TypeInfo&, const QString&) const
{
    noSuchAccess();
}
void Accessor::setNil(Remotable&) const
{
    noSuchAccess();
}
const Remotable* Accessor::object(const Remotable&) const
{
    noSuchAccess();
}
void Accessor::setObject(Remotable&, std::unique_ptr<Remotable>) const
{
    noSuchAccess();
}
qsizetype Accessor::count(const Remotable&) const
{
    noSuchAccess();
}
QString Accessor::itemText(const Remotable&, const TypeInfo&, qsizetype) const
{
    noSuchAccess();
}
const Remotable* Accessor::itemObject(const Remotable&, qsizetype) const
{
    noSuchAccess();
}
void Accessor::setTextItems(Remotable&, const TypeInfo&, const QStringList&) const
{
    noSuchAccess();
}
void Accessor::setObjectItems(Remotable&, std::vector<std::unique_ptr<Remotable>>) const
{
    noSuchAccess();
}

// Compares by XML text wherever a value is not an object of a class: decimals "1.0" and "1.00"
// differ, while two NaN doubles are equal because both read "NaN".
bool equal(const Remotable& a, const Remotable& b)
{
    if (&a.type() != &b.type())
        return false;
    // For an element class this is its complex class, which holds the member table.
    const TypeInfo& cls = a.type().declaring();
    if (cls.kind != Kind::Class) // decimal, date-time
        return static_cast<const Remotable*>(&a) == &b ||
               (cls.kind == Kind::Decimal ? static_cast<const TXSDecimal&>(a).text() ==
                                                static_cast<const TXSDecimal&>(b).text()
                                          : static_cast<const TXSDateTime&>(a).text() ==
                                                static_cast<const TXSDateTime&>(b).text());
    for (std::size_t m = 0; m < cls.memberCount; ++m) {
        const Member& mem = cls.members[m];
        const Accessor& acc = *mem.access;
        // The flags must agree, but a member unset on both sides still has its values compared
        // below.
        if (acc.stored(a) != acc.stored(b))
            return false;
        if (mem.type->kind == Kind::Class) {
            const Remotable* x = acc.object(a);
            const Remotable* y = acc.object(b);
            // Two null objects are equal and a null differs from any object; only two real ones
            // are compared, recursively.
            if (!x != !y || (x && !equal(*x, *y)))
                return false;
        } else if (mem.type->kind == Kind::Array) {
            const qsizetype n = acc.count(a);
            // The lengths must match before the loop, which uses one index for both arrays.
            if (n != acc.count(b))
                return false;
            for (qsizetype i = 0; i < n; ++i) {
                if (mem.type->item->kind == Kind::Class) {
                    const Remotable* x = acc.itemObject(a, i);
                    const Remotable* y = acc.itemObject(b, i);
                    if (!x != !y || (x && !equal(*x, *y)))
                        return false;
                } else if (acc.itemText(a, *mem.type->item, i) !=
                           acc.itemText(b, *mem.type->item, i))
                    return false;
            }
        } else if (acc.text(a, *mem.type) != acc.text(b, *mem.type))
            return false;
    }
    return true;
}

} // namespace soap
