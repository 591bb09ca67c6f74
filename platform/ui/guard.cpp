/*
 * Sorts the exception in flight by rethrowing it: an Abort vanishes, anything else reaches the
 * application object's handler, or the plain one when there is no such object.
 */
#include "guard.h"

#include "application.h"

#include <QCoreApplication>
#include <stdexcept>

namespace ui
{

void handleCurrentException() noexcept
{
    auto dispatch = [](const std::exception& e) {
        if (Application* app = Application::instance())
            app->handleException(e);
        else
            try {
                plainExceptionHandler(e);
            } catch (...) {
            }
    };
    try {
        // Outside a catch block this bare throw would call std::terminate.
        throw;
    } catch (const Abort&) {
    } catch (const std::exception& e) {
        dispatch(e);
    } catch (...) {
        // Not a std::exception: nothing to read from it but the fact.
        const QString text = QCoreApplication::translate("ui::Guard", "Erro desconhecido.");
        dispatch(std::runtime_error(text.toStdString()));
    }
}

} // namespace ui
