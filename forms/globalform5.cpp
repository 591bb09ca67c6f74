/*
 * Builds the shared window frame: the tool-bar strip on top of a margin-free column, with free
 * space below. The public panel pointers are aliases of the strip's own widgets, set once in the
 * constructor.
 */
#include "globalform5.h"

#include <QFrame>
#include <QKeyEvent>
#include <QShowEvent>
#include <QVBoxLayout>

TF_Global_Form5::TF_Global_Form5(QWidget* parent) : QDialog(parent), m_toolBar(this)
{
    setObjectName(QStringLiteral("F_Global_Form5"));
    setWindowTitle(QStringLiteral("<Inserir um Título>"));
    setSizeGripEnabled(false);
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    setPalette(palette);

    Panel_ToolBar = m_toolBar.Panel_ToolBar;
    Bevel_Panel = m_toolBar.Bevel_Panel;
    Panel_TopToolBar = m_toolBar.Panel_TopToolBar;
    ToolBar1 = m_toolBar.ToolBar1;
    Panel_Separator_1 = new QFrame(ToolBar1);
    Panel_Separator_1->setObjectName(QStringLiteral("Panel_Separator_1"));
    Panel_Separator_1->setFixedWidth(1);
    m_toolBar.addWidget(Panel_Separator_1);

    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addWidget(Panel_ToolBar);
    // The stretch takes the free height and holds the strip at the top; a widget later appended to
    // formLayout() comes after it.
    m_layout->addStretch(1);
}

TF_Global_Form5::~TF_Global_Form5() = default;

void TF_Global_Form5::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Derived forms must call setFixedBorder(false) before the first show, as clearing the flag
    // later does not lift the fixed size.
    if (m_fixedBorder)
        setFixedSize(size());
}

void TF_Global_Form5::keyPressEvent(QKeyEvent* event)
{
    QWidget::keyPressEvent(event); // not QDialog's: no close on Esc, no default button on Enter
}
