#include "graficosaldo.h"

#include "query.h"

namespace cashflow
{

namespace
{

// The daily query's buckets: the overdue line, the period's days, what falls due after it.
constexpr qint64 kVencidos = 1;
constexpr qint64 kPeriodo = 2;

} // namespace

GraficoDasLinhas::GraficoDasLinhas(const db::Query& consulta, const Parametros& p)
    : m_inicio(p.inicio), m_fim(p.fim), m_saldo(p.saldoInicial),
      m_ordem(consulta.columnIndex(QStringLiteral("ORDEM"))),
      m_data(consulta.columnIndex(QStringLiteral("DATA"))),
      m_receitas(consulta.columnIndex(QStringLiteral("VALOR_RECEITA"))),
      m_despesas(consulta.columnIndex(QStringLiteral("VALOR_DESPESA_BRUTA"))),
      m_saldoFinal(consulta.columnIndex(QStringLiteral("SALDO_FINAL")))
{
}

void GraficoDasLinhas::linha(const std::vector<QVariant>& valores)
{
    const auto valor = [&](int coluna) {
        return coluna >= 0 && coluna < static_cast<int>(valores.size()) ? valores[coluna]
                                                                        : QVariant();
    };
    const qint64 faixa = db::variantToInteger(valor(m_ordem));
    if (faixa == kVencidos) {
        m_saldo = db::variantToFloat(valor(m_saldoFinal));
        return;
    }
    if (faixa != kPeriodo)
        return;
    const QDate dia = db::variantToDate(valor(m_data));
    if (!dia.isValid())
        return;
    if (m_dias.empty() && dia < m_inicio)
        m_inicio = dia;
    preencheAte(dia);
    if (m_dias.empty() || m_dias.back().dia != dia)
        m_dias.push_back({dia, m_saldo, 0, 0});
    DiaDoGrafico& d = m_dias.back();
    d.receitas += db::variantToFloat(valor(m_receitas));
    d.despesas += db::variantToFloat(valor(m_despesas));
    d.saldo = m_saldo = db::variantToFloat(valor(m_saldoFinal));
}

// The days before dia that have no line of their own keep the balance.
void GraficoDasLinhas::preencheAte(const QDate& dia)
{
    QDate proximo = m_dias.empty() ? m_inicio : m_dias.back().dia.addDays(1);
    for (; proximo < dia; proximo = proximo.addDays(1))
        m_dias.push_back({proximo, m_saldo, 0, 0});
}

std::vector<DiaDoGrafico> GraficoDasLinhas::resultado()
{
    preencheAte(m_fim.addDays(1));
    return m_dias;
}

} // namespace cashflow
