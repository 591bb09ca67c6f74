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

AlertaSaldo calculaAlerta(db::Query& consulta, const Parametros& p)
{
    CalculoAlerta calculo(p);
    const int ordem = consulta.columnIndex(QStringLiteral("ORDEM"));
    const int data = consulta.columnIndex(QStringLiteral("DATA"));
    // The analytic query numbers its buckets 1 and 2 (overdue), 3 (the period's days), 4 (after
    // it) and gives each document's amounts; the daily one numbers them 1, 2, 3 and gives the
    // day's net.
    const int periodo = p.analitico() ? 3 : 2;
    QList<int> somadas;
    QList<int> subtraidas;
    if (p.analitico()) {
        somadas << consulta.columnIndex(QStringLiteral("VALOR_RECEITA"));
        for (const char* coluna :
             {"VALOR_DESPESA", "VALOR_PECUARISTA", "VALOR_COMISSAO", "VALOR_FRETE"})
            subtraidas << consulta.columnIndex(QLatin1String(coluna));
    } else {
        somadas << consulta.columnIndex(QStringLiteral("SALDO_DIA"));
    }
    for (consulta.first(); !consulta.eof(); consulta.next()) {
        decimal::Sum liquido;
        for (int c : somadas)
            liquido.add(consulta.field(c).asFloat());
        for (int c : subtraidas)
            liquido.subtract(consulta.field(c).asFloat());
        const qint64 faixa = consulta.field(ordem).asInteger();
        if (faixa < periodo)
            calculo.antesDoPeriodo(liquido.value());
        else if (faixa == periodo)
            calculo.noDia(consulta.field(data).asDate(), liquido.value());
    }
    consulta.first();
    return calculo.resultado();
}

} // namespace cashflow
