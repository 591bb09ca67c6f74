#pragma once

#include <QObject>
#include <functional>

class QKeyEvent;
class QWidget;

namespace forms
{

// A form's key preview: every key press aimed at a control of the form reaches the form's handler
// before the control sees it. The handler returns true to swallow the key.
//
// Qt delivers a key to the focused control first and to its parents only when the control leaves
// it, so the preview watches the application's events and picks the presses whose receiver is
// the focused control of this form. A press travelling up the parents is seen once only.
// The handler runs inside the event-handler guard.
class KeyPreview : public QObject
{
public:
    using Handler = std::function<bool(QKeyEvent*)>;

    KeyPreview(QWidget* form, Handler handler);
    ~KeyPreview() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_form;
    Handler m_handler;
};

// What the Enter-key rule of the record and report forms asks for a key press.
enum class EnterKeyAction {
    PassOn,      // not Enter, or Enter in a memo or a data grid: the control gets the key
    NextControl, // Enter elsewhere: swallow it and move the focus on in tab order
};

// The Enter-key rule. Enter in a data grid of the form library (TDBGrid) moves the grid's
// selected column one to the right, or back to the first from the last, and passes the key on;
// Enter in a multi-line memo passes on as a new line; Enter in any other control, a grid of
// another kind included, asks for the next control. Ctrl+Enter is not Enter.
EnterKeyAction applyEnterKeyRule(QKeyEvent* event);

} // namespace forms
