#pragma once

#include <QDateEdit>

class QFocusEvent;

// The ERP's date edit: masked day/month/year input ("dd/MM/yyyy") with a calendar drop-down.
// OnExit (exited) is raised when the focus leaves the box within its window, not when the
// window itself is deactivated or a pop-up of the box opens, and not when the focus is taken
// back on its way in (another control that refuses to let it go).
class TDateTimeEdit : public QDateEdit
{
    Q_OBJECT

public:
    explicit TDateTimeEdit(QWidget* parent = nullptr);

signals:
    void exited();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // The box received the focus and has not left since.
    bool m_entered = false;
};
