#pragma once

#include "toolbarstrip.h"

#include <QDialog>

class QFrame;
class QVBoxLayout;

// The white tool-bar strip that the ERP's record windows share: Panel_ToolBar with its spacer,
// bottom line and the tool bar ToolBar1, whose first item is the 1-pixel Panel_Separator_1.
// Derived forms add their buttons to ToolBar1 and their controls below the strip, either by
// position (as the ERP's forms give them, from the window's top left corner) or in formLayout().
//
// Caption "<Inserir um Título>", fixed border (the size it is first shown with), centred, white
// font. Enter and Esc do nothing here: a plain dialog would close on Esc and press its default
// button on Enter, and the derived forms decide both themselves.
class TF_Global_Form5 : public QDialog
{
    Q_OBJECT

public:
    explicit TF_Global_Form5(QWidget* parent = nullptr);
    ~TF_Global_Form5() override;

    QFrame* Panel_ToolBar;
    QFrame* Bevel_Panel;
    QFrame* Panel_TopToolBar;
    QFrame* ToolBar1;
    QFrame* Panel_Separator_1;

    // The form's column below the strip, for controls placed by layout.
    QVBoxLayout* formLayout() const { return m_layout; }

protected:
    forms::ToolBarStrip& toolBar() { return m_toolBar; }
    // A fixed border keeps the window at the size it is first shown with.
    void setFixedBorder(bool fixed) { m_fixedBorder = fixed; }

    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    forms::ToolBarStrip m_toolBar;
    QVBoxLayout* m_layout;
    bool m_fixedBorder = true;
};
