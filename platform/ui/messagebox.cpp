/*
 * Builds modal message boxes whose title follows the icon and whose button captions come from the
 * library's own translation context. showMessage() creates the box with Qt's standard buttons,
 * then replaces the captions for which standardButtonText() has a text. Titles and captions are
 * looked up on each call, so a change of language shows in the next box.
 */
#include "messagebox.h"

#include <QAbstractButton>
#include <QCoreApplication>

namespace ui
{

namespace
{

// Must equal the context written out in the QT_TRANSLATE_NOOP marks below: those only tag the
// texts for extraction, while the lookup at run time uses this constant.
const char* const kContext = "ui::MessageBox";

QString tr(const char* source)
{
    return QCoreApplication::translate(kContext, source);
}

} // namespace

QString messageBoxTitle(QMessageBox::Icon icon)
{
    switch (icon) {
    case QMessageBox::Warning:
        return tr(QT_TRANSLATE_NOOP("ui::MessageBox", "Aviso"));
    case QMessageBox::Critical:
        return tr(QT_TRANSLATE_NOOP("ui::MessageBox", "Erro"));
    case QMessageBox::Information:
        return tr(QT_TRANSLATE_NOOP("ui::MessageBox", "Informação"));
    case QMessageBox::Question:
        return tr(QT_TRANSLATE_NOOP("ui::MessageBox", "Confirmação"));
    case QMessageBox::NoIcon:
        break;
    }
    return QString();
}

QString standardButtonText(QMessageBox::StandardButton button)
{
    switch (button) {
    case QMessageBox::Yes:
        return tr(QT_TRANSLATE_NOOP("ui::MessageBox", "&Yes"));
    case QMessageBox::No:
        return tr(QT_TRANSLATE_NOOP("ui::MessageBox", "&No"));
    case QMessageBox::Ok:
        return tr(QT_TRANSLATE_NOOP("ui::MessageBox", "OK"));
    case QMessageBox::Cancel:
        return tr(QT_TRANSLATE_NOOP("ui::MessageBox", "Cancel"));
    case QMessageBox::Abort:
        return tr(QT_TRANSLATE_NOOP("ui::MessageBox", "&Abort"));
    case QMessageBox::Retry:
        return tr(QT_TRANSLATE_NOOP("ui::MessageBox", "&Retry"));
    case QMessageBox::Ignore:
        return tr(QT_TRANSLATE_NOOP("ui::MessageBox", "&Ignore"));
    case QMessageBox::NoToAll:
        return tr(QT_TRANSLATE_NOOP("ui::MessageBox", "N&o to All"));
    case QMessageBox::YesToAll:
        return tr(QT_TRANSLATE_NOOP("ui::MessageBox", "Yes to &All"));
    case QMessageBox::Help:
        return tr(QT_TRANSLATE_NOOP("ui::MessageBox", "&Help"));
    default:
        break;
    }
    // An empty result makes showMessage() leave Qt's own caption in place, as for Save or Close.
    return QString();
}

QMessageBox::StandardButton showMessage(QMessageBox::Icon icon, const QString& text,
                                        QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton, QWidget* parent)
{
    QMessageBox box(icon, messageBoxTitle(icon), text, buttons, parent);
    // Qt's own captions follow Qt's translations; ours follow the library's language.
    for (QAbstractButton* b : box.buttons()) {
        const QString caption = standardButtonText(box.standardButton(b));
        if (!caption.isEmpty())
            b->setText(caption);
    }
    // Without an explicit default, Qt chooses the default button itself.
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

} // namespace ui
