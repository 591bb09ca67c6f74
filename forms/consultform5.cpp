/*
 * Builds the button bar of a consultation window and sorts its query by rewriting the tail of the
 * SQL text. A title click enters through the grid overload of CliqueTitulo, which finds the query
 * and field name and passes them to the overload that edits the lines and reopens. The marker
 * lines stay in the SQL, so the form holds no sort state of its own.
 */
#include "consultform5.h"

#include "activecontrol.h"
#include "dbgrid.h"
#include "guard.h"
#include "query.h"
#include "sqlquote.h"
#include "waitcursor.h"

#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <QToolButton>

namespace
{

const QString whereMarker = QStringLiteral("/* Clausula WHERE */");
const QString orderByMarker = QStringLiteral("/* Clausula ORDER BY */");

} // namespace

TF_Consult_Form5::TF_Consult_Form5(QWidget* parent) : TF_Single_Form5(parent)
{
    setObjectName(QStringLiteral("F_Consult_Form5"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    B_Sair->setToolTip(QStringLiteral("Fechar a janela"));
    B_Sair->setStatusTip(B_Sair->toolTip());

    ToolButton1 = toolBar().addDivider(QStringLiteral("ToolButton1"));
    B_Localiza = toolBar().addButton(QStringLiteral("B_Localiza"), QStringLiteral("&Localizar"),
                                     QStringLiteral("Localiza um registro"));
    b_detalhe = toolBar().addButton(QStringLiteral("b_detalhe"), QStringLiteral("&Detalhes"),
                                    QStringLiteral("Exibir detalhes do item selecionado"));
    b_imprime = toolBar().addButton(QStringLiteral("b_imprime"), QStringLiteral("&Imprime"),
                                    QStringLiteral("Imprimir os dados da consulta"));
    b_grafico = toolBar().addButton(QStringLiteral("b_grafico"), QStringLiteral("&Gráfico"),
                                    QStringLiteral("Exibir o gráfico da consulta"));
    b_grafico->hide();
    // The call is virtual, so a click runs the derived form's override when there is one.
    ui::connectGuarded(B_Localiza, &QToolButton::clicked, this, [this] { B_LocalizaClick(); });
}

TF_Consult_Form5::~TF_Consult_Form5()
{
    // The dialog goes first because it was built on the printer. Both pointers are null if
    // PrintDialog1 never ran, which delete accepts.
    delete m_printDialog;
    delete m_printer;
}

QPrintDialog* TF_Consult_Form5::PrintDialog1()
{
    if (!m_printDialog) {
        m_printer = new QPrinter;
        m_printDialog = new QPrintDialog(m_printer, this);
        m_printDialog->setObjectName(QStringLiteral("PrintDialog1"));
    }
    return m_printDialog;
}

void TF_Consult_Form5::B_LocalizaClick()
{
    forms::clearActiveControl(this);
}

void TF_Consult_Form5::CliqueTitulo(db::Query& query, const QString& fieldName)
{
    forms::WaitCursor hourglass;
    QStringList sql = query.sql();
    qsizetype lastSort = -1;
    for (qsizetype i = 0; i < sql.size(); ++i)
        if (sql.at(i).contains(orderByMarker))
            lastSort = i;
    if (lastSort >= 0)
        sql.erase(sql.begin() + lastSort, sql.end());
    else
        sql << whereMarker;
    sql << orderByMarker << QStringLiteral("ORDER BY ") + db::quoteIdentifier(fieldName);
    query.setSql(sql); // closes the query
    query.open();
}

void TF_Consult_Form5::CliqueTitulo(TDBGrid* grid, int column)
{
    db::Query* query = grid->dataset();
    if (!query)
        return;
    const QString fieldName = grid->fieldName(column);
    // The destructor refreshes the grid also when CliqueTitulo throws, so the grid does not keep
    // rows from before the query was closed.
    struct Refresh {
        TDBGrid* grid;
        ~Refresh() { grid->refresh(); }
    } refresh{grid};
    CliqueTitulo(*query, fieldName);
}
