#pragma once

// The range of amounts the cash-flow report carries exactly to the cent.
//
// Amounts travel from the database to the page as binary doubles, which hold 15 significant
// digits: with two decimals that is 13 integer digits. Beyond 9.999.999.999.999,99 a sum or a
// running balance would print wrong cents, so the report accepts no opening balance outside
// this range (the form's numeric edit and the command line refuse it with a message).
#include <QString>

namespace cashflow
{

inline constexpr double kMaiorValor = 9'999'999'999'999.99;

inline bool valorNoLimite(double valor)
{
    return -kMaiorValor <= valor && valor <= kMaiorValor;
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
