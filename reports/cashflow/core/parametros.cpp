/*
 * Checks a report's parameters in a fixed order, period, opening balance, then minimum balance,
 * and throws at the first that fails, so one exception names one field.
 */
#include "parametros.h"

#include "valores.h"

namespace cashflow
{

// toStdString gives UTF-8, which mensagem() decodes back, so accents survive what().
ParametroInvalido::ParametroInvalido(Campo campo, const QString& mensagem)
    : std::runtime_error(mensagem.toStdString()), m_campo(campo)
{
}

void verifica(const Parametros& p)
{
    if (!periodoEmOrdem(p.inicio, p.fim))
        throw ParametroInvalido(
            ParametroInvalido::Campo::Periodo,
            QStringLiteral("A data final do período é anterior à data inicial."));
    if (!valorNoLimite(p.saldoInicial))
        throw ParametroInvalido(ParametroInvalido::Campo::SaldoInicial, saldoForaDoLimite());
    if (!valorNoLimite(p.saldoMinimo))
        throw ParametroInvalido(ParametroInvalido::Campo::SaldoMinimo, saldoMinimoForaDoLimite());
}

} // namespace cashflow
