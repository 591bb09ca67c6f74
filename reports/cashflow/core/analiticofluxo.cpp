// The analytic cash-flow layout (ppReport3) and its handlers.
#include "analiticofluxo.h"

#include "decimal.h"

#include "layoutreader.h"
#include "pipeline.h"
#include "query.h"
#include "relatoriofluxo.h"
#include "report.h"
#include "value.h"

namespace cashflow
{

namespace
{

const QString kRelatorio = QStringLiteral("ppRelatorioAnalitico");
const QString kResumo = QStringLiteral("ppBDEPipelineResumo");
const QString kResumoFinal = QStringLiteral("ppBDEPipelineResumoFinal");
const QString kDataSaldo = QStringLiteral("data_saldo");

double soma(report::Report& r, const QString& calc)
{
    return r.element(calc).calcValue;
}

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
    void escolhe(const QString& faixa, const QDate& dia)
    {
        m_faixa = faixa;
        m_dia = faixa == QLatin1String("PR") ? dia : QDate();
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
          report::LayoutReader::readFile(QStringLiteral(":/cashflow/layouts/ppreport3.json"))))
{
    report::Report& r = *m_layout;
    r.setPipeline(kRelatorio, relatorio.Q_RelatorioAnalitico());
    r.setPipeline(QStringLiteral("ppParametros"), relatorio.Q_Parametros());
    r.setPipeline(QStringLiteral("ppAlerta"), &relatorio.ppAlerta());
    m_resumoDoGrupo = std::make_unique<ListaDoResumo>(relatorio.Q_Resumo(), false);
    m_resumoFinal = std::make_unique<ListaDoResumo>(relatorio.Q_Resumo(), true);
    r.setPipeline(kResumo, m_resumoDoGrupo.get());
    r.setPipeline(kResumoFinal, m_resumoFinal.get());
    r.setHandler(QStringLiteral("ppReport3BeforePrint"),
                 [this](report::Report& rep) { ppReport3BeforePrint(rep); });
    r.setHandler(QStringLiteral("ppRelatorioAnaliticoFirst"),
                 [this](report::Report& rep) { ppRelatorioAnaliticoFirst(rep); });
    r.setHandler(QStringLiteral("ppGroupFooterBand1BeforePrint"),
                 [this](report::Report& rep) { ppGroupFooterBand1BeforePrint(rep); });
    r.setHandler(QStringLiteral("ppGroupFooterBand3BeforePrint"),
                 [this](report::Report& rep) { ppGroupFooterBand3BeforePrint(rep); });
    r.setHandler(QStringLiteral("ppSummaryBand3BeforePrint"),
                 [this](report::Report& rep) { ppSummaryBand3BeforePrint(rep); });
}

// The layout holds adapters over the lists: it goes first.
AnaliticoFluxo::~AnaliticoFluxo()
{
    m_layout.reset();
}

// Start of a generation: the header echoes the options, the balance starts from the opening
// balance of the parameters, and the optional bands follow the parameters.
void AnaliticoFluxo::ppReport3BeforePrint(report::Report& r)
{
    const Parametros& p = m_relatorio.parametros();
    r.element(QStringLiteral("myCheckBox4")).checked = p.previsaoCompras;
    r.element(QStringLiteral("myCheckBox5")).checked = p.previsaoGado;
    r.element(QStringLiteral("myCheckBox6")).checked = p.previsaoComissao;
    r.element(QStringLiteral("myCheckBox7")).checked = p.previsaoFrete;
    r.element(QStringLiteral("myCheckBox3")).checked = p.vencidos;

    vSaldoFinal = 0;
    vSaldoDia = 0;
    vSaldoInicial = p.saldoInicial;

    // Every generation balances its date groups afresh, as the output did when it started; a
    // footer prepared twice within one generation still advances the balance once.
    v_saldo_atribuido = 0;
    m_relatorio.Q_Totalizacao().close();
    m_relatorio.Q_Totalizacao().open();

    // Subtotals by entity only in the ordering by date and entity.
    r.band(QStringLiteral("ppGroupFooterBand3")).visible = p.ordenacao == Ordenacao::DataEntidade;
    const bool resumos = p.comResumos();
    r.element(QStringLiteral("ppRegion1")).visible = resumos;
    r.element(QStringLiteral("ppRegion2")).visible = resumos;
    // The lists are read before the report's rows start to stream: a statement run while a
    // PostgreSQL stream is still arriving would make the stream read all its rows first.
    if (resumos)
        abreResumo();
}

// The first time a pipeline of the layout reaches its first row in a run, the carried balance
// takes the opening balance bound into the report query.
void AnaliticoFluxo::ppRelatorioAnaliticoFirst(report::Report& r)
{
    if (v_saldo_atribuido != 0)
        return;
    const report::PipelineCursor& linha = r.pipeline(kRelatorio);
    if (!linha.hasRow()) // a report without documents keeps the balance it was given
        return;
    vSaldoInicial = db::variantToFloat(linha.value(QStringLiteral("P_SALDO_INICIAL")));
    v_saldo_atribuido = 1;
}

// Closing a date group. The pipeline shows the group's last row. Its label is balanced once per
// generation: when the engine prepares the footer again (moved to the next page), the values
// set the first time are printed as they are and the carried balance does not move twice.
void AnaliticoFluxo::ppGroupFooterBand1BeforePrint(report::Report& r)
{
    const report::PipelineCursor& linha = r.pipeline(kRelatorio);
    const QString rotulo = db::variantToText(linha.value(QStringLiteral("DESCRICAO_DATA")));

    if (!m_relatorio.Q_Totalizacao().locate(kDataSaldo, rotulo)) {
        r.element(QStringLiteral("ppSaldoAnterior")).value = static_cast<double>(vSaldoInicial);
        // Awaiting-approval amounts never enter the balance.
        // Exact decimal sums, then cents as the database rounds money: the group's net and the
        // balance after it, so a balance carried over many groups never drifts from the figures.
        decimal::Sum dia;
        dia.add(soma(r, QStringLiteral("ppCalcReceita")));
        for (const char* calc :
             {"ppCalcDespesa", "ppCalcPecuarista", "ppCalcComissao", "ppCalcFrete"})
            dia.subtract(soma(r, QLatin1String(calc)));
        vSaldoDia = decimal::cents(dia.value());
        decimal::Sum saldo;
        saldo.add(static_cast<double>(vSaldoInicial));
        saldo.add(static_cast<double>(vSaldoDia));
        vSaldoFinal = decimal::cents(saldo.value());
        r.element(QStringLiteral("ppSaldoDia")).value = static_cast<double>(vSaldoDia);
        r.element(QStringLiteral("ppSaldoAtual")).value = static_cast<double>(vSaldoFinal);
        vSaldoInicial = vSaldoFinal;

        m_relatorio.Q_Totalizacao().append();
        m_relatorio.Q_Totalizacao().fieldByName(kDataSaldo).setValue(rotulo);
        m_relatorio.Q_Totalizacao().post();
    }

    if (!m_relatorio.parametros().comResumos())
        return;
    // The group's financial-group list: the day of the group's row, or the whole bucket of an
    // overdue group (ORDEM 1 "VC", 2 "V5"; the days of the period are 3, "PR").
    abreResumo();
    static const QString faixas[] = {QStringLiteral("VC"), QStringLiteral("V5"),
                                     QStringLiteral("PR"), QStringLiteral("AV")};
    const qint64 ordem = db::variantToInteger(linha.value(QStringLiteral("ORDEM")));
    m_resumoDoGrupo->escolhe(ordem >= 1 && ordem <= 4 ? faixas[ordem - 1] : faixas[2],
                             db::variantToDate(linha.value(QStringLiteral("DATA"))));
}

// An entity subtotal that is zero prints blank and without its rule.
void AnaliticoFluxo::ppGroupFooterBand3BeforePrint(report::Report& r)
{
    const auto naoZero = [&](const QString& calc) { return decimal::cents(soma(r, calc)) != 0; };
    r.element(QStringLiteral("ppLine78")).visible = naoZero(QStringLiteral("ppDBCalc12"));
    r.element(QStringLiteral("ppLine77")).visible = naoZero(QStringLiteral("ppDBCalc13"));
}

// The closing financial-group list, for the whole report.
void AnaliticoFluxo::ppSummaryBand3BeforePrint(report::Report& r)
{
    if (m_relatorio.parametros().comResumos())
        abreResumo();
    // The rows have passed: the alert is known, and its row is read again.
    r.pipeline(QStringLiteral("ppAlerta")).start();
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
