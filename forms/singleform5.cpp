/*
 * Builds the window with its Sair button, popup menu and key preview, and routes their events to
 * virtual handlers that derived forms extend. Esc triggers Sair1, whose handler clicks B_Sair,
 * whose handler closes the window. Showing the form records its object name in
 * NomeFormularioAtivo, and destroying it empties that global.
 */
#include "singleform5.h"

#include "guard.h"
#include "keypreview.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QShowEvent>
#include <QToolButton>

QString NomeFormularioAtivo;

TF_Single_Form5::TF_Single_Form5(QWidget* parent) : TF_Global_Form5(parent)
{
    setObjectName(QStringLiteral("F_Single_Form5"));
    setFixedBorder(false);
    setSizeGripEnabled(true);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    setPalette(palette);

    B_Sair = toolBar().addButton(QStringLiteral("B_Sair"), QStringLiteral("&Sair"),
                                 QStringLiteral("Fechar a tela"));
    ui::connectGuarded(B_Sair, &QToolButton::clicked, this, [this] { B_SairClick(); });

    PopupMenu3 = new QMenu(this);
    PopupMenu3->setObjectName(QStringLiteral("PopupMenu3"));
    Sair1 = new QAction(QStringLiteral("&Sair"), this);
    Sair1->setObjectName(QStringLiteral("Sair1"));
    Sair1->setShortcut(QKeySequence(Qt::Key_Escape));
    Sair1->setShortcutContext(Qt::WindowShortcut);
    PopupMenu3->addAction(Sair1);
    addAction(Sair1); // the shortcut works while the menu is closed
    ui::connectGuarded(Sair1, &QAction::triggered, this, [this] { Sair1Click(); });

    m_keyPreview = new forms::KeyPreview(this, [this](QKeyEvent* e) { return FormKeyPress(e); });
    // Runs before the constructor body of a derived form, so the derived form's own controls do
    // not exist yet.
    FormCreate();
}

TF_Single_Form5::~TF_Single_Form5()
{
    NomeFormularioAtivo.clear();
}

void TF_Single_Form5::FormCreate()
{
    // Lets the windows already on screen repaint before a slow form goes on building.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
}

void TF_Single_Form5::FormShow()
{
    NomeFormularioAtivo = objectName();
}

bool TF_Single_Form5::FormKeyPress(QKeyEvent* event)
{
    // Only the NextControl result moves the focus and swallows the key; after any other result the
    // key goes on to the control.
    if (forms::applyEnterKeyRule(event) != forms::EnterKeyAction::NextControl)
        return false;
    focusNextChild();
    return true;
}

void TF_Single_Form5::B_SairClick()
{
    close();
}

void TF_Single_Form5::Sair1Click()
{
    // Goes through the button, not straight to close(), so Esc does nothing while B_Sair is
    // disabled.
    B_Sair->click();
}

void TF_Single_Form5::showEvent(QShowEvent* event)
{
    TF_Global_Form5::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored; they must not run FormShow() again.
    if (!event->spontaneous())
        ui::guard([this] { FormShow(); });
}

void TF_Single_Form5::contextMenuEvent(QContextMenuEvent* event)
{
    PopupMenu3->popup(event->globalPos());
}
