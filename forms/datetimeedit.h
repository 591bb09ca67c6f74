#pragma once

#include <QDateEdit>

class QFocusEvent;

// The ERP's date edit: masked day/month/year input ("dd/MM/yyyy") with a calendar drop-down.
// OnExit (exited) is raised when the focus leaves the box within its window, not when the
// window itself is deactivated or a pop-up of the box opens.
class TDateTimeEdit : public QDateEdit
{
    Q_OBJECT

public:
    explicit TDateTimeEdit(QWidget* parent = nullptr);

signals:
    void exited();

protected:
    void focusOutEvent(QFocusEvent* event) override;
};
