/*
 * Reads typed values out of one JSON object and remembers which keys were asked for. A missing key
 * gives the caller's fallback or an empty container, while a value of the wrong kind throws a
 * LayoutError that carries the path and element. Callers read or skip all the keys they accept and
 * call finish() last, which rejects the rest; called earlier, it would report good keys as
 * unknown.
 */
#include "jsonfields_p.h"

#include "reporterror.h"

#include <QJsonArray>
#include <QStringList>
#include <cmath>

namespace report
{

JsonFields::JsonFields(const QJsonObject& object, QString path, QString element)
    : m_object(object), m_path(std::move(path)), m_element(std::move(element))
{
}

// Does not return, and the readers rely on that: choice() has no return after its call.
void JsonFields::fail(const QString& message) const
{
    throw LayoutError(m_path, m_element, message);
}

// Notes the key even when the object lacks it. A missing key comes back undefined, but an explicit
// null does not, so the typed readers refuse null instead of using the fallback.
QJsonValue JsonFields::take(const QString& key)
{
    m_read.insert(key);
    return m_object.value(key);
}

QJsonValue JsonFields::raw(const QString& key)
{
    return take(key);
}

QString JsonFields::text(const QString& key, const QString& fallback)
{
    const QJsonValue v = take(key);
    if (v.isUndefined())
        return fallback;
    if (!v.isString())
        fail(QStringLiteral("\"%1\" must be a text").arg(key));
    return v.toString();
}

// Both bounds are allowed: with 0 to 20, 20 passes and 20.5 fails. The fallback is returned
// without a range check.
double JsonFields::number(const QString& key, double fallback, double min, double max)
{
    const QJsonValue v = take(key);
    if (v.isUndefined())
        return fallback;
    if (!v.isDouble() || !std::isfinite(v.toDouble()))
        fail(QStringLiteral("\"%1\" must be a number").arg(key));
    const double d = v.toDouble();
    if (d < min || d > max)
        fail(QStringLiteral("\"%1\" must be between %2 and %3, not %4")
                 .arg(key)
                 .arg(min)
                 .arg(max)
                 .arg(d));
    return d;
}

// 2.0 passes as 2, while 2.5 is refused.
int JsonFields::integer(const QString& key, int fallback, int min, int max)
{
    const double d = number(key, fallback, min, max);
    if (d != std::floor(d))
        fail(QStringLiteral("\"%1\" must be a whole number").arg(key));
    return static_cast<int>(d);
}

bool JsonFields::boolean(const QString& key, bool fallback)
{
    const QJsonValue v = take(key);
    if (v.isUndefined())
        return fallback;
    if (!v.isBool())
        fail(QStringLiteral("\"%1\" must be true or false").arg(key));
    return v.toBool();
}

QColor JsonFields::color(const QString& key, const QColor& fallback)
{
    const QJsonValue v = take(key);
    if (v.isUndefined())
        return fallback;
    const QString name = v.toString();
    if (!v.isString())
        fail(QStringLiteral("\"%1\" must be a colour name or \"#rrggbb\"").arg(key));
    // Differs from a missing key: "none" gives an invalid colour even where the fallback is a real
    // one.
    if (name == QLatin1String("none"))
        return QColor();
    // The grey of buttons on the system the layouts were drawn on.
    if (name == QLatin1String("buttonFace"))
        return QColor(0xf0, 0xf0, 0xf0);
    const QColor c = QColor::fromString(name);
    if (!c.isValid())
        fail(QStringLiteral("\"%1\" is not a colour: \"%2\"").arg(key, name));
    return c;
}

QJsonObject JsonFields::object(const QString& key)
{
    const QJsonValue v = take(key);
    if (v.isUndefined())
        return {};
    if (!v.isObject())
        fail(QStringLiteral("\"%1\" must be an object").arg(key));
    return v.toObject();
}

QJsonArray JsonFields::array(const QString& key)
{
    const QJsonValue v = take(key);
    if (v.isUndefined())
        return {};
    if (!v.isArray())
        fail(QStringLiteral("\"%1\" must be a list").arg(key));
    return v.toArray();
}

// Returns the position of the matching word, case-sensitively, for callers to cast to an enum.
// Reordering the words changes what a layout means.
int JsonFields::choice(const QString& key, std::initializer_list<const char*> words, int fallback)
{
    const QJsonValue v = take(key);
    if (v.isUndefined())
        return fallback;
    QStringList allowed;
    int i = 0;
    for (const char* w : words) {
        if (v.toString() == QLatin1String(w))
            return i;
        allowed << QLatin1String(w);
        ++i;
    }
    fail(QStringLiteral("\"%1\" must be one of %2").arg(key, allowed.join(QStringLiteral(", "))));
}

// Accepts keys without looking at their values.
void JsonFields::skip(std::initializer_list<const char*> keys)
{
    for (const char* k : keys)
        m_read.insert(QLatin1String(k));
}

// Stops at the first unknown key, since fail() throws.
void JsonFields::finish(const QString& owner)
{
    for (auto it = m_object.begin(); it != m_object.end(); ++it) {
        if (m_read.contains(it.key()))
            continue;
        if (owner.isEmpty())
            fail(QStringLiteral("unknown key \"%1\"").arg(it.key()));
        fail(QStringLiteral("key \"%1\" is not known for a %2").arg(it.key(), owner));
    }
}

} // namespace report
