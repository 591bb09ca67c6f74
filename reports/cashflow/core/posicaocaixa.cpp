/*
 * Builds the running cash balance line by line from a query's rows. LeituraDaPosicao looks the
 * columns up once and converts their values; soma() adds a movement to the last line or opens a
 * new one. Rows must come grouped by bucket and day, since a key that returns later would open a
 * second line that linha() never reaches.
 */
#include "posicaocaixa.h"

#include "query.h"

namespace cashflow
{

void PosicaoDeCaixa::soma(const MovimentoDaLinha& m)
{
    // Outside the period a bucket is one line whatever its rows' dates, so its key is the null
    // date, as in linha().
    const QDate dia = m.faixa == Faixa::Periodo ? m.dia : QDate();
    if (m_linhas.empty() || m_linhas.back().faixa != m.faixa || m_linhas.back().dia != dia) {
        LinhaDeCaixa nova;
        nova.faixa = m.faixa;
        nova.dia = dia;
        nova.saldoAnterior = nova.saldo = m_saldo;
        m_linhas.push_back(nova);
    }
    LinhaDeCaixa& l = m_linhas.back();
    l.receitas += m.receitas;
    l.despesas += m.despesas;
    l.pendentes += m.pendentes;
    // Pending amounts stay out of the balance: from 100.00, receipts of 50.00 and expenses of
    // 30.00 give 120.00, where the next line starts.
    m_saldo += m.receitas - m.despesas;
    l.saldo = m_saldo;
}

const LinhaDeCaixa* PosicaoDeCaixa::linha(Faixa faixa, const QDate& dia) const
{
    const QDate chave = faixa == Faixa::Periodo ? dia : QDate();
    for (const LinhaDeCaixa& l : m_linhas)
        if (l.faixa == faixa && l.dia == chave)
            return &l;
    return nullptr;
}

LeituraDaPosicao::LeituraDaPosicao(const db::Query& consulta, bool analitica)
    : m_analitica(analitica), m_ordem(consulta.columnIndex(QStringLiteral("ORDEM"))),
      m_data(consulta.columnIndex(QStringLiteral("DATA"))),
      m_receitas(consulta.columnIndex(QStringLiteral("VALOR_RECEITA"))),
      m_pendentes(consulta.columnIndex(QStringLiteral("VALOR_DESPESA_PENDENTE")))
{
    if (analitica) {
        for (const char* coluna :
             {"VALOR_DESPESA", "VALOR_PECUARISTA", "VALOR_COMISSAO", "VALOR_FRETE"})
            m_despesas.push_back(consulta.columnIndex(QLatin1String(coluna)));
    } else {
        m_despesas.push_back(consulta.columnIndex(QStringLiteral("VALOR_DESPESA_BRUTA")));
    }
}

qint64 LeituraDaPosicao::inteiro(const QVariant& v)
{
    return db::variantToInteger(v);
}

QDate LeituraDaPosicao::dia(const QVariant& v)
{
    return db::variantToDate(v);
}

Dinheiro LeituraDaPosicao::dinheiro(const QVariant& v)
{
    return Dinheiro::de(db::variantToFloat(v));
}

} // namespace cashflow
