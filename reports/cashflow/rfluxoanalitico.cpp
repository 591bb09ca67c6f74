// The analytic cash-flow layout (ppReport3): one line a document, grouped by due-date label. Each
// date group closes with its totals and the running balance (balance carried in, net of the
// group, balance after it), which these handlers carry from one group to the next while the
// report is produced; on request each group and the whole report end with the net by financial
// group.
#include "rfluxocaixafrigorifico.h"

#include "numedit.h"
#include "pipeline.h"
#include "query.h"
#include "radiogroup.h"
#include "report.h"
#include "value.h"

#include <QCheckBox>
#include <cmath>

namespace
{

const QString kRelatorio = QStringLiteral("ppRelatorioAnalitico");
const QString kResumo = QStringLiteral("ppBDEPipelineResumo");
const QString kResumoFinal = QStringLiteral("ppBDEPipelineResumoFinal");
const QString kDataSaldo = QStringLiteral("data_saldo");

// Ordering "Data, Entidade" of rgOrdenacao: the only one with subtotals by entity.
constexpr int kOrdemDataEntidade = 2;

// Amounts in whole cents: the sums the layout adds as rows pass are binary fractions, and a
// balance carried over many groups must not drift from the figures printed.
long double emCentavos(long double valor)
{
    return std::round(valor * 100) / 100;
}

double soma(report::Report& r, const QString& calc)
{
    return r.element(calc).calcValue;
}

// The financial-group lists print only when the user asked for them in the analytic format.
bool resumoPorGrupo(const QCheckBox* box)
{
    return box->isChecked() && box->isEnabled();
}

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
    void open() override { m_linhas.open(); }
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

} // namespace

