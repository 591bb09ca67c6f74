/*
 * Lets a form see key presses before its controls do, and decides what Enter means there.
 * KeyPreview filters the whole application's events and narrows them to the first receiver in its
 * own window; applyEnterKeyRule is separate, for a handler to call, and leaves moving the focus to
 * its caller.
 */
#include "keypreview.h"

#include "dbgrid.h"
#include "guard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace forms
{

KeyPreview::KeyPreview(QWidget* form, Handler handler)
    : QObject(form), m_form(form), m_handler(std::move(handler))
{
    qApp->installEventFilter(this);
}

KeyPreview::~KeyPreview()
{
    // qApp is null once the application object is gone, and a form may outlive it.
    if (qApp)
        qApp->removeEventFilter(this);
}

bool KeyPreview::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    auto* receiver = static_cast<QWidget*>(watched);
    if (receiver->window() != m_form)
        return false;
    // The first receiver of a press is the focused control, or the window when none has the
    // focus; later receivers are its parents, to which the control left the key.
    QWidget* focused = QApplication::focusWidget();
    const QWidget* first = focused && focused->window() == m_form ? focused : m_form;
    if (receiver != first)
        return false;
    // Stays false unless the handler returns true, so a handler that throws does not swallow the
    // key.
    bool swallow = false;
    ui::guard([&] { swallow = m_handler(static_cast<QKeyEvent*>(event)); });
    return swallow;
}

namespace
{

bool isEnter(const QKeyEvent& e)
{
    // The keypad's Enter carries KeypadModifier, so that bit is masked out; Shift is too, which
    // makes Shift+Enter count as Enter.
    const auto mods = e.modifiers() & ~Qt::KeypadModifier & ~Qt::ShiftModifier;
    return (e.key() == Qt::Key_Return || e.key() == Qt::Key_Enter) && mods == Qt::NoModifier;
}

} // namespace

EnterKeyAction applyEnterKeyRule(QKeyEvent* event)
{
    if (!isEnter(*event))
        return EnterKeyAction::PassOn;
    QWidget* focused = QApplication::focusWidget();
    if (auto* grid = qobject_cast<TDBGrid*>(focused)) {
        const int columns = grid->columnCount();
        // With three columns the selection goes 0, 1, 2 and back to 0; a grid without columns is
        // left alone.
        if (columns > 0)
            grid->setSelectedIndex(grid->selectedIndex() + 1 < columns ? grid->selectedIndex() + 1
                                                                       : 0);
        return EnterKeyAction::PassOn;
    }
    if (qobject_cast<QPlainTextEdit*>(focused) || qobject_cast<QTextEdit*>(focused))
        return EnterKeyAction::PassOn;
    return EnterKeyAction::NextControl;
}

} // namespace forms
