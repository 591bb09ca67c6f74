#pragma once

#include <QString>
#include <memory>

namespace db
{
class Query;
}
namespace report
{
class DataPipeline;
class Report;
} // namespace report

namespace cashflow
{

class ListaDoResumo;
class RelatorioFluxo;

// The analytic layout (ppReport3) and its handlers: one line a document, grouped by due-date
// label. Each date group closes with its totals and the running balance (balance carried in,
// net of the group, balance after it), read from the cash position's line of the group; on
// request each group and the whole report end with the net by financial group.
class AnaliticoFluxo
{
public:
    explicit AnaliticoFluxo(RelatorioFluxo& relatorio);
    ~AnaliticoFluxo();

    report::Report& layout() { return *m_layout; }

    // Handlers, under the names the layout gives them.
    void ppReport3BeforePrint(report::Report& r);
    void ppGroupFooterBand1BeforePrint(report::Report& r);
    void ppGroupFooterBand3BeforePrint(report::Report& r);
    void ppSummaryBand3BeforePrint(report::Report& r);

private:
    // The financial-group lists of the output, all from one statement, read at the first band
    // that prints one and kept until the next output.
    void abreResumo();

    RelatorioFluxo& m_relatorio;
    std::unique_ptr<report::Report> m_layout;
    // The rows of Q_Resumo of the date group being closed, for the day list, and those of the
    // whole report, for the closing list.
    std::unique_ptr<ListaDoResumo> m_resumoDoGrupo;
    std::unique_ptr<ListaDoResumo> m_resumoFinal;
};

} // namespace cashflow
