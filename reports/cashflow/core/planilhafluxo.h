#pragma once

#include "comparacaofluxo.h"
#include "parametros.h"
#include "posicaocaixa.h"

#include <QString>
#include <functional>

namespace db
{
class Query;
}
namespace forms
{
class XlsxFile;
}

namespace cashflow
{

// What the workbook shaped like the report says about itself: the document properties and the
// block above the grid.
struct CabecalhoPlanilha {
    QString empresa;           // the company's name, or "< Todas >"
    bool comPendentes = false; // the synthetic report's awaiting-approval column
    QString dadosAte;          // "Dados até ..." of a report read on a standby, else empty
};

// The report as a workbook a finance team can work in, written into file from the rows of the
// format's query (opened here when it is not open):
// The balances and the nets are the cash position's (posicaocaixa.h), as far as the rows have
// passed, asked of posicao:
// - synthetic: one row a line with the report's columns and headings, money as "#,##0.00"
//   with negatives in red, the day's balance and the running balance as formulas from the
//   opening balance (the defined name SaldoInicial), a totals row, and a line chart of the
//   running balance;
// - analytic: one row a document, each date group's rows one outline level down and closed by
//   its subtotal row, whose balance carries the previous group's as a formula; a grand total.
// Both: the parameters above the grid, the heading row frozen with an autofilter, columns sized
// to their content, document properties (title, company, period, base date; on a standby the data's
// time as comments and as the property "Dados até"). "Período dd/mm/aaaa a dd/mm/aaaa": the page
// header of both workbooks, beside the title.
QString periodoImpresso(const Parametros& p);

using PosicaoEmCurso = std::function<const PosicaoDeCaixa&()>;
void escrevePlanilhaRelatorio(forms::XlsxFile& file, db::Query& consulta, const Parametros& p,
                              const CabecalhoPlanilha& cabecalho, const PosicaoEmCurso& posicao);

// The sheet "Diferenças" of a workbook made with a comparison: what was compared, a row a line
// that changed with the difference of each amount column and of the day's net, and the largest
// changes (line, column, amount).
void escrevePlanilhaDiferencas(forms::XlsxFile& file, const ComparacaoFluxo& comparacao,
                               bool comPendentes);

} // namespace cashflow
