#pragma once

#include "parametros.h"

#include <QDate>
#include <QVariant>
#include <vector>

namespace db
{
class Query;
}

namespace cashflow
{

// A day of the balance chart: the balance at the end of the day ("Saldo Atual") and the day's
// receipts and counted expenses (those awaiting approval are not counted, as in the balance).
struct DiaDoGrafico {
    QDate dia;
    double saldo = 0;
    double receitas = 0;
    double despesas = 0; // a positive amount
};

// The chart's days from the rows of the daily query (Q_Relatorio), handed over one at a time in
// the query's order as they are read. Every day of the period gets a point: a day without a line
// keeps the balance of the day before and has no bars. The balance is the one the report prints
// ("SALDO_FINAL"), so the overdue line counts exactly when the report's balance counts it; a
// day of the period's bucket dated before the period's first day (a late forecast) opens the
// chart on that day.
class GraficoDasLinhas
{
public:
    // The columns are looked up in consulta, open on the daily statement.
    GraficoDasLinhas(const db::Query& consulta, const Parametros& p);
    void linha(const std::vector<QVariant>& valores);
    std::vector<DiaDoGrafico> resultado();

private:
    void preencheAte(const QDate& dia);

    QDate m_inicio;
    QDate m_fim;
    double m_saldo; // the balance before the next day
    std::vector<DiaDoGrafico> m_dias;
    int m_ordem, m_data, m_receitas, m_despesas, m_saldoFinal;
};

} // namespace cashflow
