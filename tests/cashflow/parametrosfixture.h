#pragma once

// The parameters the fixtures' report runs start from.
#include "parametros.h"

namespace cashflowfixture
{

// The week of kSaldoCurto: local company 1, 11/03 to 15/03/2024, the base date its first day, an
// opening balance of 1.000,00.
inline cashflow::Parametros semanaDoSaldoCurto(bool analitico = false)
{
    cashflow::Parametros p;
    p.empresaLocal = 1;
    p.inicio = QDate(2024, 3, 11);
    p.fim = QDate(2024, 3, 15);
    p.dataBase = p.inicio;
    p.saldoInicial = cashflow::Dinheiro::de(1000);
    p.formato = analitico ? cashflow::Formato::Analitico : cashflow::Formato::Sintetico;
    return p;
}

} // namespace cashflowfixture
