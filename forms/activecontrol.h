#pragma once

#include <QWidget>

namespace forms
{

// Takes the focus away from every control of the form: the active control becomes none. The
// control that had the focus gets its focus-out first, so its exit handler runs (a numeric edit
// whose value is out of range keeps the focus, as it would on any other way out).
inline void clearActiveControl(QWidget* form)
{
    if (QWidget* focused = form->focusWidget())
        focused->clearFocus();
}

} // namespace forms
