/*
 * Searches a statement passed to Open, with an optional starting order, while keeping ROWID out of
 * the user's sight. Open wraps the statement and leaves the modal run to the base class, which
 * calls back into offerColumns and RowsShown. B_LocalizaClick filters the rows and then gives
 * quickPick the chance to confirm a lone one.
 */
#include "pesquisaglobal5.h"

#include "fetchingquerymodel.h"
#include "guard.h"

#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>

TF_PesquisaGlobal5* F_PesquisaGlobal5 = nullptr;

const QStringList TF_PesquisaGlobal5::operators{
    QStringLiteral("Iniciado"), QStringLiteral("Finalizado"), QStringLiteral("Contendo"),
    QStringLiteral("="),        QStringLiteral("<"),          QStringLiteral("<="),
    QStringLiteral(">"),        QStringLiteral(">="),         QStringLiteral("<>")};

TF_PesquisaGlobal5::TF_PesquisaGlobal5(QWidget* parent)
    : WordSearchDialog(QStringLiteral("F_PesquisaGlobal5"), QSize(540, 438), operators, parent)
{
}

void TF_PesquisaGlobal5::RowsShown()
{
    // The grid's columns are new after every opening of the query.
    for (int c = 0; c < rows().columnCount(); ++c)
        grid()->setColumnHidden(c, rows().fieldName(c).toUpper() == QLatin1String("ROWID"));
}

QVariant TF_PesquisaGlobal5::Open(const QString& SQL, int ResultField, int DefaultField,
                                  int DefaultOperator, pgStyle Style, const QString& OrderField)
{
    // Set at each Open, because the same dialog may be opened again with another style.
    B_Localiza->setVisible(Style == pgWordSearch);
    return openModal(search::wrappedStatement(SQL, OrderField), ResultField, DefaultField,
                     DefaultOperator, Style);
}

void TF_PesquisaGlobal5::offerColumns(int DefaultField)
{
    // DefaultField counts ROWID, which is then taken out of the list.
    WordSearchDialog::offerColumns(DefaultField);
    // Has to follow the preselection: for ROWID, CODIGO, NOME a DefaultField of 2 means CODIGO,
    // but with ROWID taken out first it would pick NOME.
    removeColumnChoice(QStringLiteral("ROWID"));
}

void TF_PesquisaGlobal5::FormShow()
{
    if (m_wordSearch) {
        Word_Search->setFocus();
        Word_Search->selectAll();
    } else {
        grid()->setFocus();
    }
}

void TF_PesquisaGlobal5::B_LocalizaClick()
{
    changingRows([this] { applyFilter(); });
    // Runs after changingRows has ended, so that it judges the new rows.
    quickPick();
}
