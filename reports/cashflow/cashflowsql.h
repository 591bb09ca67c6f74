#pragma once

#include <QString>

// The SQL of the cash-flow report (the core, relatoriofluxo.h, and the form's company look-ups),
// one text per query component. The four report queries are composed from one text of the
// movement sources (sql/fontes.sql) included into each query file; the blocks of the other
// queries are switched off there as AlternaBlocosSQL switches them.
namespace cashflow
{

enum class Sql {
    Relatorio,          // Q_Relatorio: the daily (synthetic) cash flow
    RelatorioAnalitico, // Q_RelatorioAnalitico: one row a document; DOCUMENTO, ENTIDADE and DATA
                        // ordering blocks all stored enabled, the form enables one before opening
    Resumo,             // Q_Resumo: the financial-group lists of every date group (LISTA "D",
                        // keyed by TIPO_DATA and DATA_GRUPO: the day, or null for a bucket) and
                        // of the whole report (LISTA "F"), from one run of the sources
    SaldoInicial,       // Q_Saldo_Inicial: opening-balance proposal
    Empresa,            // Q_Empresa and Q_EmpresaLocal: the company look-ups
    ParametroFluxo,     // Impressao's read of incluir_titulo_pendente_fluxo
    Parametros,         // the report's parameters as the headers print them, one row
    Documentos,         // the documents behind one figure of the daily query: its line (ordem,
                        // dia) and column (coluna), one row per date, document and entity
};

// The text a query component holds. Throws std::logic_error when the stored SQL breaks the
// block rules (a fault of the build, not of the user's data).
QString queryText(Sql which);

} // namespace cashflow
