/*
 * Offers a search by column, operator and word over a statement passed to Open. The statement is
 * wrapped and handed to the base class's openModal, which is given the result column and the
 * preselected choices. Each search then goes through applyFilter inside changingRows, and the
 * dialog stays open whatever the number of rows found.
 */
#include "pesquisaglobal2.h"

#include "guard.h"
#include "toolbarstrip.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>

TF_PesquisaGlobal2* F_PesquisaGlobal2 = nullptr;

// The order matters to callers, since DefaultOperator is a position counted from 1: 1 means
// "Contendo" here but "Iniciado" in TF_PesquisaGlobal5.
const QStringList TF_PesquisaGlobal2::operators{
    QStringLiteral("Contendo"), QStringLiteral("Iniciado"), QStringLiteral("Finalizado"),
    QStringLiteral("="),        QStringLiteral("<"),        QStringLiteral("<="),
    QStringLiteral(">"),        QStringLiteral(">="),       QStringLiteral("<>")};

TF_PesquisaGlobal2::TF_PesquisaGlobal2(QWidget* parent)
    : WordSearchDialog(QStringLiteral("F_PesquisaGlobal2"), QSize(705, 440), operators, parent)
{
    B_Localiza->hide();
    B_Pesquisa =
        forms::makeSpeedButton(Panel1, QStringLiteral("B_Pesquisa"), QStringLiteral("&Pesquisar"),
                               QString(), forms::ToolBarStrip::buttonSize);
    // Relies on the base class giving Panel1 a QHBoxLayout; position 1 puts the button right after
    // the layout's first item.
    static_cast<QHBoxLayout*>(Panel1->layout())->insertWidget(1, B_Pesquisa);
    ui::connectGuarded(B_Pesquisa, &QToolButton::clicked, this, [this] { B_LocalizaClick(); });
}

QVariant TF_PesquisaGlobal2::Open(const QString& SQL, int ResultField, int DefaultField,
                                  int DefaultOperator, pgStyle Style)
{
    return openModal(search::wrappedStatement(SQL), ResultField, DefaultField, DefaultOperator,
                     Style);
}

void TF_PesquisaGlobal2::FormShow()
{
    centreOnScreen();
    // isVisibleTo asks whether the field would show with the dialog, so the test does not depend
    // on the dialog itself being visible yet.
    if (Word_Search->isVisibleTo(this) && Word_Search->isEnabled())
        Word_Search->setFocus();
}

void TF_PesquisaGlobal2::B_LocalizaClick()
{
    changingRows([this] { applyFilter(); });
}

bool TF_PesquisaGlobal2::FormKeyPress(QKeyEvent* event)
{
    if (searchPanelEnter(event))
        return true;
    // Enter on the grid confirms the row and is handled before commandKey sees it.
    if (isEnter(event) && focusWidget() == grid()) {
        B_OKClick();
        return true;
    }
    return commandKey(event, false);
}
