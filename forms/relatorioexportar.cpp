/*
 * Turns the consultation form into an export dialog and hands the chosen export to a hidden print
 * form. The constructor builds the controls and the print form; the caller then sets the dataset
 * and the report, and B_LocalizaClick() checks the path, the format and that format's source, in
 * this order. A missing path is a message to the user, while a missing source is a ReportError.
 */
#include "relatorioexportar.h"

#include "application.h"
#include "guard.h"
#include "messagebox.h"
#include "printform5.h"
#include "reporterror.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>

// A QPointer turns null by itself when the dialog is destroyed.
QPointer<TF_RelatorioExportar> F_RelatorioExportar;

TF_RelatorioExportar::TF_RelatorioExportar(QWidget* parent) : TF_Consult_Form5(parent)
{
    setObjectName(QStringLiteral("F_RelatorioExportar"));
    setWindowTitle(QStringLiteral("Exportar"));
    // The design's places, moved down by the glyphs' rows of the tool bar.
    constexpr int dy = forms::ToolBarStrip::glyphRows;
    // With glyphRows at 18 (55 - 37) the dialog is 186 pixels high, and each control below moves
    // down by the same 18.
    resize(489, 168 + dy);

    // The inherited button changes its look but keeps its object, so its work belongs in the
    // B_LocalizaClick() override.
    B_Localiza->setText(QStringLiteral("&Salvar"));
    B_Localiza->setToolTip(QStringLiteral("Salvar"));
    B_Localiza->setStatusTip(QStringLiteral("Salvar"));
    B_Localiza->setIcon(forms::speedButtonGlyph(QStringLiteral("B_Salvar")));
    b_detalhe->hide();
    b_imprime->hide();

    Label1 = new QLabel(QStringLiteral("Formato"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label1->setGeometry(10, 74 + dy, 60, 21);
    cxComboFormaExportar = new QComboBox(this);
    cxComboFormaExportar->setObjectName(QStringLiteral("cxComboFormaExportar"));
    // The order matters: B_LocalizaClick() takes index 0 as Excel and any other index as PDF, and
    // FormShow() selects index 0.
    cxComboFormaExportar->addItems({QStringLiteral("Excel"), QStringLiteral("PDF")});
    cxComboFormaExportar->setGeometry(75, 74 + dy, 219, 21);
    Label1->setBuddy(cxComboFormaExportar);

    Label11 = new QLabel(QStringLiteral("Caminho"), this);
    Label11->setObjectName(QStringLiteral("Label11"));
    Label11->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label11->setGeometry(10, 104 + dy, 60, 21);
    caminho = new QLineEdit(this);
    caminho->setObjectName(QStringLiteral("caminho"));
    caminho->setGeometry(75, 104 + dy, 331, 21);
    Label11->setBuddy(caminho);

    b_arquivo = new QToolButton(this);
    b_arquivo->setObjectName(QStringLiteral("b_arquivo"));
    b_arquivo->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    b_arquivo->setAutoRaise(true);
    b_arquivo->setFocusPolicy(Qt::NoFocus);
    b_arquivo->setGeometry(412, 103 + dy, 20, 22);

    // The file dialog of the library itself (not the desktop's), so it behaves the same
    // everywhere: the default extension when none is typed, no question about an existing file
    // (the export asks its own).
    SaveDialog1 = new QFileDialog(this);
    SaveDialog1->setObjectName(QStringLiteral("SaveDialog1"));
    SaveDialog1->setAcceptMode(QFileDialog::AcceptSave);
    SaveDialog1->setFileMode(QFileDialog::AnyFile);
    SaveDialog1->setDefaultSuffix(QStringLiteral("xlsx"));
    SaveDialog1->setOption(QFileDialog::DontUseNativeDialog);
    SaveDialog1->setOption(QFileDialog::DontConfirmOverwrite);

    ui::connectGuarded(b_arquivo, &QToolButton::clicked, this, [this] { b_arquivoClick(); });

    // The print form the exports run on, never shown.
    m_printForm = new TF_Print_Form5;
    ui::Application::ensure().own(m_printForm);
    // The global now points to the print form of this dialog, in place of the one it held before.
    F_Print_Form5 = m_printForm;
}

TF_RelatorioExportar::~TF_RelatorioExportar()
{
    // The print form was created without being given a parent, so the dialog deletes it here
    // instead of leaving it to Qt's clean-up of child objects.
    delete m_printForm;
}

void TF_RelatorioExportar::FormShow()
{
    TF_Consult_Form5::FormShow();
    // A format chosen in an earlier showing is not carried over; the dialog starts at Excel again.
    cxComboFormaExportar->setCurrentIndex(0);
}

void TF_RelatorioExportar::b_arquivoClick()
{
    // Cancelling leaves the path already in the field as it was.
    if (SaveDialog1->exec() != QDialog::Accepted)
        return;
    const QStringList files = SaveDialog1->selectedFiles();
    if (!files.isEmpty())
        caminho->setText(QDir::toNativeSeparators(files.first()));
}

void TF_RelatorioExportar::B_LocalizaClick()
{
    // The base handler runs first, also when a check below then stops the export.
    TF_Consult_Form5::B_LocalizaClick();
    if (caminho->text().isEmpty()) {
        ui::information(QStringLiteral("Não foi informado o caminho para salvar o arquivo. Por "
                                       "favor, verifique!"),
                        QMessageBox::Ok, this);
        caminho->setFocus();
        return;
    }
    if (cxComboFormaExportar->currentIndex() != 0) {
        // Each format needs its own source: the PDF export only the report, the Excel export only
        // the dataset. A caller that offers both must set both.
        if (!ppRelatorio)
            throw report::ReportError(
                QStringLiteral("Nenhum relatório foi informado para exportar."));
        m_printForm->exportar_pdf(*ppRelatorio, caminho->text() + QStringLiteral(".pdf"));
    } else {
        if (!Q_Registro)
            throw report::ReportError(
                QStringLiteral("Nenhum conjunto de dados foi informado para exportar."));
        m_printForm->exportar_excel2(*Q_Registro, caminho->text());
    }
}
