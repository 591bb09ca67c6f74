#pragma once

#include <QMessageBox>
#include <QString>

class QWidget;

namespace ui
{

// The library's message boxes: a warning, error, information or question icon, the text, and
// standard buttons. Titles follow the active language of the dispatcher ("Aviso", "Erro",
// "Informação", "Confirmação"; "Advertencia", "Error", "Información", "Confirmar"; "Warning",
// "Error", "Information", "Confirm"). Button captions are Spanish in Spanish and the English
// words otherwise. Modal; returns the button that closed the box.
QMessageBox::StandardButton
showMessage(QMessageBox::Icon icon, const QString& text,
            QMessageBox::StandardButtons buttons = QMessageBox::Ok,
            QMessageBox::StandardButton defaultButton = QMessageBox::NoButton,
            QWidget* parent = nullptr);

inline QMessageBox::StandardButton warning(const QString& text,
                                           QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                           QWidget* parent = nullptr)
{
    return showMessage(QMessageBox::Warning, text, buttons, QMessageBox::NoButton, parent);
}

inline QMessageBox::StandardButton error(const QString& text,
                                         QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                         QWidget* parent = nullptr)
{
    return showMessage(QMessageBox::Critical, text, buttons, QMessageBox::NoButton, parent);
}

inline QMessageBox::StandardButton
information(const QString& text, QMessageBox::StandardButtons buttons = QMessageBox::Ok,
            QWidget* parent = nullptr)
{
    return showMessage(QMessageBox::Information, text, buttons, QMessageBox::NoButton, parent);
}

inline QMessageBox::StandardButton
question(const QString& text,
         QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No,
         QWidget* parent = nullptr)
{
    return showMessage(QMessageBox::Question, text, buttons, QMessageBox::NoButton, parent);
}

// The captions in the active language; exposed for the boxes other parts build themselves.
QString messageBoxTitle(QMessageBox::Icon icon);
QString standardButtonText(QMessageBox::StandardButton button); // empty when it has none of ours

} // namespace ui
