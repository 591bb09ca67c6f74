#pragma once

#include "connection.h"
#include "modelos.h"
#include "printform5.h"
#include "relatoriofluxo.h"

#include <QDate>
#include <QPointer>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPrinter;
class QToolButton;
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
class Report;
class ReportViewer;
struct ItemTag;
} // namespace report

// "Relatório Fluxo de Caixa": the parameter form of the meat-packing cash-flow report. The user
// picks the companies, the period, the base date and opening balance, the format and the options;
// Visualiza previews and Imprime prints the report. The report itself (its queries, layouts,
// handlers and balances) is cashflow::RelatorioFluxo: the form builds its parameters value from
// the controls for each output.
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
    TDateTimeEdit* AdrockDateTimeEdit1;   // base date
    TNumEdit* NumEdit1;                   // "Saldo Inicial"
    QLabel* lbSaldoProposto;       // beside the balance: proposed, or typed with the proposal
    QToolButton* B_UsaProposta;    // puts the proposal back over a typed balance
    QGroupBox* gbOpcaoDeImpressao; // "Opções de Impressão"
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
    TNumEdit* NumEdit2; // "Saldo Mínimo", the shortfall alert's threshold
    QLabel* lbSaldoMinimo;
    QLabel* lbAlertaSaldo;     // the shortfall alert of the last preview or printout
    QCheckBox* cbGraficoSaldo; // "Gráfico do saldo": the synthetic report closes with a chart
    // "Comparar com a última emissão": the synthetic report ends with what changed since the
    // last output of the same saved setting (usable once guardaEmissoesEm gave a folder).
    QCheckBox* cbComparar;
    // "Modelo", in the tool bar: the saved settings (the name typed or chosen), save and delete.
    QComboBox* cbModelo;
    QToolButton* B_SalvaModelo;
    QToolButton* B_ExcluiModelo;

    // The company look-ups, on the alias "Data_Base".
    db::Query* Q_Empresa;
    db::Query* Q_EmpresaLocal;
    // The report's queries (owned by the report).
    db::Query* Q_Relatorio;
    db::Query* Q_RelatorioAnalitico;
    db::Query* Q_Resumo;

    // The report the form makes.
    cashflow::RelatorioFluxo& relatorio() { return *m_relatorio; }

    // The parameters value of the controls as they stand.
    cashflow::Parametros parametros() const;

    // Keeps the saved settings in the file (the plug-in gives the user's own,
    // cashflow::ModelosFluxo::arquivoPadrao()): "Modelo" lists them, and the form opens with the
    // settings of its last output. Without a file the form opens with its defaults and "Modelo"
    // is disabled.
    void usaModelos(const QString& arquivo);
    // Keeps the rows of each synthetic output in the folder (the plug-in gives the user's own,
    // cashflow::pastaDasEmissoes()), one file a saved setting, for "Comparar com a última
    // emissão". Without a folder the box is disabled.
    void guardaEmissoesEm(const QString& pasta);
    // The file of the last run of the setting chosen in "Modelo" (none chosen: the unnamed one).
    QString arquivoDaUltimaEmissao() const;
    // Puts a saved set into the controls, dates resolved against today; the balance is proposed
    // anew.
    void aplicaModelo(const cashflow::Modelo& modelo);
    void B_SalvaModeloClick();
    void B_ExcluiModeloClick();

    // Handlers.
    void FormShow() override;
    void rgFormatoClick();
    void AdrockDateTimeEdit1Exit();
    // Proposes the opening balance for the local company, the period and the base date as they
    // stand, unless the user typed a balance since the last proposal (then the typed one stays
    // and the proposal waits beside it for B_UsaProposta).
    void BuscaSaldo();
    void Impressao(QObject* Sender);

    // Whether the balance in the box is the user's own rather than the last proposal.
    bool saldoDigitado() const;
    // The last proposal; none while no local company is chosen.
    std::optional<cashflow::Dinheiro> saldoProposto() const { return m_saldoProposto; }

    // The steps of an output up to the choice of the layout, on the controls' parameters (a
    // period that ends before it starts, or an opening balance beyond what the report carries
    // exactly, throws cashflow::ParametroInvalido). Returns the layout to produce.
    report::Report& preparaSaida();

    // The report as a PDF file: the same steps as Imprime with the file as device. A failure of
    // the writing is a forms::ExportError; nothing is left at the path unless it is complete.
    void gravaPdf(const QString& caminho);

    // The printer Imprime prints on (the default printer unless a caller set it up otherwise,
    // for example as a PDF file).
    QPrinter& Impressora();

protected:
    void FormCreate();
    void previewCreated(TF_Preview& preview) override;

private:
    void montaControles();
    QWidget* campoDe(cashflow::ParametroInvalido::Campo campo) const;
    void posicionaAlerta();
    void mostraAlerta();
    void verificaEmpresas() const;
    void ligaAlteracoes();
    void parametroAlterado(bool mudaProposta);
    void mostraOrigemDoSaldo();
    void avisaEmpresaForaDasPermitidas(const QVariant& empresaAtual);
    void usaProposta();
    void montaModelos();
    void listaModelos(const QString& escolhido);
    void modeloEscolhido(int indice);
    void guardaUltimo();
    QString modeloEscolhido() const;
    void preparaComparacao();
    void guardaEmissao();
    void avisaModelos(const QStringList& problemas);
    // A double click on an amount of the synthetic preview: the documents behind it.
    void abreDocumentos(const report::ItemTag& tag, report::ReportViewer& viewer);

    std::unique_ptr<cashflow::RelatorioFluxo> m_relatorio;
    // The read-only transaction of the output under way (Impressao), ended with its run.
    std::unique_ptr<db::ReadOnlyTransaction> m_leitura;
    std::unique_ptr<QPrinter> m_impressora;
    std::optional<cashflow::Dinheiro> m_saldoProposto;
    std::optional<cashflow::ModelosFluxo> m_modelos;
    QString m_pastaEmissoes;
    std::vector<cashflow::Modelo> m_listaModelos; // as cbModelo lists them
    // FormShow fills the controls; their changes wait for its one proposal.
    bool m_preenchendo = false;
};

// The form made by the last call of Ex_F_RFluxoCaixaFrigorifico.
extern QPointer<TF_RFluxoCaixaFrigorifico> F_RFluxoCaixaFrigorifico;
