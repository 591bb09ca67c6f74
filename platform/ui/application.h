#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <exception>
#include <functional>

class QWidget;

namespace ui
{

// Receives every exception that escapes an event handler of the library (and every exception
// that reaches an exported function). Only the message text is meant to be read.
using ExceptionHandler = std::function<void(const std::exception&)>;

// The library's application object. It owns the library's windows and data modules, so whatever
// is still alive when it is destroyed (at unload) goes with it, and it holds the exception handler.
//
// The library lives in the host's process and uses the host's QApplication when there is one.
// When the process has no application object at all, ensure() makes a QApplication of the
// library's own, which destroy() deletes again. A host that has only a QCoreApplication gets no
// windows: messages then go to the log.
class Application : public QObject
{
    Q_OBJECT

public:
    static Application& ensure();   // creates the object (and a QApplication if needed)
    static Application* instance(); // nullptr before ensure() and after destroy()
    static void destroy();          // frees the object, what it owns, and an own QApplication

    bool ownsQApplication() const { return m_ownsQApplication; }
    static bool canShowWindows(); // the process's application object is a QApplication

    // Takes ownership. Widgets are kept in a list of their own (a widget cannot be the child of
    // a plain QObject); everything else becomes a child. A window that is freed earlier simply
    // drops out.
    void own(QObject* object);
    QList<QObject*> ownedObjects() const;

    void setExceptionHandler(ExceptionHandler handler);
    void resetExceptionHandler(); // back to the plain message box
    // Hands e to the handler. A handler that fails in turn has its own error shown plainly.
    void handleException(const std::exception& e) noexcept;

private:
    Application();
    ~Application() override;

    QList<QPointer<QWidget>> m_windows;
    ExceptionHandler m_handler;
    bool m_ownsQApplication = false;
};

// The handler in force until another is installed: a warning box with the exception's text, or
// the log when the process cannot show windows.
void plainExceptionHandler(const std::exception& e);

// The exception's message as text (the engine's message of a database error, unchanged).
QString exceptionText(const std::exception& e);

} // namespace ui
