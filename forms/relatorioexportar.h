#pragma once

#include "consultform5.h"

#include <QPointer>

class QComboBox;
class QFileDialog;
class QLabel;
class QLineEdit;
class TF_Print_Form5;

namespace report
{
class Report;
}

// Asks where and in which format a report's data is saved, and saves it: "Excel" writes the
// dataset as a typed workbook under the path as typed; "PDF" writes the report under the path
// followed by ".pdf". The search button of the consultation base serves as the save button.
// The exports run on a hidden print form that the dialog keeps from creation to destruction,
// so consecutive workbooks come from the same spreadsheet writer. The dialog stays open after
// an export.
class TF_RelatorioExportar : public TF_Consult_Form5
{
    Q_OBJECT

public:
    explicit TF_RelatorioExportar(QWidget* parent = nullptr);
    ~TF_RelatorioExportar() override; // FormDestroy

    QLabel* Label1;
    QComboBox* cxComboFormaExportar;
    QLabel* Label11;
    QLineEdit* caminho;
    QToolButton* b_arquivo;
    QFileDialog* SaveDialog1;

    // Set by the caller before showing.
    db::Query* Q_Registro = nullptr;
    report::Report* ppRelatorio = nullptr;
    int NumeroTotalColunas = 0; // carried, not used by these exports

    // The hidden print form the exports run on.
    TF_Print_Form5* printForm() const { return m_printForm; }

    void b_arquivoClick();
    void B_LocalizaClick() override;

protected:
    void FormShow() override;

private:
    TF_Print_Form5* m_printForm;
};

// The export dialog made last.
extern QPointer<TF_RelatorioExportar> F_RelatorioExportar;
