#pragma once

#include "binding.h"

#include <QString>
#include <array>
#include <vector>

namespace report
{
class Report;
}

namespace cashflow
{

struct Parametros;

// The names by which the core reaches its three layouts, written once. The code that binds a
// layout takes every pipeline, handler and element name from here, and the same table is the
// binding the layout is checked against when it is read (report::checkBinding): a layout whose
// names drift from the code fails to load, naming its file and the name at fault.

// The header's option boxes, in the order of the form's: supply purchases, cattle, commissions,
// freight, overdue values.
using CaixasDeOpcao = std::array<const char*, 5>;
// Ticks the boxes as the parameters say.
void marcaOpcoes(report::Report& r, const CaixasDeOpcao& caixas, const Parametros& p);

// Pipelines the layouts share.
inline constexpr const char* kPpParametros = "ppParametros";
inline constexpr const char* kPpAlerta = "ppAlerta";

// The two synthetic layouts (one line a day), with and without the awaiting-approval column.
struct LayoutSintetico {
    const char* arquivo;
    const char* inicio; // handler: start of every generation, echoes the options
    CaixasDeOpcao opcoes;

    static constexpr const char* linhas = "ppRelatorio"; // the daily lines
    static constexpr const char* grafico = "ppGrafico";  // the chart's points
    // Handler of the summary band, which prints the alert once the rows have passed.
    static constexpr const char* resumo = "ppSummaryBandSinteticoBeforePrint";
    static constexpr const char* elementoGrafico = "ppGraficoSaldo";
    // The header's "Saldo Disponível": the opening balance of the cash position.
    static constexpr const char* saldoInicial = "ppSaldoInicial";
    // What changed since an earlier run: a line per changed day and its largest changes, on a
    // page of their own.
    static constexpr const char* diferencas = "ppDiferencas";
    static constexpr const char* comparacao = "ppComparacao";
    static constexpr const char* elementoDiferencas = "ppDiferencas";

    report::Binding vinculos() const;
};

inline constexpr LayoutSintetico kSinteticoComPendentes{
    ":/cashflow/layouts/ppreport1.json",
    "ppReport1BeforePrint",
    {"ppPrevisaoCompra2", "ppPrevisaoCompraGado2", "ppPrevisaoComissao2", "ppPrevisaoFrete2",
     "myCheckBox2"}};
inline constexpr LayoutSintetico kSinteticoSemPendentes{":/cashflow/layouts/ppreport2.json",
                                                        "ppReport2BeforePrint",
                                                        {"ppPrevisaoCompra", "ppPrevisaoCompraGado",
                                                         "ppPrevisaoComissao", "ppPrevisaoFrete",
                                                         "myCheckBox1"}};

// The analytic layout: one line a document, grouped by due-date label.
struct LayoutAnalitico {
    const char* arquivo = ":/cashflow/layouts/ppreport3.json";
    const char* linhas = "ppRelatorioAnalitico";
    const char* resumoDoGrupo = "ppBDEPipelineResumo";    // a date group's financial groups
    const char* resumoFinal = "ppBDEPipelineResumoFinal"; // the whole report's

    // Handlers.
    const char* inicio = "ppReport3BeforePrint";
    const char* rodapeDoGrupo = "ppGroupFooterBand1BeforePrint";    // a date group closes
    const char* rodapeDaEntidade = "ppGroupFooterBand3BeforePrint"; // an entity subtotal
    const char* fim = "ppSummaryBand3BeforePrint";

    // Elements and bands.
    CaixasDeOpcao opcoes{"myCheckBox4", "myCheckBox5", "myCheckBox6", "myCheckBox7", "myCheckBox3"};
    const char* bandaDaEntidade = "ppGroupFooterBand3"; // only in the ordering by date and entity
    std::array<const char*, 2> regioesDoResumo{"ppRegion1", "ppRegion2"};
    const char* saldoAnterior = "ppSaldoAnterior";
    const char* saldoDoGrupo = "ppSaldoDia";
    const char* saldoAtual = "ppSaldoAtual";
    // An entity subtotal's rule and the calc it underlines: receipts, expenses.
    struct Subtotal {
        const char* linha;
        const char* soma;
    };
    std::array<Subtotal, 2> subtotais{{{"ppLine78", "ppDBCalc12"}, {"ppLine77", "ppDBCalc13"}}};

    report::Binding vinculos() const;
};

inline constexpr LayoutAnalitico kAnalitico{};

// Every layout of the report with its binding, for the check of them all.
struct LayoutVinculado {
    QString arquivo;
    report::Binding vinculos;
};
std::vector<LayoutVinculado> layoutsDoFluxo();

} // namespace cashflow
