/*
 * Runs a small report dialog whose preview and print buttons pass through one re-entry guard to
 * handlers supplied by a derived form. Those handlers are expected to call back into Preview,
 * Imprime or the exports, handing over the report, dataset and printer they own. BotaoClicado is
 * the state shared by both buttons, so a running preview also blocks printing. Preview and the
 * export dialog each live for one modal call and are reachable through a global pointer meanwhile.
 * exportar_excel and exportar_pdf let errors out to the caller, while exportar_excel2 turns them
 * into message boxes.
 */
#include "printform5.h"

#include "activecontrol.h"
#include "application.h"
#include "exporterror.h"
#include "guard.h"
#include "keypreview.h"
#include "languagedispatcher.h"
#include "messagebox.h"
#include "messages.h"
#include "preview.h"
#include "printerdevice.h"
#include "relatorioexportar.h"
#include "report.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

// A QPointer reads null once the form is destroyed, so test it before use.
QPointer<TF_Print_Form5> F_Print_Form5;

namespace
{

// The Spanish and English texts of the print form are a catalogue of their own; it is known to
// the dispatcher before any language is chosen.
const bool catalogueRegistered = [] {
    ui::LanguageDispatcher::registerCatalogue(QStringLiteral("kalmo_forms"));
    return true;
}();

QString overwriteQuestion()
{
    return QStringLiteral(
        "O Arquivo informado já existe. \nDeseja sobrescrever o arquivo existente?");
}

QString exportedMessage()
{
    return QStringLiteral("Relatório exportado com sucesso");
}

// The exports that let their errors propagate hand a failure of the data on as it came (the
// error dialog translates a database error), and a failure of the file as the export's error.
template <typename Export> void propagating(Export&& write)
{
    // Only ExportError is intercepted; anything else passes through untouched.
    try {
        write();
    } catch (const forms::ExportError& e) {
        // A stored cause is rethrown as the original exception object, so callers can still catch
        // it by its own type.
        if (e.cause())
            std::rethrow_exception(e.cause());
        // A bare throw keeps the same exception object and its dynamic type.
        throw;
    }
}

// The wait cursor on a form for as long as it lives.
class FormWaitCursor
{
public:
    explicit FormWaitCursor(QWidget* form) : m_form(form) { m_form->setCursor(Qt::WaitCursor); }
    // Runs on exceptions too. It drops the form's own cursor rather than restoring an earlier one,
    // and the form must outlive this object.
    ~FormWaitCursor() { m_form->unsetCursor(); }
    // Not copyable, because a copy's destructor would end the wait cursor early.
    FormWaitCursor(const FormWaitCursor&) = delete;
    FormWaitCursor& operator=(const FormWaitCursor&) = delete;

private:
    QWidget* m_form;
};

// A window made for one modal use: owned by the application object while it lives, released
// when the use ends, also when it fails.
template <typename Window> std::unique_ptr<Window> windowForOneUse()
{
    auto window = std::make_unique<Window>();
    ui::Application::ensure().own(window.get());
    return window;
}

} // namespace

