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
#include <QtGlobal>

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

// The library's resources (icons, translations, layouts, SQL texts) are registered before its
// objects are made on load: in a shared library their own initialisers run after this file's,
// too late for the search dialogs the load makes, which would show buttons without glyphs. Each
// registration made here is undone on unload, since the resources' data leaves with the library.
// (Outside any namespace, as the registration functions are.)
static void registerResources()
{
    Q_INIT_RESOURCE(forms_icons);
    Q_INIT_RESOURCE(kalmo_forms_translations);
    Q_INIT_RESOURCE(kalmo_ui_translations);
    Q_INIT_RESOURCE(accounting_resources);
    Q_INIT_RESOURCE(cashflow_sql);
    Q_INIT_RESOURCE(cashflow_layouts);
}

static void unregisterResources()
{
    Q_CLEANUP_RESOURCE(forms_icons);
    Q_CLEANUP_RESOURCE(kalmo_forms_translations);
    Q_CLEANUP_RESOURCE(kalmo_ui_translations);
    Q_CLEANUP_RESOURCE(accounting_resources);
    Q_CLEANUP_RESOURCE(cashflow_sql);
    Q_CLEANUP_RESOURCE(cashflow_layouts);
}

namespace
{

// Load: when the host already has its application object, the library's objects are made now;
// otherwise the first export makes them (together with a QApplication of the library's own).
__attribute__((constructor)) void onLoad()
{
    registerResources();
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
    unregisterResources();
}

} // namespace
