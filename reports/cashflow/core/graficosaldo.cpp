#include "graficosaldo.h"

#include "query.h"

#include <algorithm>

namespace cashflow
{

namespace
{

// The daily query's buckets: the overdue line, the period's days, what falls due after it.
constexpr qint64 kVencidos = 1;
constexpr qint64 kPeriodo = 2;

qint64 mesesEntre(const QDate& de, const QDate& ate)
{
    return (ate.year() - de.year()) * qint64(12) + ate.month() - de.month();
}

} // namespace

AgrupamentoDoGrafico AgrupamentoDoGrafico::para(const QDate& inicio, const QDate& fim)
{
    AgrupamentoDoGrafico a;
    const qint64 dias = inicio.daysTo(fim) + 1;
    // Weeks start on Monday; the first and the last may be cut by the period.
    if (dias <= kPontosDoGrafico)
        a.unidade = Unidade::Dia;
    else if (dias / 7 + 2 <= kPontosDoGrafico)
        a.unidade = Unidade::Semana;
    else if (mesesEntre(inicio, fim) + 1 <= kPontosDoGrafico)
        a.unidade = Unidade::Mes;
    else {
        a.unidade = Unidade::Anos;
        const int anos = fim.year() - inicio.year() + 1;
        // One more point may start inside the first group's years.
        a.anos = (anos + kPontosDoGrafico - 2) / (kPontosDoGrafico - 1);
    }
    return a;
}

QDate AgrupamentoDoGrafico::pontoDe(const QDate& dia, const QDate& inicio) const
{
    QDate ponto;
    switch (unidade) {
    case Unidade::Dia:
        ponto = dia;
        break;
    case Unidade::Semana:
        ponto = dia.addDays(1 - dia.dayOfWeek());
        break;
    case Unidade::Mes:
        ponto = QDate(dia.year(), dia.month(), 1);
        break;
    case Unidade::Anos:
        ponto = QDate(dia.year() - (dia.year() - inicio.year()) % anos, 1, 1);
        break;
    }
    return std::max(ponto, inicio);
}

QDate AgrupamentoDoGrafico::proximo(const QDate& ponto, const QDate& inicio) const
{
    switch (unidade) {
    case Unidade::Dia:
        return ponto.addDays(1);
    case Unidade::Semana: // the next Monday
        return ponto.addDays(8 - ponto.dayOfWeek());
    case Unidade::Mes:
        return QDate(ponto.year(), ponto.month(), 1).addMonths(1);
    case Unidade::Anos:
        return QDate(ponto.year() - (ponto.year() - inicio.year()) % anos + anos, 1, 1);
    }
    return ponto.addDays(1);
}

QString AgrupamentoDoGrafico::rotulo(const QDate& ponto) const
{
    switch (unidade) {
    case Unidade::Dia:
    case Unidade::Semana:
        return ponto.toString(QStringLiteral("dd/MM"));
    case Unidade::Mes:
        return ponto.toString(QStringLiteral("MM/yyyy"));
    case Unidade::Anos:
        return QString::number(ponto.year());
    }
    return {};
}

GraficoDasLinhas::GraficoDasLinhas(const db::Query& consulta, const Parametros& p)
    : m_inicio(p.inicio), m_fim(p.fim), m_agrupamento(AgrupamentoDoGrafico::para(p.inicio, p.fim)),
      m_saldo(p.saldoInicial), m_ordem(consulta.columnIndex(QStringLiteral("ORDEM"))),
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
    const QDate ponto = m_agrupamento.pontoDe(dia, m_inicio);
    preencheAte(ponto);
    if (m_dias.empty() || m_dias.back().dia != ponto)
        m_dias.push_back({ponto, m_saldo, 0, 0});
    DiaDoGrafico& d = m_dias.back();
    d.receitas += db::variantToFloat(valor(m_receitas));
    d.despesas += db::variantToFloat(valor(m_despesas));
    d.saldo = m_saldo = db::variantToFloat(valor(m_saldoFinal));
}

// The points before ponto that have no line of their own keep the balance.
void GraficoDasLinhas::preencheAte(const QDate& ponto)
{
    QDate proximo = m_dias.empty() ? m_inicio : m_agrupamento.proximo(m_dias.back().dia, m_inicio);
    for (; proximo < ponto; proximo = m_agrupamento.proximo(proximo, m_inicio))
        m_dias.push_back({proximo, m_saldo, 0, 0});
}

std::vector<DiaDoGrafico> GraficoDasLinhas::resultado()
{
    // Every point up to the one holding the period's last day.
    preencheAte(m_agrupamento.proximo(m_agrupamento.pontoDe(m_fim, m_inicio), m_inicio));
    return m_dias;
}

} // namespace cashflow
