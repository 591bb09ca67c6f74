#pragma once

#include "posicaocaixa.h"

#include <QDate>
#include <QString>

namespace cashflow
{

// The shortfall alert of an output: where the running balance of the period meets the minimum
// balance of the parameters. The balance is the report's own (the cash position): the opening
// balance, the overdue values when the options count them, then each day of the period at its
// close; what falls due after the period ("A VENCER") is not part of it, nor are payables
// awaiting approval. The balance as the period opens counts as the first day's, so a report whose
// opening balance is already short says so on that day even before any movement; a day of the
// period's bucket dated before the first day (a late forecast) enters as the opening does.
struct AlertaSaldo {
    Dinheiro saldoMinimo;
    QDate inicio;              // the period's first day
    QDate diaAbaixo;           // the first day the balance is below the minimum; null: never
    bool comecaAbaixo = false; // the balance is below it as the period opens
    Dinheiro menorSaldo;       // the lowest balance of the period (the earliest day on a tie)
    QDate diaMenorSaldo;

    static AlertaSaldo de(const PosicaoDeCaixa& posicao, Dinheiro saldoMinimo, const QDate& inicio);

    bool abaixo() const { return diaAbaixo.isValid(); }
    // The sentence the layouts, the form and kalmo-fluxo show.
    QString texto() const;
};

} // namespace cashflow
