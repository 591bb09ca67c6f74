#include "datetimeedit.h"

#include "formats.h"

#include <QFocusEvent>
#include <utility>

TDateTimeEdit::TDateTimeEdit(QWidget* parent) : QDateEdit(parent)
{
    setDisplayFormat(ui::shortDateFormat());
    setCalendarPopup(true);
    setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    setMinimumDate(QDate(1900, 1, 1));
    setDate(QDate::currentDate());
}

void TDateTimeEdit::focusInEvent(QFocusEvent* event)
{
    m_entered = true;
    QDateEdit::focusInEvent(event);
}

void TDateTimeEdit::focusOutEvent(QFocusEvent* event)
{
    QDateEdit::focusOutEvent(event);
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    // Qt sends a focus-out to a control whose focus-in never came when the control being left
    // takes the focus back at once (a numeric edit whose value is out of range).
    if (!std::exchange(m_entered, false))
        return;
    emit exited();
}
