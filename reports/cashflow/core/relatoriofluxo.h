#pragma once

#include "alertasaldo.h"
#include "comparacaofluxo.h"
#include "graficosaldo.h"
#include "parametros.h"

#include <functional>

#include <QString>
#include <memory>
#include <optional>

namespace db
{
class Query;
struct Column;
struct ServerState;
} // namespace db
namespace forms
{
class XlsxFile;
}
namespace report
{
class DataPipeline;
class Report;
} // namespace report

namespace cashflow
{

class AnaliticoFluxo;
struct LayoutSintetico;

// "Relatório Fluxo de Caixa" without its form: the report queries, the three layouts with their
// handlers, and the cash position every balance of the report reads. It is made from a parameters
// value (the form builds one from its controls, the command line from its options) and yields the
// layout to preview, print or save as PDF, or the report query's rows for a workbook or CSV.
//
// Every query runs on the alias "Data_Base"; each report query binds the parameters of the
// output being made when it opens.
class RelatorioFluxo
{
public:
    RelatorioFluxo();
    ~RelatorioFluxo();
    RelatorioFluxo(const RelatorioFluxo&) = delete;
    RelatorioFluxo& operator=(const RelatorioFluxo&) = delete;

    // The steps of an output up to the layout: the parameters checked (ParametroInvalido), the
    // financial parameter of the company read (the local company, else the current one), the
    // totalled groups emptied, the report queries closed. Returns the layout of the format: the
    // synthetic one with or without the awaiting-approval column, or the analytic one.
    report::Report& prepara(const Parametros& parametros, qint64 empresaAtual);

    // The files a report is saved as: the layout as PDF, the report query's rows as a typed
    // workbook (the print form's exportar_excel2) or as CSV, or a workbook shaped like the report
    // (planilhafluxo.h).
    enum class Arquivo { Pdf, Planilha, Csv, PlanilhaRelatorio };

    // The report as a file, through the export service: ParametroInvalido or a failure of the
    // company's financial parameter before anything is written, forms::ExportError for every
    // failure of the writing (the rows included). Nothing is left at the path unless it is
    // complete; the report queries are closed afterwards. progresso, when given, hears now and
    // then the rows read and the pages made.
    void grava(const Parametros& parametros, qint64 empresaAtual, Arquivo arquivo,
               const QString& caminho, std::function<void(qint64, int)> progresso = {});

    // Closes the report queries after an output, also a failed one.
    void encerra();

    // The opening balance proposed for a local company (0 for all), a base date and a period:
    // see saldo_inicial.sql. Null when no account enters the flow.
    static std::optional<Dinheiro> saldoProposto(qint64 empresaLocal, const QDate& dataBase,
                                                 const QDate& inicio, const QDate& fim);

    // The shortfall alert of the output being made (or last made). It is worked out from the rows
    // of the format's query as they pass, whoever reads them (the layout, a workbook, a CSV), and
    // is known once they have all passed. Asked before that (before any output, or after an
    // output that stopped early), it reads the format's statement once, forward, in a query of
    // its own, and leaves the format's query as it stands.
    const AlertaSaldo& alerta();
    // The cash position of the output being made (or last made), known as the alert is: every
    // balance of the report reads it (posicaocaixa.h).
    const PosicaoDeCaixa& posicao();
    // The position as far as the format's rows have passed in the output under way: the
    // analytic footers and the workbook read the lines already closed.
    const PosicaoDeCaixa& posicaoEmCurso() const;
    // The balance chart's days of the synthetic report, known as the alert is (from the daily
    // query's rows as they pass, else from a reading of its own). Empty for the analytic format.
    const std::vector<DiaDoGrafico>& grafico();

    // What changed since an earlier run of the synthetic report: given before an output, the
    // earlier run's rows (read from arquivo, which messages name) are compared with the output's
    // own, and the synthetic layouts print the differences on a page after the summary, the
    // workbooks in a sheet of their own. prepara refuses (ComparacaoInvalida) an earlier run
    // made with other options (verificaOpcoes). None: outputs without the comparison. The
    // analytic format ignores it.
    void comparaCom(std::optional<EmissaoFluxo> anterior, const QString& arquivo = QString());
    // The comparison of the output being made (or last made), once its rows have passed; null
    // without an earlier run or before then.
    const ComparacaoFluxo* comparacao();
    // Whether the last synthetic output read all its rows, and writing them (guardaEmissao) as
    // kalmo-fluxo writes a CSV of the synthetic report, for a later comparison. guardaEmissao
    // throws report::WriteError when the file cannot be written.
    bool emissaoCompleta() const { return m_emissao.has_value(); }
    void guardaEmissao(const QString& caminho) const;

    // The parameters of the output being made.
    const Parametros& parametros() const { return m_parametros; }

