#include "decimal.h"

#include "value.h"

#include <QByteArray>
#include <cmath>

namespace hostdb::decimal
{

namespace
{

// 10^n for |n| <= 22, exact in a double.
double power10(int n)
{
    static const double table[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    return table[n < 0 ? -n : n];
}

// The common case without text: value x 10^places is nowhere near a half, so binary rounding of
// the scaled double lands where decimal rounding of its decimal text does. Scaled magnitudes
// below 1e9 carry an error under 4e-7, well inside the 1e-6 margin kept from the half.
bool roundQuickly(double value, int places, double& result)
{
    if (places < -22 || places > 22)
        return false;
    const double scaledValue = places >= 0 ? value * power10(places) : value / power10(places);
    const double magnitude = std::fabs(scaledValue);
    if (magnitude >= 1e9 || std::fabs(magnitude - std::floor(magnitude) - 0.5) < 1e-6)
        return false;
    const double whole = std::round(scaledValue);
    result = places >= 0 ? whole / power10(places) : whole * power10(places);
    if (result == 0.0)
        result = 0.0; // no negative zero, as NUMERIC has none
    return true;
}

} // namespace

double round(double value, int places)
{
    if (!std::isfinite(value) || value == 0.0)
        return value == 0.0 ? 0.0 : value;
    double quick = 0.0;
    if (roundQuickly(value, places, quick))
        return quick;
    QByteArray text = db::shortestDecimal(value).toLatin1();
    if (text.contains('e') || text.contains('E'))
        return value; // beyond 1e21: already a whole number at any sensible place count
    const bool negative = text.startsWith('-');
    if (negative)
        text.remove(0, 1);

    // value = 0.DIGITS x 10^point, with no leading zero in DIGITS.
    const qsizetype dot = text.indexOf('.');
    QByteArray digits = dot < 0 ? text : text.left(dot) + text.mid(dot + 1);
    qsizetype point = dot < 0 ? text.size() : dot;
    while (!digits.isEmpty() && digits.front() == '0') {
        digits.remove(0, 1);
        --point;
    }
    if (digits.isEmpty())
        return 0.0;

    const qsizetype keep = point + places; // digits that stay
    if (keep >= digits.size())
        return value;
    if (keep < 0)
        return 0.0;
    QByteArray kept = digits.left(keep);
    if (digits.at(keep) >= '5') {
        qsizetype i = kept.size() - 1;
        while (i >= 0 && kept.at(i) == '9')
            kept[i--] = '0';
        if (i >= 0) {
            kept[i] = static_cast<char>(kept.at(i) + 1);
        } else {
            kept.prepend('1');
            ++point;
        }
    }
    if (kept.isEmpty())
        return 0.0;
    const QByteArray result = (negative ? "-0." : "0.") + kept + 'e' + QByteArray::number(point);
    return result.toDouble();
}

qint64 scaled(double value, int places)
{
    Q_ASSERT(places >= 0 && places <= 9);
    return static_cast<qint64>(std::llround(round(value, places) * power10(places)));
}

} // namespace hostdb::decimal
