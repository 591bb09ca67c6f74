#pragma once

#include "faixas.h"

#include <QDate>
#include <QString>
#include <memory>
#include <optional>

namespace db
{
class Query;
}
namespace report
{
struct ItemTag;
}

namespace cashflow
{

class RelatorioFluxo;

// One figure of the synthetic report: a line (the overdue line, a day, the line after the
// period) and an amount column.
struct FiguraFluxo {
    enum class Coluna { Receita, Despesa, Pecuarista, Comissao, Frete, Pendente };
    Faixa linha = Faixa::Periodo; // the daily query's lines: Vencidos, Periodo (a day), AVencer
    QDate dia;                    // the day of a day line
    Coluna coluna = Coluna::Receita;

    // "Contas Receber - 14/03/2025", as the column's heading and the line's date read.
    QString titulo() const;
};

// The figure a text of the synthetic layouts stands for: an amount column (VALOR_RECEITA,
// VALOR_DESPESA, VALOR_PECUARISTA, VALOR_COMISSAO, VALOR_FRETE, VALOR_DESPESA_PENDENTE) of a line
// (the row's ORDEM and DATA, which the synthetic layouts tag their texts with). None for any other
// text: the date, the balances, the totals.
std::optional<FiguraFluxo> figuraDoItem(const report::ItemTag& tag);

// The documents behind a figure, with the options of the report's last output (period, base
// date, companies, overdue, forecasts, pending titles): the movements the daily query sums into
// that line and column, one row per date, document and entity (DATA, DOCUMENTO, NOME_ENTIDADE,
// VALOR). Their VALOR adds up to the figure. The query is open; errors of the database throw.
std::unique_ptr<db::Query> abreDocumentos(const RelatorioFluxo& relatorio,
                                          const FiguraFluxo& figura);

} // namespace cashflow
