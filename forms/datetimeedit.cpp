#include "datetimeedit.h"

#include "formats.h"

#include <QFocusEvent>

TDateTimeEdit::TDateTimeEdit(QWidget* parent) : QDateEdit(parent)
{
    setDisplayFormat(ui::shortDateFormat());
    setCalendarPopup(true);
    setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    setMinimumDate(QDate(1900, 1, 1));
    setDate(QDate::currentDate());
}

void TDateTimeEdit::focusOutEvent(QFocusEvent* event)
{
    QDateEdit::focusOutEvent(event);
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        emit exited();
}
