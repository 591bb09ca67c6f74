#include "library.h"

#include "application.h"
#include "datamodule_library.h"

#include <QCoreApplication>
#include <stdexcept>

namespace frame
{

namespace
{
bool s_started = false;
} // namespace

void startLibrary()
{
    if (s_started)
        return;
    ui::Application& app = ui::Application::ensure();
    // The process-wide dialogs are created here, before the data module, as they join the library.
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
    // The error dialog's handler is installed here once the error dialog joins the library;
    // until then the application object's plain handler stays.
    DataModule_Library->attachHostSession(handle);
}

void libExit()
{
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
    DataModule_Library = nullptr;
    s_started = false;
}

} // namespace frame
