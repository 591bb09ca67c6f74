#pragma once

// Money in the cash-flow report: a whole number of cents.
//
// An amount becomes money once, where it enters the report: a row's column, an edit, an option of
// the command line. From there every sum and balance is whole-number arithmetic, exact however
// many amounts are added, and the figure reaches the page, the workbook or a sentence unchanged.
#include "decimal.h"

#include <QString>
#include <compare>
#include <limits>

namespace cashflow
{

class Dinheiro
{
public:
    constexpr Dinheiro() = default;

    // An amount to the cent as the database rounds money: halves away from zero, on the decimal
    // the double stands for (decimal.h).
    // Beyond any amount (or not a number) it is the largest money there is, which no range of
    // the report accepts.
    static Dinheiro de(double valor)
    {
        if (!(valor > -kAlem && valor < kAlem))
            return Dinheiro(valor < 0 ? -std::numeric_limits<qint64>::max()
                                      : std::numeric_limits<qint64>::max());
        return Dinheiro(decimal::scaled(valor, 2));
    }
    static constexpr Dinheiro centavos(qint64 centavos) { return Dinheiro(centavos); }

    constexpr qint64 emCentavos() const { return m_centavos; }
    // The double whose shortest text is the amount, for the report engine's fields and the
    // workbook's cells (amounts of up to 15 digits, the range the report accepts, round-trip).
    double real() const { return static_cast<double>(m_centavos) / 100.0; }

    constexpr Dinheiro& operator+=(Dinheiro outro)
    {
        m_centavos += outro.m_centavos;
        return *this;
    }
    constexpr Dinheiro& operator-=(Dinheiro outro)
    {
        m_centavos -= outro.m_centavos;
        return *this;
    }
    friend constexpr Dinheiro operator+(Dinheiro a, Dinheiro b) { return a += b; }
    friend constexpr Dinheiro operator-(Dinheiro a, Dinheiro b) { return a -= b; }
    friend constexpr Dinheiro operator-(Dinheiro a) { return Dinheiro(-a.m_centavos); }
    friend constexpr auto operator<=>(Dinheiro, Dinheiro) = default;

    // "1.234,50", "-0,05": money as the layouts print it.
    QString texto() const;

private:
    static constexpr double kAlem = 1e16;
    explicit constexpr Dinheiro(qint64 centavos) : m_centavos(centavos) {}

    qint64 m_centavos = 0;
};

inline QString Dinheiro::texto() const
{
    const decimal::FixedText t = decimal::toFixed(real(), 2);
    return (t.negative ? QStringLiteral("-") : QString()) +
           decimal::groupThousands(t.integer, u".") + QLatin1Char(',') + t.fraction;
}

} // namespace cashflow
