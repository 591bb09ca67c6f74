#pragma once

#include "singleform5.h"

class QFrame;
class QPrintDialog;
class QPrinter;
class TDBGrid;

namespace db
{
class Query;
}

// A consultation window: a data grid with search, detail, print and chart buttons (the last
// three get their handlers from the derived form; the chart button starts hidden), and sorting
// of the grid's query by a click on a column title.
class TF_Consult_Form5 : public TF_Single_Form5
{
    Q_OBJECT

public:
    explicit TF_Consult_Form5(QWidget* parent = nullptr);
    ~TF_Consult_Form5() override;

    QFrame* ToolButton1;
    QToolButton* B_Localiza;
    QToolButton* b_detalhe;
    QToolButton* b_imprime;
    QToolButton* b_grafico;
    QPrintDialog* PrintDialog1();

    // Takes the focus away from every control; the control that had it runs its exit handler
    // first. Derived forms call it first and then search.
    virtual void B_LocalizaClick();

    // Sorts the query by the field: removes an earlier sort (from the last line that holds the
    // ORDER BY marker to the end; a text without the marker gets the WHERE marker first), adds
    // the marker and "ORDER BY" with the field's name in double quotes, and opens the query
    // again. The hourglass shows meanwhile. An error of the opening propagates; the text keeps
    // the new sort lines.
    static void CliqueTitulo(db::Query& query, const QString& fieldName);
    // The same for a column of a data grid (the handler of its TitleClick); the grid shows the
    // new order, or no rows when the opening failed.
    static void CliqueTitulo(TDBGrid* grid, int column);

private:
    QPrinter* m_printer = nullptr;
    QPrintDialog* m_printDialog = nullptr;
};