void TF_RFluxoCaixaFrigorifico::ligaAnalitico(report::Report& r)
{
    r.setPipeline(kRelatorio, *Q_RelatorioAnalitico);
    m_resumoDoGrupo = std::make_unique<ListaDoResumo>(*Q_Resumo, false);
    m_resumoFinal = std::make_unique<ListaDoResumo>(*Q_Resumo, true);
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

// Start of a generation: the header echoes the options, the balance starts from the opening
// balance on the form, and the optional bands follow the user's choices.
void TF_RFluxoCaixaFrigorifico::ppReport3BeforePrint(report::Report& r)
{
    r.element(QStringLiteral("myCheckBox4")).checked = cbComprasSuprimentos->isChecked();
    r.element(QStringLiteral("myCheckBox5")).checked = cbComprasGado->isChecked();
    r.element(QStringLiteral("myCheckBox6")).checked = cbPrevisoesComissao->isChecked();
    r.element(QStringLiteral("myCheckBox7")).checked = cbPrevisoesFrete->isChecked();
    r.element(QStringLiteral("myCheckBox3")).checked = cbIncluirValoresVencidos->isChecked();

    vSaldoFinal = 0;
    vSaldoDia = 0;
    vSaldoInicial = NumEdit1->Value();

    // Every generation balances its date groups afresh, as the output did when it started; a
    // footer prepared twice within one generation still advances the balance once.
    v_saldo_atribuido = 0;
    Q_Totalizacao->close();
    Q_Totalizacao->open();

    r.band(QStringLiteral("ppGroupFooterBand3")).visible =
        rgOrdenacao->ItemIndex() == kOrdemDataEntidade;
    const bool resumos = resumoPorGrupo(CheckGrupoFinanceiro);
    r.element(QStringLiteral("ppRegion1")).visible = resumos;
    r.element(QStringLiteral("ppRegion2")).visible = resumos;
}

// The first time a pipeline of the layout reaches its first row in a run, the carried balance
// takes the opening balance bound into the report query.
void TF_RFluxoCaixaFrigorifico::ppRelatorioAnaliticoFirst(report::Report& r)
{
    if (v_saldo_atribuido != 0)
        return;
    const report::PipelineCursor& linha = r.pipeline(kRelatorio);
    if (!linha.hasRow()) // a report without documents keeps the balance of the form
        return;
    vSaldoInicial = db::variantToFloat(linha.value(QStringLiteral("P_SALDO_INICIAL")));
    v_saldo_atribuido = 1;
}

// Closing a date group. The pipeline shows the group's last row. Its label is balanced once per
// generation: when the engine prepares the footer again (moved to the next page), the values
// set the first time are printed as they are and the carried balance does not move twice.
void TF_RFluxoCaixaFrigorifico::ppGroupFooterBand1BeforePrint(report::Report& r)
{
    const report::PipelineCursor& linha = r.pipeline(kRelatorio);
    const QString rotulo = db::variantToText(linha.value(QStringLiteral("DESCRICAO_DATA")));

    if (!Q_Totalizacao->locate(kDataSaldo, rotulo)) {
        r.element(QStringLiteral("ppSaldoAnterior")).value = static_cast<double>(vSaldoInicial);
        // Awaiting-approval amounts never enter the balance.
        vSaldoDia = emCentavos(
            static_cast<long double>(soma(r, QStringLiteral("ppCalcReceita"))) -
            soma(r, QStringLiteral("ppCalcDespesa")) - soma(r, QStringLiteral("ppCalcPecuarista")) -
            soma(r, QStringLiteral("ppCalcComissao")) - soma(r, QStringLiteral("ppCalcFrete")));
        vSaldoFinal = vSaldoInicial + vSaldoDia;
        r.element(QStringLiteral("ppSaldoDia")).value = static_cast<double>(vSaldoDia);
        r.element(QStringLiteral("ppSaldoAtual")).value = static_cast<double>(vSaldoFinal);
        vSaldoInicial = vSaldoFinal;

        Q_Totalizacao->append();
        Q_Totalizacao->fieldByName(kDataSaldo).setValue(rotulo);
        Q_Totalizacao->post();
    }

    if (!resumoPorGrupo(CheckGrupoFinanceiro))
        return;
    // The group's financial-group list: the day of the group's row, or the whole bucket of an
    // overdue group (ORDEM 1 "VC", 2 "V5"; the days of the period are 3, "PR").
    abreResumo();
    static const QString faixas[] = {QStringLiteral("VC"), QStringLiteral("V5"),
                                     QStringLiteral("PR"), QStringLiteral("AV")};
    const qint64 ordem = db::variantToInteger(linha.value(QStringLiteral("ORDEM")));
    static_cast<ListaDoResumo&>(*m_resumoDoGrupo)
        .escolhe(ordem >= 1 && ordem <= 4 ? faixas[ordem - 1] : faixas[2],
                 db::variantToDate(linha.value(QStringLiteral("DATA"))));
}

// An entity subtotal that is zero prints blank and without its rule.
void TF_RFluxoCaixaFrigorifico::ppGroupFooterBand3BeforePrint(report::Report& r)
{
    const auto naoZero = [&](const QString& calc) { return emCentavos(soma(r, calc)) != 0; };
    r.element(QStringLiteral("ppLine78")).visible = naoZero(QStringLiteral("ppDBCalc12"));
    r.element(QStringLiteral("ppLine77")).visible = naoZero(QStringLiteral("ppDBCalc13"));
}

// The closing financial-group list, for the whole report.
void TF_RFluxoCaixaFrigorifico::ppSummaryBand3BeforePrint(report::Report&)
{
    if (resumoPorGrupo(CheckGrupoFinanceiro))
        abreResumo();
}

// The financial-group lists of the output, all from one statement, read at the first band that
// prints one and kept until the next output.
void TF_RFluxoCaixaFrigorifico::abreResumo()
{
    if (Q_Resumo->isActive())
        return;
    if (formularioAtivo())
        vinculaParametrosRelatorio(*Q_Resumo);
    Q_Resumo->open();
}
