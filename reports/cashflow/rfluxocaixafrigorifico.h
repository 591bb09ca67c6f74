#pragma once

#include "printform5.h"

#include <QDate>
#include <QPointer>
#include <memory>
#include <stdexcept>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPrinter;
class TDBLookupComboBox;
class TDateTimeEdit;
class TNumEdit;
class TRadioGroup;

namespace db
{
class Query;
}
namespace report
{
class DataPipeline;
class Report;
} // namespace report

// "Relatório Fluxo de Caixa": the parameter form of the meat-packing cash-flow report. The user
// picks the companies, the period, the base date and opening balance, the format and the options;
// Visualiza previews and Imprime prints the synthetic layout (ppReport1 or ppReport2, on
// Q_Relatorio) or the analytic one (ppReport3, on Q_RelatorioAnalitico).
//
// The form owns every query and layout of the report. Its handlers bind the user's choices into
// the report queries when they open, but only while the form is showing (or runs in batch mode,
// see setModoLote): a report query opened while the form is hidden keeps the values it had.
class TF_RFluxoCaixaFrigorifico : public TF_Print_Form5
{
    Q_OBJECT

public:
    explicit TF_RFluxoCaixaFrigorifico(QWidget* parent = nullptr);
    ~TF_RFluxoCaixaFrigorifico() override;

    // Controls, in tab order.
    TDBLookupComboBox* DBLookupComboBox2; // "Empresa Local" (Q_EmpresaLocal; 0 = all)
    TDBLookupComboBox* DBLookupComboBox1; // "Empresa" (Q_Empresa; 0 = all)
    TDateTimeEdit* AdrockDateTimeEdit3;   // period start
    TDateTimeEdit* AdrockDateTimeEdit2;   // period end
    TDateTimeEdit* AdrockDateTimeEdit1;   // base date; leaving it proposes the opening balance
    TNumEdit* NumEdit1;                   // "Saldo Inicial"
    QGroupBox* gbOpcaoDeImpressao;        // "Opções de Impressão"
    QFrame* Panel1;
    QFrame* Panel2;
    QFrame* Panel3;
    TRadioGroup* rgFormato;   // "Sintético" / "Analítico"
    TRadioGroup* rgOrdenacao; // "Documento" / "Entidade" / "Data, Entidade"
    QCheckBox* CheckGrupoFinanceiro;
    QCheckBox* cbIncluirValoresVencidos;
    QGroupBox* gbPrevisoes; // the "Previsões" frame
    QCheckBox* cbComprasSuprimentos;
    QCheckBox* cbComprasGado;
    QCheckBox* cbPrevisoesComissao;
    QCheckBox* cbPrevisoesFrete;

    // Queries, all on the alias "Data_Base".
    db::Query* Q_Empresa;
    db::Query* Q_EmpresaLocal;
    db::Query* Q_Relatorio;
    db::Query* Q_RelatorioAnalitico;
    db::Query* Q_Resumo; // every financial-group list of an output: the date groups' and the
                         // whole report's, told apart by LISTA
    db::Query* Q_Saldo_Inicial;
    db::Query* Q_Totalizacao;

    // Layouts, read on first use and kept as long as the form.
    report::Report& ppReport1(); // synthetic, with the awaiting-approval column
    report::Report& ppReport2(); // synthetic, without it
    report::Report& ppReport3(); // analytic

    // State of an output.
    int vIncluirTituloPendenteFluxo = 0;
    int v_saldo_atribuido = 0;
    long double vSaldoInicial = 0;
    long double vSaldoDia = 0;
    long double vSaldoFinal = 0;

    // Handlers.
    void FormShow() override;
    void rgFormatoClick();
    void AdrockDateTimeEdit1Exit();
    void BuscaSaldo();
    void Impressao(QObject* Sender);
    void Q_RelatorioBeforeOpen(db::Query& query);
    void Q_RelatorioAnaliticoBeforeOpen(db::Query& query);

    // Handlers of the analytic layout (rfluxoanalitico.cpp).
    void ppReport3BeforePrint(report::Report& r);
    void ppRelatorioAnaliticoFirst(report::Report& r);
    void ppGroupFooterBand1BeforePrint(report::Report& r);
    void ppGroupFooterBand3BeforePrint(report::Report& r);
    void ppSummaryBand3BeforePrint(report::Report& r);

    // The steps of an output up to the choice of the layout: the choices checked (a period that
    // ends before it starts, or an opening balance beyond what the report carries exactly,
    // throws EntradaInvalida), the totalled groups emptied, the financial parameter read, the
    // report queries closed. Returns the layout to produce.
    report::Report& preparaSaida();

    // The report as a PDF file (the batch command's output): the same steps as Imprime with the
    // file as device. Errors propagate; nothing is left at the path unless it is complete.
    void gravaPdf(const QString& caminho);

    // The printer Imprime prints on (the default printer unless a caller set it up otherwise,
    // for example as a PDF file).
    QPrinter& Impressora();

    // Batch mode: the form counts as showing, so the report queries bind the controls' values
    // without the window on screen. FormShow's defaults are applied by the caller.
    void setModoLote(bool lote) { m_modoLote = lote; }
    bool formularioAtivo() const;

    // The query the chosen format reads (Q_Relatorio or Q_RelatorioAnalitico).
    db::Query& consultaDoFormato() const;

protected:
    void FormCreate();

private:
    void montaControles();
    void ppReportSinteticoBeforePrint(report::Report& r, bool comPendentes);
    // Binds the user's choices common to the four report queries (empresa, empresa_local, the
    // dates, inclui_vencidos, incluir_titulo_pendente_fluxo, the forecast flags); saldo_inicial
    // too when the query has it.
    void vinculaParametrosRelatorio(db::Query& query);
    // Binds ppReport3's pipelines (Q_RelatorioAnalitico and the two lists of Q_Resumo) and
    // registers its handlers (rfluxoanalitico.cpp).
    void ligaAnalitico(report::Report& r);
    void abreResumo();
    std::unique_ptr<report::Report> carregaLayout(const QString& recurso);
    std::unique_ptr<report::Report> carregaSintetico(bool comPendentes);

    std::unique_ptr<report::Report> m_ppReport1;
    std::unique_ptr<report::Report> m_ppReport2;
    std::unique_ptr<report::Report> m_ppReport3;
    // The rows of Q_Resumo of the date group being closed, for ppReport3's day list, and those
    // of the whole report, for its closing list.
    std::unique_ptr<report::DataPipeline> m_resumoDoGrupo;
    std::unique_ptr<report::DataPipeline> m_resumoFinal;
    std::unique_ptr<QPrinter> m_impressora;
    bool m_modoLote = false;
};

// A choice of the form that cannot be reported on (a period whose end comes before its start,
// an opening balance out of range), with the control that holds it.
class EntradaInvalida : public std::runtime_error
{
public:
    EntradaInvalida(const QString& mensagem, QWidget* campo);
    QWidget* campo() const { return m_campo; }

private:
    QWidget* m_campo;
};

// The form made by the last call of Ex_F_RFluxoCaixaFrigorifico.
extern QPointer<TF_RFluxoCaixaFrigorifico> F_RFluxoCaixaFrigorifico;
