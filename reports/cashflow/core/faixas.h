#pragma once

// The buckets a movement falls in by its due date, and how each query of the report spells them.
//
// The movement sources tag each movement with a code (tipo_data): "VC" overdue, "V5" overdue
// within the five days before the period (the analytic report only; the daily report counts
// those as overdue), "PR" a day of the period (also a forecast dated before it, which the
// sources always put in the period), "AV" after the period. The daily query numbers its lines
// by bucket (ORDEM 1, 2, 3), the analytic query its date groups (ORDEM 1 to 4), the
// financial-group lists key theirs by the code (TIPO_DATA).
#include <QString>
#include <QtGlobal>
#include <optional>

namespace cashflow
{

enum class Faixa { Vencidos, Vencidos5Dias, Periodo, AVencer };

struct GrafiaDaFaixa {
    Faixa faixa;
    const char* codigo;    // tipo_data
    qint64 ordemDiaria;    // the daily query's ORDEM (0: none of its own)
    qint64 ordemAnalitica; // the analytic query's ORDEM
};

inline constexpr GrafiaDaFaixa kFaixas[] = {
    {Faixa::Vencidos, "VC", 1, 1},
    {Faixa::Vencidos5Dias, "V5", 0, 2},
    {Faixa::Periodo, "PR", 2, 3},
    {Faixa::AVencer, "AV", 3, 4},
};

inline constexpr const GrafiaDaFaixa& grafia(Faixa faixa)
{
    return kFaixas[static_cast<int>(faixa)];
}

// The bucket of a line of the daily query, or of a date group of the analytic one, by its ORDEM.
inline std::optional<Faixa> faixaDaOrdem(qint64 ordem, bool analitica)
{
    for (const GrafiaDaFaixa& g : kFaixas)
        if ((analitica ? g.ordemAnalitica : g.ordemDiaria) == ordem && ordem != 0)
            return g.faixa;
    return std::nullopt;
}

inline QString codigoDaFaixa(Faixa faixa)
{
    return QLatin1String(grafia(faixa).codigo);
}

// Before the period: the overdue buckets.
inline constexpr bool antesDoPeriodo(Faixa faixa)
{
    return faixa == Faixa::Vencidos || faixa == Faixa::Vencidos5Dias;
}

} // namespace cashflow
