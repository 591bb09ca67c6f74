// Build-time stand-in while the analytic layout is not part of the tree: asking for it fails
// with a clear message.
#include "rfluxocaixafrigorifico.h"

#include "report.h"

#include <stdexcept>

void TF_RFluxoCaixaFrigorifico::ligaAnalitico(report::Report&)
{
    throw std::runtime_error("O formato analítico ainda não está disponível.");
}
void TF_RFluxoCaixaFrigorifico::ppReport3BeforePrint(report::Report&) {}
void TF_RFluxoCaixaFrigorifico::ppRelatorioAnaliticoFirst(report::Report&) {}
void TF_RFluxoCaixaFrigorifico::ppGroupFooterBand1BeforePrint(report::Report&) {}
void TF_RFluxoCaixaFrigorifico::ppGroupFooterBand3BeforePrint(report::Report&) {}
void TF_RFluxoCaixaFrigorifico::ppSummaryBand3BeforePrint(report::Report&) {}
