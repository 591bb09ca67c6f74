#include "library.h"

#include "application.h"
#include "datamodule_library.h"
#include "erro.h"

#include <QCoreApplication>
#include <stdexcept>

namespace frame
{

namespace
{
bool s_started = false;
void (*s_erroSetup)(TF_Erro&) = nullptr;
} // namespace

void setErroSetup(void (*setup)(TF_Erro&))
{
    s_erroSetup = setup;
    if (F_Erro && setup)
        setup(*F_Erro);
}

void startLibrary()
{
    if (s_started)
        return;
    ui::Application& app = ui::Application::ensure();
    // The search dialogs are created here, before the error dialog, as they join the library.
    // The error dialog is a window: a process without a QApplication keeps the plain handler.
    if (ui::Application::canShowWindows()) {
        auto* erro = new TF_Erro; // hidden until an error shows it
        app.own(erro);
        F_Erro = erro;
        if (s_erroSetup)
            s_erroSetup(*erro);
    }
    auto* dataModule = new TDataModule_Library;
    app.own(dataModule);
    DataModule_Library = dataModule;
    // The short date format is ui::shortDateFormat(): Qt has no process-wide setting to change.
    s_started = true;
}

bool libraryStarted()
{
    return s_started;
}

void dbSync(void* handle)
{
    startLibrary();
    if (!DataModule_Library)
        throw std::runtime_error(
            "A biblioteca já foi finalizada (LibExit); só resta descarregá-la.");
    // From here on every unhandled error goes to the error dialog.
    ui::Application::ensure().setExceptionHandler([](const std::exception& e) {
        if (F_Erro)
            F_Erro->Translate(e);
        else
            ui::plainExceptionHandler(e);
    });
    DataModule_Library->attachHostSession(handle);
}

void libExit()
{
    // The handler must not outlive the dialog it calls.
    if (ui::Application* app = ui::Application::instance())
        app->resetExceptionHandler();
    if (TF_Erro* erro = F_Erro) {
        F_Erro = nullptr;
        delete erro;
    }
    if (TDataModule_Library* dataModule = DataModule_Library) {
        DataModule_Library = nullptr;
        delete dataModule; // releases the host's handle without closing it
    }
}

void unloadLibrary()
{
    if (!QCoreApplication::instance())
        return;
    ui::Application::destroy();
    F_Erro = nullptr;
    DataModule_Library = nullptr;
    s_started = false;
}

} // namespace frame
