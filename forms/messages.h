#pragma once

#include <QMessageBox>
#include <QString>

class QWidget;

namespace forms
{

// A message box with a caption of its own (the standard boxes of messagebox.h take theirs from
// the icon). The button captions follow the language dispatcher as the standard boxes' do.
// Modal; returns the button that closed it.
QMessageBox::StandardButton messageBox(QWidget* parent, QMessageBox::Icon icon,
                                       const QString& caption, const QString& text,
                                       QMessageBox::StandardButtons buttons);

} // namespace forms
