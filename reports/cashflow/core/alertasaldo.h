#pragma once

#include "parametros.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <vector>

#include "decimal.h"

namespace db
{
class Query;
}

namespace cashflow
{

// The shortfall alert of an output: where the running balance of the period meets the minimum
// balance of the parameters. The balance is the report's own: the opening balance, the overdue
// values when the options count them, then each day of the period closed to the cent; what falls
// due after the period ("A VENCER") is not part of it, nor are payables awaiting approval.
struct AlertaSaldo {
    double saldoMinimo = 0;
    QDate inicio;              // the period's first day
    QDate diaAbaixo;           // the first day the balance is below the minimum; null: never
    bool comecaAbaixo = false; // the balance is below it as the period opens
    double menorSaldo = 0;     // the lowest balance of the period (the earliest day on a tie)
    QDate diaMenorSaldo;

    bool abaixo() const { return diaAbaixo.isValid(); }
    // The sentence the layouts, the form and kalmo-fluxo show.
    QString texto() const;
};

// The balance of the period day by day, fed in the report's line order: first what enters before
// the period's first day, then the days in order (a day may come in several parts, one per
// document). The balance as the period opens counts as the first day's, so a report whose
// opening balance is already short says so on that day even before any movement.
class CalculoAlerta
{
public:
    explicit CalculoAlerta(const Parametros& p);

    // An amount (receipts less counted expenses) entering before the period: the overdue lines.
    void antesDoPeriodo(double liquido);
    // An amount of a day of the period's bucket; a day before the period's first day enters as
    // the opening does.
    void noDia(const QDate& dia, double liquido);
    AlertaSaldo resultado();

private:
    void abre();
    void fechaDia();
    void avalia(const QDate& dia, double saldo);

    AlertaSaldo m_alerta;
    decimal::Sum m_saldo;
    QDate m_dia;           // the day being added up; null before the first
    bool m_aberto = false; // the opening balance was weighed
    bool m_temMenor = false;
};

// The alert from the rows of the format's query (Q_Relatorio or Q_RelatorioAnalitico), handed
// over one at a time in the query's order as they are read (db::RowObserver).
class AlertaDasLinhas
{
public:
    // The columns are looked up in consulta, open on the format's statement.
    AlertaDasLinhas(const db::Query& consulta, const Parametros& p);
    void linha(const std::vector<QVariant>& valores);
    AlertaSaldo resultado() { return m_calculo.resultado(); }

private:
    CalculoAlerta m_calculo;
    int m_ordem;
    int m_data;
    int m_periodo;
    QList<int> m_somadas;
    QList<int> m_subtraidas;
};

} // namespace cashflow