// The handlers are still empty here, as a derived constructor runs later. That is fine because the
// click connections read them only when a button is pressed.
TF_Print_Form5::TF_Print_Form5(QWidget* parent) : QDialog(parent), m_toolBar(this)
{
    (void)catalogueRegistered;
    setObjectName(QStringLiteral("F_Print_Form5"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(481, 199 + forms::ToolBarStrip::glyphRows);

    // These public pointers are aliases of the strip's widgets, kept so that derived forms can
    // reach them directly.
    Panel_ToolBar = m_toolBar.Panel_ToolBar;
    Bevel_Panel = m_toolBar.Bevel_Panel;
    Panel_TopToolBar = m_toolBar.Panel_TopToolBar;
    ToolBar1 = m_toolBar.ToolBar1;
    // Empty texts are filled in by retranslate() below. B_Exportar gets its texts here because
    // retranslate() doesn't touch it.
    B_Visualiza = m_toolBar.addButton(QStringLiteral("B_Visualiza"), QString(), QString());
    B_Imprime = m_toolBar.addButton(QStringLiteral("B_Imprime"), QString(), QString());
    B_Exportar = m_toolBar.addButton(QStringLiteral("B_Exportar"), QStringLiteral("E&xportar"),
                                     QStringLiteral("Exportar"));
    B_Envia = m_toolBar.addButton(QStringLiteral("B_Envia"), QString(), QString());
    ToolButton1 = m_toolBar.addDivider(QStringLiteral("ToolButton1"));
    B_Sair = m_toolBar.addButton(QStringLiteral("B_Sair"), QString(), QString());
    // Hidden by default and given no click handler here; a derived form that shows one of these
    // must connect it as well.
    B_Exportar->hide();
    B_Envia->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel_ToolBar);
    layout->addStretch(1);

    ui::connectGuarded(B_Sair, &QToolButton::clicked, this, [this] { B_SairClick(); });
    // The lambda calls FormKeyPress when a key arrives, not now, so a derived class's override is
    // the one that runs.
    m_keyPreview = new forms::KeyPreview(this, [this](QKeyEvent* e) { return FormKeyPress(e); });
    // Must come after the buttons are made, since it writes to them.
    retranslate();
    FormCreate();
}

TF_Print_Form5::~TF_Print_Form5()
{
    // The dialog goes first because it was built on the printer and refers to it. Deleting it here
    // also removes it from this form's children, so QWidget's destructor won't delete it again.
    // Both pointers are null if PrintDialog1() was never called.
    delete m_printDialog;
    delete m_printer;
}

// Asking for UpdateRequest alone delivers just posted repaints, so no other posted event runs
// while the form is half built.
void TF_Print_Form5::FormCreate()
{
    // Lets the windows already on screen repaint before a slow form goes on building.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    ui::connectGuarded(B_Visualiza, &QToolButton::clicked, this,
                       [this] { ExecutaVisualiza(B_Visualiza); });
    ui::connectGuarded(B_Imprime, &QToolButton::clicked, this,
                       [this] { ExecutaImprime(B_Imprime); });
    BotaoClicado = false;
}

void TF_Print_Form5::retranslate()
{
    const QString caption = tr("Relatorio");
    // The title is replaced only if it is empty or still the last translation. With m_caption
    // "Relatorio", a title of "Relatorio" follows the language, but a derived form's "Vendas"
    // differs and stays.
    if (windowTitle().isEmpty() || windowTitle() == m_caption)
        setWindowTitle(caption);
    // Stored even when the title was left alone, so the next language change compares against the
    // current translation.
    m_caption = caption;
    const auto set = [](QToolButton* button, const QString& text, const QString& hint) {
        button->setText(text);
        button->setToolTip(hint);
        button->setStatusTip(hint);
    };
    set(B_Visualiza, tr("&Visualiza"), tr("Exibir o relatório em vídeo"));
    set(B_Imprime, tr("&Imprime"), tr("Imprimir o relatório"));
    set(B_Envia, tr("&Envia"), tr("Enviar E-mail"));
    set(B_Sair, tr("&Sair"), tr("Fechar a janela"));
}

void TF_Print_Form5::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(event);
}

void TF_Print_Form5::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, such as restoring a minimised window.
    // Skipping them keeps FormShow to shows made by the program.
    if (!event->spontaneous())
        ui::guard([this] { FormShow(); });
}

void TF_Print_Form5::keyPressEvent(QKeyEvent* event)
{
    QWidget::keyPressEvent(event); // not QDialog's: no close on Esc, no default button on Enter
}

bool TF_Print_Form5::FormKeyPress(QKeyEvent* event)
{
    // Only NextControl is swallowed, with the focus moving on in tab order; for any other result
    // the key goes on to the focused control.
    if (forms::applyEnterKeyRule(event) != forms::EnterKeyAction::NextControl)
        return false;
    focusNextChild();
    return true;
}

