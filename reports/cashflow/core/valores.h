#pragma once

// The range of amounts the cash-flow report carries exactly to the cent.
//
// Amounts are read from the database as binary doubles, which hold 15 significant digits: with
// two decimals that is 13 integer digits. Beyond 9.999.999.999.999,99 an amount would not reach
// the report to the cent, so the report accepts no opening or minimum balance outside this range
// (the form's numeric edit and the command line refuse it with a message).
#include "dinheiro.h"

#include <QString>

namespace cashflow
{

inline constexpr double kMaiorValor = 9'999'999'999'999.99;

inline bool valorNoLimite(double valor)
{
    return -kMaiorValor <= valor && valor <= kMaiorValor;
}

inline bool valorNoLimite(Dinheiro valor)
{
    constexpr qint64 kMaiorEmCentavos = 999'999'999'999'999;
    return -kMaiorEmCentavos <= valor.emCentavos() && valor.emCentavos() <= kMaiorEmCentavos;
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
