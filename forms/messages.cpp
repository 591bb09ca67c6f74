/*
 * Shows a modal message box with the caller's caption, putting the application's own button labels
 * in place of Qt's before it runs.
 */
#include "messages.h"

#include "messagebox.h"

#include <QAbstractButton>

namespace forms
{

QMessageBox::StandardButton messageBox(QWidget* parent, QMessageBox::Icon icon,
                                       const QString& caption, const QString& text,
                                       QMessageBox::StandardButtons buttons)
{
    QMessageBox box(icon, caption, text, buttons, parent);
    for (QAbstractButton* button : box.buttons()) {
        const QString label = ui::standardButtonText(box.standardButton(button));
        // A button with no label of its own keeps the caption Qt gave it.
        if (!label.isEmpty())
            button->setText(label);
    }
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

} // namespace forms
