#include "exports.h"

#include "application.h"
#include "guard.h"
#include "library.h"
#include "mapeamentoboleto.h"
#include "mostrarelatorio.h"
#include "processarcontabilizacaoinconsistencia.h"
#include "rfluxocaixafrigorifico.h"
#include "webservices.h"

#include <QCoreApplication>

// No exception may cross the C boundary into the host: each export runs inside the guard, so an
// error reaches the library's exception handler (a message box) and the export returns.

extern "C" {

void DBSync(std::int32_t /*unused1*/, void* handle, std::int32_t /*unused2*/)
{
    ui::guard([handle] { frame::dbSync(handle); });
}

void Ex_F_RFluxoCaixaFrigorifico(std::int32_t /*unused*/, std::uint8_t modal)
{
    ui::guard([modal] {
        frame::startLibrary();
        auto* form = new TF_RFluxoCaixaFrigorifico;
        form->usaModelos(cashflow::ModelosFluxo::arquivoPadrao());
        form->guardaEmissoesEm(cashflow::pastaDasEmissoes());
        ui::Application::ensure().own(form);
        F_RFluxoCaixaFrigorifico = form;
        frame::MostraRelatorio(form, modal != 0);
    });
}

void LibExit()
{
    ui::guard([] { frame::libExit(); });
}

} // extern "C"

namespace
{

// Load: when the host already has its application object, the library's objects are made now;
// otherwise the first export makes them (together with a QApplication of the library's own).
__attribute__((constructor)) void onLoad()
{
    // The web-service bindings and the boleto lists first, as the units' initialisation did;
    // neither touches the database or the screen.
#ifndef KALMO_BENCH_WITHOUT_BINDINGS // the load benchmark's copy without them
    ws::registerAll();
    boleto::criaListas();
#endif
    // The error dialog lists a refused posting's inconsistencies in the accounting list.
    frame::setErroSetup(&accounting::instalaListaInconsistencias);
    if (QCoreApplication::instance())
        ui::guard([] { frame::startLibrary(); });
}

__attribute__((destructor)) void onUnload()
{
    ui::guard([] { frame::unloadLibrary(); });
    // The registrations stay (nothing is unregistered); the boleto lists are freed.
#ifndef KALMO_BENCH_WITHOUT_BINDINGS
    boleto::liberaListas();
#endif
}

} // namespace
