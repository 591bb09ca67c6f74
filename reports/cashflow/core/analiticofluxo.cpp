// The analytic cash-flow layout (ppReport3) and its handlers.
#include "analiticofluxo.h"

#include "layoutreader.h"
#include "layoutsfluxo.h"
#include "pipeline.h"
#include "posicaocaixa.h"
#include "query.h"
#include "relatoriofluxo.h"
#include "report.h"
#include "value.h"

namespace cashflow
{

namespace
{

const LayoutAnalitico& kNomes = kAnalitico;

QString nome(const char* n)
{
    return QLatin1String(n);
}

// The handlers, under the names the layout raises them by.
struct Manipulador {
    const char* nome;
    void (AnaliticoFluxo::*metodo)(report::Report&);
};
const Manipulador kManipuladores[] = {
    {kNomes.inicio, &AnaliticoFluxo::ppReport3BeforePrint},
    {kNomes.rodapeDoGrupo, &AnaliticoFluxo::ppGroupFooterBand1BeforePrint},
    {kNomes.rodapeDaEntidade, &AnaliticoFluxo::ppGroupFooterBand3BeforePrint},
    {kNomes.fim, &AnaliticoFluxo::ppSummaryBand3BeforePrint},
};

} // namespace

// One financial-group list of Q_Resumo, which holds them all (read once per output): a date
// group's (LISTA "D" with the group's TIPO_DATA and DATA_GRUPO) or the whole report's (LISTA "F").
// One statement serves every list, where a statement per list ran the movement sources again
// for each date group and for the closing list.
class ListaDoResumo : public report::DataPipeline
{
public:
    ListaDoResumo(db::Query& resumo, bool final)
        : m_resumo(resumo), m_linhas(resumo),
          m_lista(final ? QStringLiteral("F") : QStringLiteral("D"))
    {
    }

    // The date group whose list the pipeline walks: its bucket and, for the period's days, its
    // day.
    void escolhe(Faixa faixa, const QDate& dia)
    {
        m_faixa = codigoDaFaixa(faixa);
        m_dia = faixa == Faixa::Periodo ? dia : QDate();
    }

    bool isActive() const override { return m_linhas.isActive(); }
    // Every list walks the statement's rows again from the first: they are held whole.
    void open() override { m_resumo.open(); }
    void first() override
    {
        m_linhas.first();
        pula();
    }
    void next() override
    {
        m_linhas.next();
        pula();
    }
    bool eof() const override { return m_linhas.eof(); }
    int columnCount() const override { return m_linhas.columnCount(); }
    QString columnName(int column) const override { return m_linhas.columnName(column); }
    report::DataType columnType(int column) const override { return m_linhas.columnType(column); }
    QVariant value(int column) const override { return m_linhas.value(column); }

private:
    bool daLista() const
    {
        if (db::variantToText(m_linhas.value(m_resumo.columnIndex(QStringLiteral("LISTA")))) !=
            m_lista)
            return false;
        if (m_lista == QLatin1String("F"))
            return true;
        const int faixa = m_resumo.columnIndex(QStringLiteral("TIPO_DATA"));
        const int dia = m_resumo.columnIndex(QStringLiteral("DATA_GRUPO"));
        return db::variantToText(m_linhas.value(faixa)) == m_faixa &&
               db::variantToDate(m_linhas.value(dia)) == m_dia;
    }
    void pula()
    {
        while (!m_linhas.eof() && !daLista())
            m_linhas.next();
    }

