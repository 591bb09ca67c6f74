/*
 * Fills a four-column grid from an open query in a single pass and closes it with a count and a
 * total. All the work happens in the constructor, which keeps no reference to the query, so the
 * rows are needed only until it returns. Each amount goes two ways: formatted into its cell, and
 * unrounded into the sum behind the total.
 */
#include "documentosdialog.h"

#include "decimal.h"
#include "displayformat.h"
#include "query.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace
{

// The report's own number format, so the total reads exactly as the figure clicked.
const QString kValor = QStringLiteral("#,0.00;-#,0.00");

} // namespace

// The query must already be open: it is walked from its first row and neither opened nor closed
// here. Without rows the grid stays empty and the count reads 0.
TF_DocumentosFluxo::TF_DocumentosFluxo(const QString& titulo, db::Query& documentos,
                                       QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("F_DocumentosFluxo"));
    setWindowTitle(QStringLiteral("Documentos - %1").arg(titulo));
    resize(760, 480);

    L_Titulo = new QLabel(titulo, this);
    L_Titulo->setObjectName(QStringLiteral("L_Titulo"));
    QFont negrito = L_Titulo->font();
    negrito.setBold(true);
    L_Titulo->setFont(negrito);

    Grade = new QTableWidget(0, 4, this);
    Grade->setObjectName(QStringLiteral("Grade"));
    Grade->setHorizontalHeaderLabels({QStringLiteral("Data"), QStringLiteral("Documento"),
                                      QStringLiteral("Entidade"), QStringLiteral("Valor")});
    Grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grade->verticalHeader()->setVisible(false);
    Grade->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    Grade->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);

    const report::DisplayFormatter formato;
    // A document's amount may hold fractions of a cent (a currency converted): the amounts add
    // up exactly and the total is money once, as the daily query rounds its line.
    decimal::Sum soma;
    for (documentos.first(); !documentos.eof(); documentos.next()) {
        const int linha = Grade->rowCount();
        Grade->insertRow(linha);
        const double valor = documentos.fieldByName(QStringLiteral("VALOR")).asFloat();
        soma.add(valor);
        // Same order as the header labels; the loop below relies on the amount being at index 3 to
        // right-align it.
        const QString textos[] = {
            formato.date(documentos.fieldByName(QStringLiteral("DATA")).asDate(), QString()),
            documentos.fieldByName(QStringLiteral("DOCUMENTO")).asText(),
            documentos.fieldByName(QStringLiteral("NOME_ENTIDADE")).asText(),
            formato.number(valor, kValor)};
        for (int coluna = 0; coluna < 4; ++coluna) {
            auto* item = new QTableWidgetItem(textos[coluna]);
            if (coluna == 3)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The grid takes ownership of the item, and the row must already exist, hence
            // insertRow first.
            Grade->setItem(linha, coluna, item);
        }
    }
    // Rounded only here, so the total can differ from the printed cells: 10.004 twice shows 10,00
    // and 10,00, but sums to 20.008 and totals 20,01.
    m_total = cashflow::Dinheiro::de(soma.value());
    Grade->resizeColumnsToContents();
    Grade->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);

    // Formatted from m_total, so the label and total() agree.
    L_Total = new QLabel(QStringLiteral("%1 documento(s)    Total: %2")
                             .arg(Grade->rowCount())
                             .arg(formato.number(m_total.real(), kValor)),
                         this);
    L_Total->setObjectName(QStringLiteral("L_Total"));
    L_Total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    L_Total->setFont(negrito);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(L_Titulo);
    layout->addWidget(Grade);
    layout->addWidget(L_Total);
}
