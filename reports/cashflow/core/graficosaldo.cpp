/*
 * Divides a period into at most kPontosDoGrafico points and gives each its closing balance,
 * receipts and expenses. The unit is chosen once from the two ends of the period; pontoDe then
 * maps a day to its point and proximo steps to the following one. pontosDoGrafico makes a single
 * pass over the position's lines, filling gaps as it goes, so it relies on the period's lines
 * coming in date order. The functions must be given the same inicio throughout, since it dates the
 * first point and anchors the groups of years.
 */
#include "graficosaldo.h"

#include <algorithm>

namespace cashflow
{

namespace
{

qint64 mesesEntre(const QDate& de, const QDate& ate)
{
    // Only year and month count: 31/01 to 01/02 gives 1.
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
        // Calendar years touched, both ends included. The division below rounds up: 2000 to 2999
        // is 1000 years, (1000 + 398) / 399 = 3 years a point, so 334 points.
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
        // dayOfWeek() runs from 1 (Monday) to 7 (Sunday), so a Sunday goes back six days.
        ponto = dia.addDays(1 - dia.dayOfWeek());
        break;
    case Unidade::Mes:
        ponto = QDate(dia.year(), dia.month(), 1);
        break;
    case Unidade::Anos:
        // Groups count from the first year: with inicio in 2000 and anos = 3, 2007 goes back 7 % 3
        // = 1 year to 2006.
        ponto = QDate(dia.year() - (dia.year() - inicio.year()) % anos, 1, 1);
        break;
    }
    // A first group cut by the period is dated inicio, and so is a day before it.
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
        // Back to the 1st before adding, since a first point may start mid-month: 15/03 leads to
        // 01/04.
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

std::vector<DiaDoGrafico> pontosDoGrafico(const PosicaoDeCaixa& posicao, const QDate& inicio,
                                          const QDate& fim)
{
    const AgrupamentoDoGrafico agrupamento = AgrupamentoDoGrafico::para(inicio, fim);
    std::vector<DiaDoGrafico> pontos;
    Dinheiro saldo = posicao.abertura(); // the balance before the next point
    // The points before ponto that have no line of their own keep the balance.
    const auto preencheAte = [&](const QDate& ponto) {
        QDate proximo = pontos.empty() ? inicio : agrupamento.proximo(pontos.back().dia, inicio);
        for (; proximo < ponto; proximo = agrupamento.proximo(proximo, inicio))
            pontos.push_back({proximo, saldo, {}, {}});
    };
    for (const LinhaDeCaixa& l : posicao.linhas()) {
        // These lines give no point; they only move the balance the period starts from.
        if (antesDoPeriodo(l.faixa)) {
            saldo = l.saldo;
            continue;
        }
        if (l.faixa != Faixa::Periodo || !l.dia.isValid())
            continue;
        const QDate ponto = agrupamento.pontoDe(l.dia, inicio);
        // Must run before saldo changes, as the filled points carry the balance of the line
        // before.
        preencheAte(ponto);
        if (pontos.empty() || pontos.back().dia != ponto)
            pontos.push_back({ponto, saldo, {}, {}});
        DiaDoGrafico& d = pontos.back();
        d.receitas += l.receitas;
        d.despesas += l.despesas;
        // The last line of a point sets its balance, while receipts and expenses add up.
        d.saldo = saldo = l.saldo;
    }
    // Every point up to the one holding the period's last day.
    preencheAte(agrupamento.proximo(agrupamento.pontoDe(fim, inicio), inicio));
    return pontos;
}

} // namespace cashflow
