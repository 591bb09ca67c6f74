#pragma once

#include "dinheiro.h"

#include <QDialog>

class QLabel;
class QTableWidget;

namespace db
{
class Query;
}

// The documents behind a figure of the synthetic report (cashflow::abreDocumentos): a grid of
// date, document, entity and amount, and a total line that reads as the figure clicked. Modal
// over the preview; Esc closes it and the preview is where it was.
class TF_DocumentosFluxo : public QDialog
{
    Q_OBJECT

public:
    // Reads every row of the open query.
    TF_DocumentosFluxo(const QString& titulo, db::Query& documentos, QWidget* parent = nullptr);

    QLabel* L_Titulo;
    QTableWidget* Grade;
    QLabel* L_Total;

    // The sum of the rows' amounts.
    cashflow::Dinheiro total() const { return m_total; }

private:
    cashflow::Dinheiro m_total;
};
