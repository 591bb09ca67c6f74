#pragma once

#include "globalform5.h"

#include <QString>

class QAction;
class QMenu;
class QToolButton;

namespace forms
{
class KeyPreview;
}

// The name of the single-record form shown last; emptied when such a form is destroyed. Empty
// at load.
extern QString NomeFormularioAtivo;

// A closable record window: the Sair button and the Esc key close it through the same path, and
// Enter moves from control to control (the Enter-key rule). Resizable, with a minimise button.
// Derived forms' handlers of the same events call these first.
class TF_Single_Form5 : public TF_Global_Form5
{
    Q_OBJECT

public:
    explicit TF_Single_Form5(QWidget* parent = nullptr);
    ~TF_Single_Form5() override; // FormDestroy

    QToolButton* B_Sair;
    QMenu* PopupMenu3;
    QAction* Sair1;

    virtual void B_SairClick();
    virtual void Sair1Click();

protected:
    virtual void FormShow();
    // Returns true when the key is swallowed.
    virtual bool FormKeyPress(QKeyEvent* event);

    void showEvent(QShowEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void FormCreate();
    forms::KeyPreview* m_keyPreview;
};
