#include "application.h"

#include "messagebox.h"

#include <QApplication>
#include <QWidget>
#include <cstdio>

namespace ui
{

namespace
{

Application* s_instance = nullptr;

// QApplication keeps references to argc and argv for its whole life.
int s_argc = 1;
char s_arg0[] = "kalmo_fluxo";
char* s_argv[] = {s_arg0, nullptr};

} // namespace

Application::Application()
{
    setObjectName(QStringLiteral("Application"));
}

Application::~Application()
{
    // Windows first: they may still use the data modules, which are children and go last.
    const QList<QPointer<QWidget>> windows = m_windows;
    m_windows.clear();
    for (const QPointer<QWidget>& w : windows)
        delete w.data();
}

Application& Application::ensure()
{
    if (s_instance)
        return *s_instance;
    bool made = false;
    if (!QCoreApplication::instance()) {
        new QApplication(s_argc, s_argv);
        made = true;
    }
    s_instance = new Application;
    s_instance->m_ownsQApplication = made;
    return *s_instance;
}

Application* Application::instance()
{
    return s_instance;
}

void Application::destroy()
{
    Application* app = s_instance;
    if (!app)
        return;
    s_instance = nullptr;
    const bool ownQApplication = app->m_ownsQApplication;
    delete app;
    if (ownQApplication)
        delete QCoreApplication::instance();
}

bool Application::canShowWindows()
{
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

void Application::own(QObject* object)
{
    if (!object)
        return;
    if (object->isWidgetType()) {
        auto* w = static_cast<QWidget*>(object);
        if (!m_windows.contains(w))
            m_windows.append(w);
        // Drop the entry when the window goes earlier, so the list does not grow with every
        // form that was shown and freed.
        connect(w, &QObject::destroyed, this, [this, w] {
            m_windows.removeIf([w](const QPointer<QWidget>& p) { return p.isNull() || p == w; });
        });
    } else {
        object->setParent(this);
    }
}

QList<QObject*> Application::ownedObjects() const
{
    QList<QObject*> result;
    for (const QPointer<QWidget>& w : m_windows)
        if (w)
            result.append(w.data());
    for (QObject* child : children())
        result.append(child);
    return result;
}

void Application::setExceptionHandler(ExceptionHandler handler)
{
    m_handler = std::move(handler);
}

void Application::resetExceptionHandler()
{
    m_handler = nullptr;
}

void Application::handleException(const std::exception& e) noexcept
{
    try {
        if (m_handler)
            m_handler(e);
        else
            plainExceptionHandler(e);
        return;
    } catch (const std::exception& second) {
        // The handler itself failed (its translation query, say): show that error plainly, the
        // way the host would have seen it, instead of letting it leave the event loop.
        try {
            plainExceptionHandler(second);
        } catch (...) {
        }
    } catch (...) {
    }
}

void plainExceptionHandler(const std::exception& e)
{
    const QString text = exceptionText(e);
    if (Application::canShowWindows() && !QCoreApplication::closingDown()) {
        warning(text);
        return;
    }
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

QString exceptionText(const std::exception& e)
{
    return QString::fromUtf8(e.what());
}

} // namespace ui
