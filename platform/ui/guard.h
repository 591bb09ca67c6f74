#pragma once

#include <QObject>
#include <exception>
#include <type_traits>
#include <utility>

namespace ui
{

// A silent abort: it ends the current event handler, and the guard drops it without a message.
class Abort : public std::exception
{
public:
    const char* what() const noexcept override { return "Operation aborted"; }
};

[[noreturn]] inline void abortSilently()
{
    throw Abort();
}

// Call only inside a catch block: drops an Abort and hands anything else to the library's
// exception handler (the plain message box when the library has no application object yet).
void handleCurrentException() noexcept;

// Runs an event handler of the library. Nothing escapes: an exception goes to the application
// object's exception handler, a silent abort is dropped. Every handler runs inside this guard,
// so no exception crosses Qt's event loop or a C export.
template <typename F> void guard(F&& handler) noexcept
{
    try {
        std::forward<F>(handler)();
    } catch (...) {
        handleCurrentException();
    }
}

// Wraps a handler for a signal connection. The handler may take the signal's arguments or none.
template <typename F> auto guarded(F handler)
{
    return [handler = std::move(handler)](auto&&... args) mutable {
        guard([&] {
            if constexpr (std::is_invocable_v<F&, decltype(args)...>)
                handler(std::forward<decltype(args)>(args)...);
            else
                handler();
        });
    };
}

// QObject::connect with the handler inside the guard. context decides the handler's lifetime.
template <typename Sender, typename Signal, typename F>
QMetaObject::Connection connectGuarded(const Sender* sender, Signal signal, const QObject* context,
                                       F handler, Qt::ConnectionType type = Qt::AutoConnection)
{
    return QObject::connect(sender, signal, context, guarded(std::move(handler)), type);
}

} // namespace ui
