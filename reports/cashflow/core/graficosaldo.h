#pragma once

#include "parametros.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <vector>

namespace db
{
class Query;
}

namespace cashflow
{

// A point of the balance chart: a day, or a week, a month or years of a long period. The
// balance at the end of its last day ("Saldo Atual") and its receipts and counted expenses
// (those awaiting approval are not counted, as in the balance).
struct DiaDoGrafico {
    QDate dia; // the point's first day
    double saldo = 0;
    double receitas = 0;
    double despesas = 0; // a positive amount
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

// The chart's points from the rows of the daily query (Q_Relatorio), handed over one at a time in
// the query's order as they are read. Every point of the period is there: one without a line
// keeps the balance of the one before and has no bars. The balance is the one the report prints
// ("SALDO_FINAL"), so the overdue line counts exactly when the report's balance counts it. A day
// of the period's bucket dated before the period's first day (a late forecast) counts on the
// first day, as the shortfall alert counts it. What is held grows with the points, never with the
// days of the period.
class GraficoDasLinhas
{
public:
    // The columns are looked up in consulta, open on the daily statement.
    GraficoDasLinhas(const db::Query& consulta, const Parametros& p);
    void linha(const std::vector<QVariant>& valores);
    std::vector<DiaDoGrafico> resultado();
    const AgrupamentoDoGrafico& agrupamento() const { return m_agrupamento; }

private:
    void preencheAte(const QDate& ponto);

    QDate m_inicio;
    QDate m_fim;
    AgrupamentoDoGrafico m_agrupamento;
    double m_saldo; // the balance before the next point
    std::vector<DiaDoGrafico> m_dias;
    int m_ordem, m_data, m_receitas, m_despesas, m_saldoFinal;
};

} // namespace cashflow
