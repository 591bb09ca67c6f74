/*
 * Finds where a cash position's running balance first drops below a minimum and where it is
 * lowest, then words the result in Portuguese. The scan carries the balance of the lines before
 * the period, weighs it once on the first day and then weighs the dated lines of the period. The
 * sentence is built from the fields that scan fills.
 */
#include "alertasaldo.h"

namespace cashflow
{

namespace
{

QString dia(const QDate& d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

QString AlertaSaldo::texto() const
{
    const QString minimo = QStringLiteral("Saldo mínimo %1: ").arg(saldoMinimo.texto());
    QString situacao;
    if (comecaAbaixo)
        situacao =
            QStringLiteral("o saldo começa o período abaixo do mínimo (%1).").arg(dia(diaAbaixo));
    else if (abaixo())
        situacao = QStringLiteral("o saldo fica abaixo do mínimo em %1.").arg(dia(diaAbaixo));
    else
        situacao = QStringLiteral("o saldo não fica abaixo do mínimo no período.");
    return minimo + situacao +
           QStringLiteral(" Menor saldo: %1 em %2.").arg(menorSaldo.texto(), dia(diaMenorSaldo));
}

AlertaSaldo AlertaSaldo::de(const PosicaoDeCaixa& posicao, Dinheiro saldoMinimo,
                            const QDate& inicio)
{
    AlertaSaldo a;
    a.saldoMinimo = saldoMinimo;
    a.inicio = inicio;
    bool temMenor = false;
    const auto avalia = [&](const QDate& dia, Dinheiro saldo) {
        if (!a.abaixo() && saldo < saldoMinimo)
            a.diaAbaixo = dia;
        // The strict comparison leaves a tie with the earlier day.
        if (!temMenor || saldo < a.menorSaldo) {
            temMenor = true;
            a.menorSaldo = saldo;
            a.diaMenorSaldo = dia;
        }
    };
    // The balance as the period opens, weighed once, as the first day's.
    Dinheiro saldo = posicao.abertura();
    bool aberto = false;
    // With a minimum of 100, an opening of 150 and an earlier line ending at 80, 80 is weighed on
    // the first day, so the alert starts short even if that day closes at 120.
    const auto abre = [&] {
        if (aberto)
            return;
        aberto = true;
        avalia(inicio, saldo);
        a.comecaAbaixo = a.abaixo();
    };
    for (const LinhaDeCaixa& l : posicao.linhas()) {
        const bool antes = antesDoPeriodo(l.faixa) ||
                           (l.faixa == Faixa::Periodo && l.dia.isValid() && l.dia < inicio);
        if (antes) {
            saldo = l.saldo;
            continue;
        }
        if (l.faixa != Faixa::Periodo)
            continue;
        abre();
        if (l.dia.isValid())
            avalia(l.dia, l.saldo);
        saldo = l.saldo;
    }
    // With no line in the period nothing has weighed the opening yet; this call still gives the
    // result a lowest balance and its day.
    abre();
    return a;
}

} // namespace cashflow
