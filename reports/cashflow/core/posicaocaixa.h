#pragma once

// The cash position of an output, worked out once from the rows of the format's query as they
// pass, and read by every figure of the report that is a balance: the printed running balance,
// the shortfall alert, the balance chart, the workbook's stored values and the analytic report's
// date-group footers.
#include "dinheiro.h"
#include "faixas.h"

#include <QDate>
#include <QVariant>
#include <vector>

namespace db
{
class Query;
}

namespace cashflow
{

// What one row of the format's query brings: its bucket, its day (a day of the period's bucket),
// and its amounts as money.
struct MovimentoDaLinha {
    Faixa faixa = Faixa::Periodo;
    QDate dia;
    Dinheiro receitas;
    Dinheiro despesas;  // counted: ordinary, cattle, commission and freight
    Dinheiro pendentes; // awaiting approval: shown, never in the balance
};

// A line of the position: a bucket before or after the period, or a day of the period's bucket
// (a forecast may date one before the period's first day).
struct LinhaDeCaixa {
    Faixa faixa = Faixa::Periodo;
    QDate dia; // null off the period's bucket
    Dinheiro receitas;
    Dinheiro despesas;
    Dinheiro pendentes;
    Dinheiro saldoAnterior; // the balance the line opens with
    Dinheiro saldo;         // the balance at its close

    Dinheiro liquido() const { return receitas - despesas; }
};

// The opening balance, then the lines in the report's order (the overdue buckets, each day of the
// period with movements, what falls due after the period), each with its receipts, counted
// expenses and those awaiting approval, and the balance at its close. Every row of a line (the
// analytic query gives one per document) adds into it; a row of another bucket or day opens the
// next line.
class PosicaoDeCaixa
{
public:
    explicit PosicaoDeCaixa(Dinheiro abertura = {}) : m_abertura(abertura), m_saldo(abertura) {}

    void soma(const MovimentoDaLinha& m);

    Dinheiro abertura() const { return m_abertura; }
    // The balance after every line added so far.
    Dinheiro saldo() const { return m_saldo; }
    const std::vector<LinhaDeCaixa>& linhas() const { return m_linhas; }
    // The line of a bucket (and day, in the period's bucket); null when nothing moved there.
    const LinhaDeCaixa* linha(Faixa faixa, const QDate& dia) const;

private:
    Dinheiro m_abertura;
    Dinheiro m_saldo;
    std::vector<LinhaDeCaixa> m_linhas;
};

// The columns of the format's query the position reads, looked up once in the open query: the
// daily query gives a line's net columns (VALOR_DESPESA_BRUTA is every counted expense), the
// analytic one each document's columns of counted expenses.
class LeituraDaPosicao
{
public:
    LeituraDaPosicao(const db::Query& consulta, bool analitica);

    // The row whose column c holds valor(c).
    template <class Valor> MovimentoDaLinha le(const Valor& valor) const
    {
        MovimentoDaLinha m;
        const auto faixa = faixaDaOrdem(inteiro(valor(m_ordem)), m_analitica);
        m.faixa = faixa.value_or(Faixa::AVencer);
        if (m.faixa == Faixa::Periodo)
            m.dia = dia(valor(m_data));
        m.receitas = dinheiro(valor(m_receitas));
        for (int c : m_despesas)
            m.despesas += dinheiro(valor(c));
        m.pendentes = dinheiro(valor(m_pendentes));
        return m;
    }
    MovimentoDaLinha le(const std::vector<QVariant>& linha) const
    {
        return le([&](int c) {
            return c >= 0 && c < static_cast<int>(linha.size()) ? linha[static_cast<size_t>(c)]
                                                                : QVariant();
        });
    }

private:
    static qint64 inteiro(const QVariant& v);
    static QDate dia(const QVariant& v);
    static Dinheiro dinheiro(const QVariant& v);

    bool m_analitica;
    int m_ordem, m_data, m_receitas, m_pendentes;
    std::vector<int> m_despesas;
};

} // namespace cashflow
