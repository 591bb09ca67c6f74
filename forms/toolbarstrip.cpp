/*
 * Builds the white strip of a form together with its buttons and dividers. The ToolBarStrip
 * constructor stacks spacer, tool bar and bottom line in a column; addButton() and addDivider()
 * then make a widget inside ToolBar1 and pass it to addWidget(), which places it after the earlier
 * ones. A button's object name also selects its glyph, so renaming a button can change or remove
 * its picture.
 */
#include "toolbarstrip.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHash>
#include <QIcon>
#include <QToolButton>
#include <QVBoxLayout>

namespace forms
{

namespace
{

void paintWhite(QWidget* widget)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, Qt::white);
    widget->setPalette(palette);
    // Without this a child widget does not fill its background and the white set above would not
    // show.
    widget->setAutoFillBackground(true);
}

} // namespace

QIcon speedButtonGlyph(const QString& name)
{
    // Buttons of the same command carry the same glyph in every form, whatever the case of
    // their names.
    static const QHash<QString, QString> glyphs{
        {QStringLiteral("b_visualiza"), QStringLiteral("visualiza")},
        {QStringLiteral("b_imprime"), QStringLiteral("imprime")},
        {QStringLiteral("b_exportar"), QStringLiteral("exportar")},
        {QStringLiteral("b_envia"), QStringLiteral("envia")},
        {QStringLiteral("b_sair"), QStringLiteral("sair")},
        {QStringLiteral("b_cancela"), QStringLiteral("cancela")},
        {QStringLiteral("b_localiza"), QStringLiteral("localiza")},
        {QStringLiteral("b_pesquisa"), QStringLiteral("localiza")},
        {QStringLiteral("b_detalhe"), QStringLiteral("detalhe")},
        {QStringLiteral("b_grafico"), QStringLiteral("grafico")},
        {QStringLiteral("b_ok"), QStringLiteral("ok")},
        {QStringLiteral("b_tabela"), QStringLiteral("tabela")},
        {QStringLiteral("b_salvar"), QStringLiteral("salvar")},
        {QStringLiteral("b_miniaturas"), QStringLiteral("miniaturas")},
    };
    // The name is lowered before the lookup, so the keys in the table must be lower case.
    // "B_Salvar" becomes "b_salvar" and gives ":/forms/icons/salvar.svg"; a name not in the table
    // gives a null icon.
    const QString glyph = glyphs.value(name.toLower());
    return glyph.isEmpty() ? QIcon() : QIcon(QStringLiteral(":/forms/icons/%1.svg").arg(glyph));
}

QToolButton* makeSpeedButton(QWidget* parent, const QString& name, const QString& caption,
                             const QString& hint, QSize size)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(caption);
    button->setToolTip(hint);
    button->setStatusTip(hint);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setIcon(speedButtonGlyph(name));
    button->setIconSize(glyphSize);
    button->setFocusPolicy(Qt::NoFocus);
    // The size is fixed, so a long caption does not widen the button.
    button->setFixedSize(size);
    QFont font = button->font();
    font.setBold(true);
    button->setFont(font);
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, QColor(0, 0, 128)); // navy
    button->setPalette(palette);
    return button;
}

QFrame* makeDivider(QWidget* parent, const QString& name)
{
    auto* divider = new QFrame(parent);
    divider->setObjectName(name);
    divider->setFrameShape(QFrame::VLine);
    divider->setFrameShadow(QFrame::Plain);
    QPalette palette = divider->palette();
    // A plain frame draws its line in the WindowText colour, so the grey is set on that role.
    palette.setColor(QPalette::WindowText, QColor(190, 190, 190));
    divider->setPalette(palette);
    divider->setFixedSize(8, 22);
    return divider;
}

// The form owns the whole strip through the parent chain. This object only keeps pointers, which
// are valid no longer than the form's widgets.
ToolBarStrip::ToolBarStrip(QWidget* form)
{
    Panel_ToolBar = new QFrame(form);
    Panel_ToolBar->setObjectName(QStringLiteral("Panel_ToolBar"));
    Panel_ToolBar->setFixedHeight(height);
    paintWhite(Panel_ToolBar);

    Panel_TopToolBar = new QFrame(Panel_ToolBar);
    Panel_TopToolBar->setObjectName(QStringLiteral("Panel_TopToolBar"));
    Panel_TopToolBar->setFixedHeight(5);
    paintWhite(Panel_TopToolBar);

    ToolBar1 = new QFrame(Panel_ToolBar);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    // 44 + 4 gives 48 pixels; with the spacer's 5 and the line's 2 they fill the strip's height of
    // 55 exactly. A change to one of these numbers must be matched in the others.
    ToolBar1->setFixedHeight(buttonSize.height() + 4);
    paintWhite(ToolBar1);
    m_items = new QHBoxLayout(ToolBar1);
    m_items->setContentsMargins(0, 0, 0, 0);
    m_items->setSpacing(0);
    // This stretch stays the last item and takes the free space, which pushes the buttons to the
    // left.
    m_items->addStretch(1);

    Bevel_Panel = new QFrame(Panel_ToolBar);
    Bevel_Panel->setObjectName(QStringLiteral("Bevel_Panel"));
    Bevel_Panel->setFrameShape(QFrame::HLine);
    Bevel_Panel->setFrameShadow(QFrame::Sunken);
    Bevel_Panel->setFixedHeight(2);

    auto* column = new QVBoxLayout(Panel_ToolBar);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(Panel_TopToolBar);
    column->addWidget(ToolBar1);
    column->addStretch(1);
    column->addWidget(Bevel_Panel);
}

QToolButton* ToolBarStrip::addButton(const QString& name, const QString& caption,
                                     const QString& hint)
{
    QToolButton* button = makeSpeedButton(ToolBar1, name, caption, hint, buttonSize);
    addWidget(button);
    return button;
}

QFrame* ToolBarStrip::addDivider(const QString& name)
{
    QFrame* divider = makeDivider(ToolBar1, name);
    addWidget(divider);
    return divider;
}

void ToolBarStrip::addWidget(QWidget* widget)
{
    // Inserts just before the closing stretch: the first widget goes in at index 0 (count 1), the
    // second at index 1 (count 2).
    m_items->insertWidget(m_items->count() - 1, widget, 0, Qt::AlignVCenter);
}

} // namespace forms