void TF_Print_Form5::ExecutaVisualiza(QObject* Sender)
{
    runClickHandler(EventoVisualizaFilho, Sender);
}

void TF_Print_Form5::ExecutaImprime(QObject* Sender)
{
    runClickHandler(EventoImprimeFilho, Sender);
}

void TF_Print_Form5::runClickHandler(const std::function<void(QObject*)>& handler, QObject* Sender)
{
    // Comes before the guard test, so even a click that is then dropped clears the active control.
    forms::clearActiveControl(this);
    // Nothing below stops a second click, so this relies on abortSilently() not returning.
    if (BotaoClicado)
        ui::abortSilently();
    // The destructor resets the flag even if the handler throws; otherwise both buttons would stay
    // dead. A nested click stops above, before making its own Clicked, so it can't clear the flag
    // of the outer one.
    struct Clicked {
        bool& flag;
        explicit Clicked(bool& f) : flag(f) { flag = true; }
        ~Clicked() { flag = false; }
    } clicked(BotaoClicado);
    // Calling an empty std::function would throw, so a button without a handler does nothing
    // further.
    if (handler)
        handler(Sender);
}

void TF_Print_Form5::B_SairClick()
{
    close();
}

QPrintDialog* TF_Print_Form5::PrintDialog1()
{
    // Printer and dialog are made once and reused, so settings chosen in one call are still there
    // in the next. Imprime doesn't use this printer by itself; it prints on the one its caller
    // passes.
    if (!m_printDialog) {
        m_printer = new QPrinter;
        m_printDialog = new QPrintDialog(m_printer, this);
        m_printDialog->setObjectName(QStringLiteral("PrintDialog1"));
        m_printDialog->setOption(QAbstractPrintDialog::PrintPageRange, true);
    }
    return m_printDialog;
}

void TF_Print_Form5::B_ConfiguraClick()
{
    PrintDialog1()->exec();
}

void TF_Print_Form5::Preview(QObject* /*Sender*/, report::Report& Report)
{
    const std::unique_ptr<TF_Preview> preview = windowForOneUse<TF_Preview>();
    // Set before previewCreated and Execute so code running during the preview can find the
    // window; it becomes null when the window is destroyed on return.
    F_Preview = preview.get();
    previewCreated(*preview);
    preview->Execute(Report);
}

bool TF_Print_Form5::Imprime(report::Report& Report, QPrinter& printer)
{
    // The device stays set to the printer even when the method returns false.
    Report.setDevice(report::Device::Printer);
    const report::OutputSettings& output = Report.layout().output;
    const bool printers = !QPrinterInfo::availablePrinterNames().isEmpty();
    // The dialog needs something to choose from. With no printers, no printing to file and no
    // EscolheImpressora, it is skipped and the check below reports the missing printer; with
    // printing to file allowed, it still opens. If showPrintDialog is false, EscolheImpressora
    // isn't called even when set.
    if (output.showPrintDialog && (printers || output.allowPrintToFile || EscolheImpressora)) {
        const bool chosen = EscolheImpressora ? EscolheImpressora(printer, Report) : [&] {
            QPrintDialog dialog(&printer, this);
            dialog.setOption(QAbstractPrintDialog::PrintToFile, output.allowPrintToFile);
            dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
            return dialog.exec() == QDialog::Accepted;
        }();
        if (!chosen)
            return false;
    }
    // Tested after the dialog, because the choice made there can change the printer.
    if (report::noPrinter(printer)) {
        ui::warning(QStringLiteral("Nenhuma impressora instalada."), QMessageBox::Ok, this);
        return false;
    }
    report::printReport(Report, printer);
    return true;
}

