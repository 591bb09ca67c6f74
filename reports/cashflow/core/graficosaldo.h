#pragma once

#include "posicaocaixa.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <vector>

namespace cashflow
{

// A point of the balance chart: a day, or a week, a month or years of a long period. The
// balance at the end of its last day ("Saldo Atual") and its receipts and counted expenses
// (those awaiting approval are not counted, as in the balance).
struct DiaDoGrafico {
    QDate dia; // the point's first day
    Dinheiro saldo;
    Dinheiro receitas;
    Dinheiro despesas; // a positive amount
};

// How many days a point of the chart stands for: one while the period's days fit the chart, else
// a week, a month, or years for the longest periods, so the chart never has more than
// kPontosDoGrafico points, however long the period.
struct AgrupamentoDoGrafico {
    enum class Unidade { Dia, Semana, Mes, Anos };
    Unidade unidade = Unidade::Dia;
    int anos = 1; // with Anos: the years a point stands for

    static AgrupamentoDoGrafico para(const QDate& inicio, const QDate& fim);
    // The first day of the point the day falls in (never before the period's first day).
    QDate pontoDe(const QDate& dia, const QDate& inicio) const;
    // The first day of the point after the one starting on ponto.
    QDate proximo(const QDate& ponto, const QDate& inicio) const;
    // How the chart labels a point: "dd/mm" for days and weeks, "mm/aaaa", "aaaa".
    QString rotulo(const QDate& ponto) const;
};

inline constexpr int kPontosDoGrafico = 400;

// The chart's points from the cash position of the daily query. Every point of the period is
// there: one without a line keeps the balance of the one before and has no bars. The balance is
// the report's own, so the overdue line counts exactly when the report's balance counts it. A day
// of the period's bucket dated before the period's first day (a late forecast) counts on the
// first day, as the shortfall alert counts it. What is made grows with the points, never with the
// days of the period.
std::vector<DiaDoGrafico> pontosDoGrafico(const PosicaoDeCaixa& posicao, const QDate& inicio,
                                          const QDate& fim);

} // namespace cashflow