    db::Query& m_resumo;
    report::QueryPipeline m_linhas;
    const QString m_lista;
    QString m_faixa;
    QDate m_dia;
};

AnaliticoFluxo::AnaliticoFluxo(RelatorioFluxo& relatorio)
    : m_relatorio(relatorio),
      m_layout(std::make_unique<report::Report>(
          report::LayoutReader::readFile(nome(kNomes.arquivo), kNomes.vinculos())))
{
    report::Report& r = *m_layout;
    r.setPipeline(nome(kNomes.linhas), relatorio.Q_RelatorioAnalitico());
    r.setPipeline(nome(kPpParametros), relatorio.Q_Parametros());
    r.setPipeline(nome(kPpAlerta), &relatorio.ppAlerta());
    m_resumoDoGrupo = std::make_unique<ListaDoResumo>(relatorio.Q_Resumo(), false);
    m_resumoFinal = std::make_unique<ListaDoResumo>(relatorio.Q_Resumo(), true);
    r.setPipeline(nome(kNomes.resumoDoGrupo), m_resumoDoGrupo.get());
    r.setPipeline(nome(kNomes.resumoFinal), m_resumoFinal.get());
    for (const Manipulador& m : kManipuladores)
        r.setHandler(nome(m.nome), [this, &m](report::Report& rep) { (this->*m.metodo)(rep); });
}

// The layout holds adapters over the lists: it goes first.
AnaliticoFluxo::~AnaliticoFluxo()
{
    m_layout.reset();
}

// Start of a generation: the header echoes the options and the optional bands follow the
// parameters.
void AnaliticoFluxo::ppReport3BeforePrint(report::Report& r)
{
    const Parametros& p = m_relatorio.parametros();
    marcaOpcoes(r, kNomes.opcoes, p);

    // Subtotals by entity only in the ordering by date and entity.
    r.band(nome(kNomes.bandaDaEntidade)).visible = p.ordenacao == Ordenacao::DataEntidade;
    const bool resumos = p.comResumos();
    for (const char* regiao : kNomes.regioesDoResumo)
        r.element(nome(regiao)).visible = resumos;
    // The lists are read before the report's rows start to stream: a statement run while a
    // PostgreSQL stream is still arriving would make the stream read all its rows first.
    if (resumos)
        abreResumo();
}

// Closing a date group. The pipeline shows the group's last row, whose rows have all passed into
// the cash position: the footer prints the position's line of the group (the balance carried
// in, the net, the balance after it). A footer prepared again (moved to the next page) prints
// the same line. Awaiting-approval amounts never enter the balance.
void AnaliticoFluxo::ppGroupFooterBand1BeforePrint(report::Report& r)
{
    const report::PipelineCursor& linha = r.pipeline(nome(kNomes.linhas));
    const Faixa faixa =
        faixaDaOrdem(db::variantToInteger(linha.value(QStringLiteral("ORDEM"))), true)
            .value_or(Faixa::Periodo);
    const QDate dia = db::variantToDate(linha.value(QStringLiteral("DATA")));
    const PosicaoDeCaixa& posicao = m_relatorio.posicaoEmCurso();
    const LinhaDeCaixa* grupo = posicao.linha(faixa, dia);
    const LinhaDeCaixa vazio{faixa, dia, {}, {}, {}, posicao.saldo(), posicao.saldo()};
    const LinhaDeCaixa& l = grupo ? *grupo : vazio;
    r.element(nome(kNomes.saldoAnterior)).value = l.saldoAnterior.real();
    r.element(nome(kNomes.saldoDoGrupo)).value = l.liquido().real();
    r.element(nome(kNomes.saldoAtual)).value = l.saldo.real();

    if (!m_relatorio.parametros().comResumos())
        return;
    // The group's financial-group list: the day of the group's row, or the whole bucket.
    abreResumo();
    m_resumoDoGrupo->escolhe(faixa, dia);
}

// An entity subtotal that is zero prints blank and without its rule.
void AnaliticoFluxo::ppGroupFooterBand3BeforePrint(report::Report& r)
{
    for (const LayoutAnalitico::Subtotal& s : kNomes.subtotais)
        r.element(nome(s.linha)).visible =
            Dinheiro::de(r.element(nome(s.soma)).calcValue) != Dinheiro();
}

// The closing financial-group list, for the whole report.
void AnaliticoFluxo::ppSummaryBand3BeforePrint(report::Report& r)
{
    if (m_relatorio.parametros().comResumos())
        abreResumo();
    // The rows have passed: the alert is known, and its row is read again.
    r.pipeline(nome(kPpAlerta)).start();
}

// The financial-group lists of the output, all from one statement, read when the output starts
// (or at the first band that prints one) and kept until the next output.
void AnaliticoFluxo::abreResumo()
{
    db::Query& resumo = m_relatorio.Q_Resumo();
    if (resumo.isActive())
        return;
    m_relatorio.vinculaParametros(resumo);
    resumo.open();
}

} // namespace cashflow