    // "Dados até dd/MM/yyyy HH:mm:ss" when the output reads a standby (the time of the last
    // transaction it replayed, read by prepara), empty on a primary: the headers of both formats
    // (P_DADOS_ATE of Q_Parametros) and the report-shaped workbook's properties carry it.
    const QString& dadosAte() const { return m_dadosAte; }
    static QString dadosAte(const db::ServerState& servidor);

    // The components, under the names of the report's definition.
    db::Query& Q_Relatorio() { return *m_relatorio; }
    db::Query& Q_RelatorioAnalitico() { return *m_relatorioAnalitico; }
    db::Query& Q_Resumo() { return *m_resumo; }
    // The parameters of the output as one row, which the layouts' headers print (pipeline
    // "ppParametros"): a report without movements still says what it was made for.
    db::Query& Q_Parametros() { return *m_parametrosLinha; }
    report::Report& ppReport1(); // synthetic, with the awaiting-approval column
    report::Report& ppReport2(); // synthetic, without it
    report::Report& ppReport3(); // analytic
    // The alert as one row (pipeline "ppAlerta"): SALDO_MINIMO, ABAIXO ("S"/"N"), DIA_ABAIXO,
    // MENOR_SALDO, DIA_MENOR_SALDO and ALERTA, the sentence. Both formats print it from here.
    report::DataPipeline& ppAlerta();
    // The balance chart's days as rows (pipeline "ppGrafico"): DIA, SALDO, RECEITAS and
    // DESPESAS (counted expenses, negative, so that their bars hang below zero).
    report::DataPipeline& ppGrafico();
    // The differences as rows (pipeline "ppDiferencas"): ORDEM, DATA and SEMANA as the daily
    // query spells them, the six amount columns under the daily query's names and SALDO_DIA, the
    // difference of each; and one row of what was compared (pipeline "ppComparacao"): DESCRICAO
    // and MAIORES, the largest changes a line each.
    report::DataPipeline& ppDiferencas();
    report::DataPipeline& ppComparacao();
    // The query the format reads.
    db::Query& consultaDoFormato();
    // The company's financial parameter incluir_titulo_pendente_fluxo of the output.
    int vIncluirTituloPendenteFluxo() const { return m_incluirPendentes; }

    // Binds the parameters of the output to a report query: empresa, empresa_local, the dates,
    // saldo_inicial, inclui_vencidos, incluir_titulo_pendente_fluxo and the forecast flags, each
    // where the query has it.
    void vinculaParametros(db::Query& query) const;

private:
    class LeituraDoFormato;
    // The synthetic rows of an output as they were read: for the comparison and to be kept.
    struct LinhasLidas {
        std::vector<db::Column> colunas;
        std::vector<std::vector<QVariant>> brutas;
        std::vector<LinhaDaEmissao> linhas;
    };
    void leFormatoAParte();
    void escreveDiferencas(forms::XlsxFile& file);
    void publica(const PosicaoDeCaixa& posicao, const LinhasLidas* lidas);
    std::unique_ptr<report::Report> carregaSintetico(bool comPendentes);
    void ppReportSinteticoBeforePrint(report::Report& r, const LayoutSintetico& l);
    void leParametroFinanceiro(qint64 empresaAtual);
    QString nomeDaEmpresa() const;

    Parametros m_parametros;
    int m_incluirPendentes = 0;
    QString m_dadosAte;
    std::unique_ptr<db::Query> m_relatorio;
    std::unique_ptr<db::Query> m_relatorioAnalitico;
    std::unique_ptr<db::Query> m_resumo;
    std::unique_ptr<db::Query> m_parametrosLinha;
    std::unique_ptr<LeituraDoFormato> m_leituraSintetica;
    std::unique_ptr<LeituraDoFormato> m_leituraAnalitica;
    std::optional<PosicaoDeCaixa> m_posicao;
    std::optional<AlertaSaldo> m_alerta;
    std::optional<std::vector<DiaDoGrafico>> m_grafico;
    std::optional<EmissaoFluxo> m_anterior;
    QString m_arquivoAnterior;
    std::optional<EmissaoFluxo> m_emissao; // the output's own, once its rows have passed
    std::unique_ptr<LinhasLidas> m_lidas;
    std::optional<ComparacaoFluxo> m_comparacao;
    std::unique_ptr<report::DataPipeline> m_linhasDiarias; // ppRelatorio of both synthetic layouts
    std::unique_ptr<report::DataPipeline> m_ppAlerta;
    std::unique_ptr<report::DataPipeline> m_ppGrafico;
    std::unique_ptr<report::DataPipeline> m_ppDiferencas;
    std::unique_ptr<report::DataPipeline> m_ppComparacao;
    std::unique_ptr<report::Report> m_ppReport1;
    std::unique_ptr<report::Report> m_ppReport2;
    std::unique_ptr<AnaliticoFluxo> m_analitico;
};

} // namespace cashflow
