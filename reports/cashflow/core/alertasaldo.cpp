#include "alertasaldo.h"

#include "query.h"

namespace cashflow
{

namespace
{

// 1234.5 as "1.234,50", as the layouts print money.
QString moeda(double valor)
{
    const decimal::FixedText t = decimal::toFixed(valor, 2);
    return (t.negative ? QStringLiteral("-") : QString()) +
           decimal::groupThousands(t.integer, u".") + QLatin1Char(',') + t.fraction;
}

QString dia(const QDate& d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

qint64 emCentavos(double valor)
{
    return decimal::scaled(valor, 2);
}

} // namespace

QString AlertaSaldo::texto() const
{
    const QString minimo = QStringLiteral("Saldo mínimo %1: ").arg(moeda(saldoMinimo));
    QString situacao;
    if (comecaAbaixo)
        situacao =
            QStringLiteral("o saldo começa o período abaixo do mínimo (%1).").arg(dia(diaAbaixo));
    else if (abaixo())
        situacao = QStringLiteral("o saldo fica abaixo do mínimo em %1.").arg(dia(diaAbaixo));
    else
        situacao = QStringLiteral("o saldo não fica abaixo do mínimo no período.");
    return minimo + situacao +
           QStringLiteral(" Menor saldo: %1 em %2.").arg(moeda(menorSaldo), dia(diaMenorSaldo));
}

CalculoAlerta::CalculoAlerta(const Parametros& p)
{
    m_alerta.saldoMinimo = p.saldoMinimo;
    m_alerta.inicio = p.inicio;
    m_saldo.add(p.saldoInicial);
}

void CalculoAlerta::antesDoPeriodo(double liquido)
{
    m_saldo.add(liquido);
}

void CalculoAlerta::noDia(const QDate& dia, double liquido)
{
    if (dia.isValid() && dia < m_alerta.inicio) {
        m_saldo.add(liquido);
        return;
    }
    abre();
    if (dia != m_dia)
        fechaDia();
    m_dia = dia;
    m_saldo.add(liquido);
}

AlertaSaldo CalculoAlerta::resultado()
{
    abre();
    fechaDia();
    return m_alerta;
}

// The balance as the period opens, weighed once, as the first day's.
void CalculoAlerta::abre()
{
    if (m_aberto)
        return;
    m_aberto = true;
    avalia(m_alerta.inicio, decimal::cents(m_saldo.value()));
    m_alerta.comecaAbaixo = m_alerta.abaixo();
}

void CalculoAlerta::fechaDia()
{
    if (m_dia.isValid())
        avalia(m_dia, decimal::cents(m_saldo.value()));
    m_dia = QDate();
}

void CalculoAlerta::avalia(const QDate& dia, double saldo)
{
    const qint64 centavos = emCentavos(saldo);
    if (!m_alerta.abaixo() && centavos < emCentavos(m_alerta.saldoMinimo))
        m_alerta.diaAbaixo = dia;
    if (!m_temMenor || centavos < emCentavos(m_alerta.menorSaldo)) {
        m_temMenor = true;
        m_alerta.menorSaldo = saldo;
        m_alerta.diaMenorSaldo = dia;
    }
}

AlertaDasLinhas::AlertaDasLinhas(const db::Query& consulta, const Parametros& p)
    : m_calculo(p), m_ordem(consulta.columnIndex(QStringLiteral("ORDEM"))),
      m_data(consulta.columnIndex(QStringLiteral("DATA"))),
      // The analytic query numbers its buckets 1 and 2 (overdue), 3 (the period's days), 4
      // (after it) and gives each document's amounts; the daily one numbers them 1, 2, 3 and
      // gives the day's net.
      m_periodo(p.analitico() ? 3 : 2)
{
    if (p.analitico()) {
        m_somadas << consulta.columnIndex(QStringLiteral("VALOR_RECEITA"));
        for (const char* coluna :
             {"VALOR_DESPESA", "VALOR_PECUARISTA", "VALOR_COMISSAO", "VALOR_FRETE"})
            m_subtraidas << consulta.columnIndex(QLatin1String(coluna));
    } else {
        m_somadas << consulta.columnIndex(QStringLiteral("SALDO_DIA"));
    }
}

void AlertaDasLinhas::linha(const std::vector<QVariant>& valores)
{
    const auto valor = [&](int coluna) {
        return coluna >= 0 && coluna < static_cast<int>(valores.size()) ? valores[coluna]
                                                                        : QVariant();
    };
    decimal::Sum liquido;
    for (int c : m_somadas)
        liquido.add(db::variantToFloat(valor(c)));
    for (int c : m_subtraidas)
        liquido.subtract(db::variantToFloat(valor(c)));
    const qint64 faixa = db::variantToInteger(valor(m_ordem));
    if (faixa < m_periodo)
        m_calculo.antesDoPeriodo(liquido.value());
    else if (faixa == m_periodo)
        m_calculo.noDia(db::variantToDate(valor(m_data)), liquido.value());
}

} // namespace cashflow
