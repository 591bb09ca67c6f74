#pragma once

// The range of amounts the cash-flow report carries exactly to the cent.
//
// Amounts are read from the database as binary doubles, which hold 15 significant digits: with
// two decimals that is 13 integer digits. Beyond 9.999.999.999.999,99 an amount would not reach
// the report to the cent, so the report accepts no opening or minimum balance outside this range
// (the form's numeric edit and the command line refuse it with a message).
#include "dinheiro.h"

#include <QDate>
#include <QString>

namespace cashflow
{

// The largest amount, either side of zero: 9.999.999.999.999,99.
inline constexpr Dinheiro kMaiorValor = Dinheiro::centavos(999'999'999'999'999);

// The one check of an amount's range, for the form, the command line, the saved settings and
// the report itself. An amount is checked as money, after it was rounded to the cent.
inline constexpr bool valorNoLimite(Dinheiro valor)
{
    return -kMaiorValor <= valor && valor <= kMaiorValor;
}

// The one check of a period's order: it may be a single day, never end before it starts.
inline bool periodoEmOrdem(const QDate& inicio, const QDate& fim)
{
    return !(fim < inicio);
}

// What the user reads when an opening balance is out of the range.
inline QString saldoForaDoLimite()
{
    return QStringLiteral("O saldo inicial deve estar entre -9.999.999.999.999,99 e "
                          "9.999.999.999.999,99.");
}

inline QString saldoMinimoForaDoLimite()
{
    return QStringLiteral("O saldo mínimo deve estar entre -9.999.999.999.999,99 e "
                          "9.999.999.999.999,99.");
}

} // namespace cashflow
