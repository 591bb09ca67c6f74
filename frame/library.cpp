#include "library.h"

#include "application.h"
#include "datamodule_library.h"
#include "erro.h"
#include "pesquisaglobal.h"
#include "pesquisaglobal2.h"
#include "pesquisaglobal5.h"
#include "pesquisaglobal5report.h"

#include <QCoreApplication>
#include <stdexcept>

namespace frame
{

namespace
{
bool s_started = false;

template <typename T> T* owned(ui::Application& app, T* window)
{
    app.own(window);
    return window;
}

template <typename T> void freeGlobal(T*& global)
{
    T* object = global;
    global = nullptr;
    delete object;
}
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
    // The search dialogs and the error dialog are windows, made hidden, in this order: a process
    // without a QApplication has none of them (and keeps the plain handler).
    if (ui::Application::canShowWindows()) {
        F_PesquisaGlobal = owned(app, new TF_PesquisaGlobal);
        F_PesquisaGlobal2 = owned(app, new TF_PesquisaGlobal2);
        F_PesquisaGlobal5 = owned(app, new TF_PesquisaGlobal5);
        F_PesquisaGlobal5Report = owned(app, new TF_PesquisaGlobal5Report);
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
    // Each reference is cleared before its dialog goes. The report search stays until unload.
    freeGlobal(F_PesquisaGlobal);
    freeGlobal(F_PesquisaGlobal2);
    freeGlobal(F_PesquisaGlobal5);
    freeGlobal(F_Erro);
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
    F_PesquisaGlobal = nullptr;
    F_PesquisaGlobal2 = nullptr;
    F_PesquisaGlobal5 = nullptr;
    F_PesquisaGlobal5Report = nullptr;
    F_Erro = nullptr;
    DataModule_Library = nullptr;
    s_started = false;
}

} // namespace frame
