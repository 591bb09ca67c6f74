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

// An amount column of the synthetic report: the daily query's column, the documents query's name
// of it and the layouts' heading.
struct ColunaFluxo {
    FiguraFluxo::Coluna coluna;
    const char* campo;
    const char* chave;
    const char* titulo;
};

// The amount columns in the order the layouts print them (FiguraFluxo::Coluna's order).
inline constexpr ColunaFluxo kColunasFluxo[] = {
    {FiguraFluxo::Coluna::Receita, "VALOR_RECEITA", "RECEITA", "Contas Receber"},
    {FiguraFluxo::Coluna::Despesa, "VALOR_DESPESA", "DESPESA", "Contas Pagar"},
    {FiguraFluxo::Coluna::Pecuarista, "VALOR_PECUARISTA", "PECUARISTA", "Pecuarista"},
    {FiguraFluxo::Coluna::Comissao, "VALOR_COMISSAO", "COMISSAO", "Comissões"},
    {FiguraFluxo::Coluna::Frete, "VALOR_FRETE", "FRETE", "Fretes"},
    {FiguraFluxo::Coluna::Pendente, "VALOR_DESPESA_PENDENTE", "PENDENTE", "Ag. Aprovação"},
};
inline constexpr int kNumeroDeColunasFluxo = 6;

inline constexpr const ColunaFluxo& colunaFluxo(FiguraFluxo::Coluna coluna)
{
    return kColunasFluxo[static_cast<int>(coluna)];
}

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
