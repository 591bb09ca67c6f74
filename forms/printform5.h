#pragma once

#include "exportservice.h"
#include "spreadsheetlauncher.h"
#include "toolbarstrip.h"

#include <QDialog>
#include <QPointer>
#include <functional>

class QPrintDialog;
class QPrinter;
class QToolButton;
class TF_Preview;

namespace db
{
class Query;
}
namespace forms
{
class KeyPreview;
}
namespace report
{
class Report;
}

// The base of the ERP's report parameter forms: a small dialog whose tool bar previews, prints
// or closes, and the services a report form calls to produce its output: the preview window,
// two spreadsheet exports of a dataset, a PDF file of a report, and the export dialog.
//
// A derived form sets EventoVisualizaFilho and EventoImprimeFilho in its constructor (one
// handler may serve both; the sender tells the buttons apart). The base runs them guarded: a
// second click that arrives while one runs (through a nested event loop, such as the preview's)
// is dropped. Tool-bar texts and the caption follow the language dispatcher.
class TF_Print_Form5 : public QDialog
{
    Q_OBJECT

public:
    explicit TF_Print_Form5(QWidget* parent = nullptr);
    ~TF_Print_Form5() override;

    QFrame* Panel_ToolBar;
    QFrame* Bevel_Panel;
    QFrame* Panel_TopToolBar;
    QFrame* ToolBar1;
    QToolButton* B_Visualiza;
    QToolButton* B_Imprime;
    QToolButton* B_Exportar;
    QToolButton* B_Envia;
    QFrame* ToolButton1;
    QToolButton* B_Sair;
    QPrintDialog* PrintDialog1(); // made on first use, page numbers enabled

    // The derived form's handlers of B_Visualiza and B_Imprime.
    std::function<void(QObject* Sender)> EventoVisualizaFilho;
    std::function<void(QObject* Sender)> EventoImprimeFilho;

    // True while a guarded button handler runs.
    bool botaoClicado() const { return BotaoClicado; }

    // The exports, with no window of their own; the methods below decide what the user sees.
    forms::ExportService Exportacao;
    // The spreadsheet writer; it keeps the empty sheets of earlier runs.
    forms::XlsWriter& XLS = Exportacao.xls;
    // How AbrirPlanilha opens a workbook.
    forms::SpreadsheetLauncher Planilha = forms::SpreadsheetLauncher::system();

    void B_SairClick();
    void B_ConfiguraClick();

    // Shows the report in a new preview window (F_Preview) and returns when it is closed.
    void Preview(QObject* Sender, report::Report& Report);

    // Prints the report on the printer. When the layout asks for the print dialog, the user
    // chooses the printer and the pages there first (printing to a PDF file is offered when the
    // layout allows it); cancelling prints nothing. Otherwise the report goes to the printer as
    // it stands. With no printer installed and nothing else to print on, the message
    // "Nenhuma impressora instalada." says so and nothing is printed. Errors propagate. Returns
    // whether the report was printed.
    bool Imprime(report::Report& Report, QPrinter& printer);
    // How Imprime asks for the printer where the layout wants the dialog; the standard print
    // dialog unless replaced. False cancels.
    std::function<bool(QPrinter& printer, report::Report& Report)> EscolheImpressora;

    // The dataset as a workbook read from the fields' texts, the first NumeroTotalColunas fields
    // (0: all). Asks before replacing a file; errors propagate. Tells of success; nothing is
    // opened.
    void exportar_excel(db::Query& Q_Registro, const QString& caminho, int NumeroTotalColunas);
    // The dataset as a typed workbook, replacing any file. Errors end in a message, never
    // propagate; on success asks whether to open the workbook.
    void exportar_excel2(db::Query& Q_Registro, const QString& caminho);
    // The report as a PDF file. Asks before replacing a file (No leaves file and device as they
    // were); the report's device stays the PDF file afterwards; errors propagate.
    void exportar_pdf(report::Report& ppRelatorio, const QString& caminho);
    // The export dialog (F_RelatorioExportar) for this dataset and report, modal.
    void exportar_relatorio(db::Query& Q_Registro, report::Report& ppRelatorio,
                            int NumeroTotalColunas);

    // Opens the workbook with the desktop's spreadsheet application, else the office suite;
    // a warning when neither starts.
    void AbrirPlanilha(const QString& fileName);

protected:
    bool BotaoClicado = false;

    // The tool bar, where a derived form adds controls of its own after the buttons.
    forms::ToolBarStrip& toolBar() { return m_toolBar; }

    virtual void FormShow() {}
    // The window Preview made, before it shows: where a form hears its viewer.
    virtual void previewCreated(TF_Preview& preview) { Q_UNUSED(preview); }
    // Returns true when the key is swallowed.
    virtual bool FormKeyPress(QKeyEvent* event);

    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FormCreate();
    void ExecutaVisualiza(QObject* Sender);
    void ExecutaImprime(QObject* Sender);
    void runClickHandler(const std::function<void(QObject*)>& handler, QObject* Sender);
    void retranslate();

    forms::ToolBarStrip m_toolBar;
    forms::KeyPreview* m_keyPreview;
    QString m_caption; // the caption as last translated; a derived form's own stays
    QPrinter* m_printer = nullptr;
    QPrintDialog* m_printDialog = nullptr;
};

// The print form made last by the export dialog.
extern QPointer<TF_Print_Form5> F_Print_Form5;