void TF_Print_Form5::exportar_excel(db::Query& Q_Registro, const QString& caminho,
                                    int NumeroTotalColunas)
{
    // Any answer but Yes, including closing the box, returns before anything is written.
    if (QFileInfo::exists(caminho) &&
        ui::warning(overwriteQuestion(), QMessageBox::Yes | QMessageBox::No, this) !=
            QMessageBox::Yes)
        return;
    {
        // The inner block ends the wait cursor before the success message appears.
        FormWaitCursor wait(this);
        propagating([&] { Exportacao.textWorkbook(Q_Registro, caminho, NumeroTotalColunas); });
    }
    // The workbook is saved and the spreadsheet program quits: the user is told, and opens the
    // file when he wants it.
    ui::information(exportedMessage(), QMessageBox::Ok, this);
}

void TF_Print_Form5::exportar_excel2(db::Query& Q_Registro, const QString& caminho)
{
    // Every failure ends in one message box: a failure of the file itself (the folder, the disk,
    // a value) gives the reason the user can act on; any other keeps the form's own advice, the
    // reason below it.
    const QString advice = QStringLiteral("Erro ao Gerar Arquivo! Por favor verifique se esta "
                                          "instalado o programa: Office ou OpenOffice.\n\n");
    // The question and AbrirPlanilha are inside the try as well, so a standard exception from them
    // also ends in a message box.
    try {
        Exportacao.typedWorkbook(Q_Registro, caminho);
        const auto answer = forms::messageBox(
            this, QMessageBox::Question, QStringLiteral(".:: Processo Concluído ::."),
            QStringLiteral("Exportação concluída! \nDeseja visualizar a planilha?"),
            QMessageBox::Yes | QMessageBox::No);
        if (answer == QMessageBox::Yes)
            AbrirPlanilha(caminho);
    } catch (const forms::ExportError& e) {
        // An ExportError without a cause is the file's own failure and gets the short text; one
        // with a cause gets the advice first.
        ui::information(e.cause() ? advice + e.message()
                                  : QStringLiteral("Erro ao Gerar Arquivo!\n") + e.message(),
                        QMessageBox::Ok, this);
    } catch (const std::exception& e) {
        ui::information(advice + ui::exceptionText(e), QMessageBox::Ok, this);
    }
}

void TF_Print_Form5::exportar_pdf(report::Report& ppRelatorio, const QString& caminho)
{
    if (QFileInfo::exists(caminho) &&
        ui::warning(overwriteQuestion(), QMessageBox::Yes | QMessageBox::No, this) !=
            QMessageBox::Yes)
        return;
    propagating([&] { Exportacao.pdf(ppRelatorio, caminho); });
    // Reached only if the export didn't throw.
    ui::information(exportedMessage(), QMessageBox::Ok, this);
}

void TF_Print_Form5::exportar_relatorio(db::Query& Q_Registro, report::Report& ppRelatorio,
                                        int NumeroTotalColunas)
{
    const std::unique_ptr<TF_RelatorioExportar> dialog = windowForOneUse<TF_RelatorioExportar>();
    F_RelatorioExportar = dialog.get();
    // The dialog is given plain pointers to the caller's objects. They stay valid because exec()
    // blocks and the dialog is destroyed before this method returns.
    dialog->Q_Registro = &Q_Registro;
    dialog->ppRelatorio = &ppRelatorio;
    dialog->NumeroTotalColunas = NumeroTotalColunas;
    dialog->exec();
}

void TF_Print_Form5::AbrirPlanilha(const QString& fileName)
{
    // An unset opener, one that returns false and one that throws all count as failure. If
    // AbrirExcel throws, AbrirOpenOffice is tried next; if AbrirExcel succeeds, the second is
    // never called.
    const auto attempt = [&fileName](const std::function<bool(const QString&)>& open) {
        try {
            return open && open(fileName);
        } catch (...) {
            return false;
        }
    };
    if (attempt(Planilha.AbrirExcel) || attempt(Planilha.AbrirOpenOffice))
        return;
    forms::messageBox(this, QMessageBox::Warning, QStringLiteral(".:: Advertência ::."),
                      QStringLiteral("Não foi possível iniciar o Microsoft Excel ou o "
                                     "OpenOffice.\nVerifique se algum destes softwares estão "
                                     "instalado!"),
                      QMessageBox::Ok);
}
