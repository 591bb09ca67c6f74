// The print-form base with real widgets: its tool bar in the three languages, the guard around
// the derived form's preview and print handlers, the Enter-key rule, and opening a workbook
// with the desktop's application or the office suite.
#include "application.h"
#include "formstest.h"
#include "languagedispatcher.h"
#include "messages.h"
#include "numedit.h"
#include "printform5.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <stdexcept>

namespace
{

// A report form as the ERP's derive from the base: one handler for both buttons.
class ReportForm : public TF_Print_Form5
{
public:
    // Both handlers lead to Impressao, so only the sender's name tells which button was pressed.
    // The two fields are children of the form, which deletes them, and they are created one right
    // after the other: Qt's tab order follows creation, and enterMovesToTheNextControl relies on
    // number coming after edit.
    ReportForm()
    {
        EventoVisualizaFilho = [this](QObject* sender) { Impressao(sender); };
        EventoImprimeFilho = [this](QObject* sender) { Impressao(sender); };
        edit = new QLineEdit(this);
        edit->setGeometry(20, 60, 100, 22);
        number = new TNumEdit(this);
        number->setGeometry(20, 90, 100, 22);
    }
    // Notes the sender and the guard flag first and only then runs the test's own step. A step
    // that throws therefore still leaves its call counted, which failingHandlerClearsTheGuard
    // needs to reach a size of 2.
    void Impressao(QObject* sender)
    {
        senders << sender->objectName();
        // Read from inside the handler, the one moment at which the flag must be set; the tests
        // read botaoClicado() again after the click to see it cleared.
        flagSeen = botaoClicado();
        // The step is empty unless a test sets one, and calling an empty std::function would throw
        // std::bad_function_call into the very error handling under test.
        if (during)
            during();
    }
    // One entry for each run of the handler, in order. A click that is dropped leaves no entry, so
    // the list shows both which clicks got through and how many.
    QStringList senders;
    bool flagSeen = false;
    std::function<void()> during;
    QLineEdit* edit;
    TNumEdit* number;
};

// Returns false when the window does not become active in time, so callers wrap it in QVERIFY.
// Tests that look at the keyboard focus need it: QApplication::focusWidget() and hasFocus() only
// report a widget inside the active window.
bool showActive(QWidget* window)
{
    window->show();
    QApplication::setActiveWindow(window);
    return QTest::qWaitForWindowActive(window);
}

// Collects what reaches the library's exception handler while it lives.
struct CaughtErrors {
    // The installed handler keeps a pointer to this object, so the object has to stay where it was
    // made until the destructor takes the handler back.
    CaughtErrors()
    {
        ui::Application::ensure().setExceptionHandler(
            [this](const std::exception& e) { messages << QString::fromUtf8(e.what()); });
    }
    // Without the reset, the application would go on holding a handler that writes into a messages
    // list already destroyed.
    ~CaughtErrors() { ui::Application::ensure().resetExceptionHandler(); }
    QStringList messages;
};

} // namespace

class TestPrintForm : public QObject
{
    Q_OBJECT

private slots:
    void toolBarFollowsLanguage_data();
    void toolBarFollowsLanguage();
    void ownCaptionStays();
    void toolBarButtonsShowGlyphs();
    void secondClickIsDropped_data();
    void secondClickIsDropped();
    void failingHandlerClearsTheGuard();
    void focusLeavesBeforeTheHandler();
    void enterMovesToTheNextControl();
    void ownCaptionBoxesFollowTheLanguage();
    void abrirPlanilha_data();
    void abrirPlanilha();
    void screenshot();
};

// Each row holds nine texts: the caption at 0, then a text and hint pair for Visualiza (1, 2),
// Imprime (3, 4), Envia (5, 6) and Sair (7, 8). The test builds its own list in the same order, so
// a button added to one must be added to the other.
void TestPrintForm::toolBarFollowsLanguage_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QStringList>("texts"); // caption, then text and hint of each button
    QTest::newRow("1 Portuguese") << 1
                                  << QStringList{"Relatorio",
                                                 "&Visualiza",
                                                 "Exibir o relatório em vídeo",
                                                 "&Imprime",
                                                 "Imprimir o relatório",
                                                 "&Envia",
                                                 "Enviar E-mail",
                                                 "&Sair",
                                                 "Fechar a janela"};
    QTest::newRow("2 Spanish") << 2 << QStringList{"Reporte",
                                                   "&Ver",
                                                   "Vea el informe en video",
                                                   "&Imprime",
                                                   "Imprimir el informe",
                                                   "&Envia",
                                                   "Enviar correo",
                                                   "&Salir",
                                                   "Cierre la ventana"};
    QTest::newRow("3 English") << 3 << QStringList{"Report",
                                                   "&View",
                                                   "View the report on video",
                                                   "&Print",
                                                   "Print the report",
                                                   "&Send",
                                                   "Send E-mail",
                                                   "E&xit",
                                                   "Close the window"};
    // Outside 1 to 3 the dispatcher shows Portuguese.
    QTest::newRow("9 unknown") << 9
                               << QStringList{"Relatorio",
                                              "&Visualiza",
                                              "Exibir o relatório em vídeo",
                                              "&Imprime",
                                              "Imprimir o relatório",
                                              "&Envia",
                                              "Enviar E-mail",
                                              "&Sair",
                                              "Fechar a janela"};
}

void TestPrintForm::toolBarFollowsLanguage()
{
    QFETCH(int, language);
    QFETCH(QStringList, texts);
    ui::LanguageDispatcher dispatcher;
    TF_Print_Form5 form; // made before the switch: it follows it
    dispatcher.setActiveLanguage(language);
    // Lets whatever the switch left in the event queue be handled before the texts are read.
    QCoreApplication::processEvents();
    QStringList shown{form.windowTitle()};
    for (QToolButton* b : {form.B_Visualiza, form.B_Imprime, form.B_Envia, form.B_Sair})
        shown << b->text() << b->toolTip();
    // One comparison of the whole list: a single caption or hint left in the former language fails
    // the row.
    QCOMPARE(shown, texts);

    TF_Print_Form5 later; // made after the switch: born in the language
    // Index 7 is the text of B_Sair: one caption, then three buttons with two texts each, 1 + 3 *
    // 2 = 7.
    QCOMPARE(later.B_Sair->text(), texts.at(7));
    // This form is not shown, so isVisible() would be false for every child. isVisibleTo() asks
    // instead whether the button would appear once the form did, and so detects one that is really
    // hidden.
    QVERIFY(!later.B_Exportar->isVisibleTo(&later));
    QVERIFY(!later.B_Envia->isVisibleTo(&later));
}

// The caption is replaced after construction and before the switch. The button's Spanish text at
// the end proves that the switch did reach this form, so the unchanged caption is not just a
// switch that never arrived.
void TestPrintForm::ownCaptionStays()
{
    ui::LanguageDispatcher dispatcher;
    ReportForm form;
    form.setWindowTitle("Relatório Fluxo de Caixa");
    dispatcher.setActiveLanguage(2);
    QCoreApplication::processEvents();
    QCOMPARE(form.windowTitle(), QStringLiteral("Relatório Fluxo de Caixa"));
    QCOMPARE(form.B_Visualiza->text(), QStringLiteral("&Ver"));
}

// Each button of the tool bar draws its glyph above its caption, each its own picture.
void TestPrintForm::toolBarButtonsShowGlyphs()
{
    TF_Print_Form5 form;
    QList<QImage> pictures;
    for (QToolButton* b :
         {form.B_Visualiza, form.B_Imprime, form.B_Exportar, form.B_Envia, form.B_Sair}) {
        QCOMPARE(b->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        // The icon is compared as pixels, since two QIcon objects cannot be compared for equal
        // content while QImage compares its picture.
        const QImage picture = b->icon().pixmap(forms::glyphSize).toImage();
        QVERIFY2(!picture.isNull(), qPrintable(b->objectName()));
        // Each picture is looked up among those of the buttons before it, so two buttons with the
        // same glyph fail at the second, and the message names that button.
        QVERIFY2(!pictures.contains(picture), qPrintable(b->objectName()));
        pictures << picture;
    }
    // The caption fits under the glyph.
    const QSize needed = form.B_Visualiza->sizeHint();
    // Only the height is checked, against the fixed button size of the strip; the width of a
    // caption is not covered here.
    QVERIFY2(needed.height() <= forms::ToolBarStrip::buttonSize.height(),
             qPrintable(QString::number(needed.height())));
}

void TestPrintForm::secondClickIsDropped_data()
{
    // The columns carry object names because no form exists yet when the rows are made. The same
    // names find the buttons and are what Impressao records, so a row's text serves for both the
    // click and the comparison.
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::newRow("preview twice") << "B_Visualiza"
                                   << "B_Visualiza";
    QTest::newRow("print twice") << "B_Imprime"
                                 << "B_Imprime";
    // One flag guards both buttons: printing while the preview runs is dropped too.
    QTest::newRow("print during preview") << "B_Visualiza"
                                          << "B_Imprime";
}

void TestPrintForm::secondClickIsDropped()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    // Declared before the form so that it is destroyed after it and still collects errors raised
    // while the form goes away.
    CaughtErrors errors;
    ReportForm form;
    QVERIFY(showActive(&form));
    auto* firstButton = form.findChild<QToolButton*>(first);
    auto* secondButton = form.findChild<QToolButton*>(second);
    // The second click arrives through the event loop while the first handler still runs, as
    // it does while the preview window is open.
    form.during = [&] {
        form.during = nullptr;
        QTimer::singleShot(0, [&] { QTest::mouseClick(secondButton, Qt::LeftButton); });
        // The zero timer can only fire while events are processed, which is here, inside the first
        // handler. The handler returns after the wait, so the second click has been delivered by
        // then.
        QTest::qWait(50);
    };
    QTest::mouseClick(firstButton, Qt::LeftButton);
    // With the first handler still running, the second click must add nothing: a second entry here
    // would mean that the guard let it through.
    QCOMPARE(form.senders, QStringList{first});
    QVERIFY(form.flagSeen);
    QVERIFY(!form.botaoClicado());
    QCOMPARE(errors.messages, QStringList()); // dropped silently

    // The same button that was refused a moment ago is accepted now, which separates a guard that
    // was released from a button that stays dead.
    QTest::mouseClick(secondButton, Qt::LeftButton); // afterwards it runs again
    QCOMPARE(form.senders, (QStringList{first, second}));
}

void TestPrintForm::failingHandlerClearsTheGuard()
{
    CaughtErrors errors;
    ReportForm form;
    form.show();
    // Thrown from within Impressao, so it passes through the base's click handling while the guard
    // is set and must end in the application's exception handler.
    form.during = [] { throw std::runtime_error("falha no relatório"); };
    QTest::mouseClick(form.B_Visualiza, Qt::LeftButton);
    QCOMPARE(errors.messages, QStringList{"falha no relatório"});
    QVERIFY(!form.botaoClicado());
    form.during = nullptr;
    QTest::mouseClick(form.B_Visualiza, Qt::LeftButton);
    // Two entries: the click that failed, noted before the throw, and the one after it, which a
    // guard left set would have swallowed.
    QCOMPARE(form.senders.size(), 2);
}

void TestPrintForm::focusLeavesBeforeTheHandler()
{
    ReportForm form;
    QVERIFY(showActive(&form));
    form.number->setFocus();
    QTRY_VERIFY(form.number->hasFocus());
    bool exited = false;
    QObject::connect(form.number, &TNumEdit::OnExit, [&] { exited = true; });
    // Copies the state of exited at the moment the handler runs. Testing exited itself after the
    // click would also pass if the field were left only after the handler.
    bool exitedBefore = false;
    form.during = [&] { exitedBefore = exited; };
    QTest::mouseClick(form.B_Imprime, Qt::LeftButton);
    QVERIFY(exitedBefore);
    // The focus is taken from the field and given to no other widget, the pressed button included.
    QCOMPARE(QApplication::focusWidget(), nullptr);
}

void TestPrintForm::enterMovesToTheNextControl()
{
    ReportForm form;
    QVERIFY(showActive(&form));
    form.edit->setFocus();
    QTRY_VERIFY(form.edit->hasFocus());
    QTest::keyClick(form.edit, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), form.number);
    QVERIFY(form.isVisible()); // not taken as the dialog's default button
}

// The boxes with a caption of their own keep it; their buttons speak the dispatcher's language.
void TestPrintForm::ownCaptionBoxesFollowTheLanguage()
{
    ui::LanguageDispatcher dispatcher;
    dispatcher.setActiveLanguage(2);
    ModalAnswers answers;
    // Queued before the box is opened, because the modal call below returns only once the box has
    // been answered.
    answers.answer(QMessageBox::No);
    const auto answer =
        forms::messageBox(nullptr, QMessageBox::Question, ".:: Processo Concluído ::.",
                          "Deseja visualizar a planilha?", QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(answer, QMessageBox::No);
    QCOMPARE(answers.boxes.value(0).title, QStringLiteral(".:: Processo Concluído ::."));
    // The title passed in Portuguese comes out unchanged although the language is Spanish; only
    // the button texts are translated.
    QCOMPARE(answers.boxes.value(0).buttons, (QStringList{"&No", "&Sí"}));
}

void TestPrintForm::abrirPlanilha_data()
{
    QTest::addColumn<int>("desktop"); // 1 opens, 0 fails, -1 throws
    QTest::addColumn<int>("office");
    QTest::addColumn<QStringList>("tried");
    QTest::addColumn<bool>("warned");
    // The office suite would succeed as well, so the single name in the tried column shows that it
    // is not asked once the desktop has opened the file.
    QTest::newRow("desktop opens") << 1 << 1 << QStringList{"desktop"} << false;
    QTest::newRow("office second") << 0 << 1 << QStringList{"desktop", "office"} << false;
    // An attempt that throws is one that failed.
    QTest::newRow("desktop throws") << -1 << 1 << QStringList{"desktop", "office"} << false;
    QTest::newRow("neither") << 0 << 0 << QStringList{"desktop", "office"} << true;
}

void TestPrintForm::abrirPlanilha()
{
    QFETCH(int, desktop);
    QFETCH(int, office);
    QFETCH(QStringList, tried);
    QFETCH(bool, warned);
    TF_Print_Form5 form;
    QStringList attempts;
    // Makes one opener. The name and outcome are copied, since the returned function outlives this
    // call; the list is held by reference so that both openers write to the same one, in the order
    // they are tried.
    const auto attempt = [&attempts](const QString& name, int outcome) {
        return [&attempts, name, outcome](const QString& file) {
            // Noted before anything can return or throw. With an outcome of -1 the name is listed,
            // the throw follows, and the office opener is then expected as the second entry.
            attempts << name;
            // A path altered on the way counts as a failed attempt, so it shows up as an extra
            // attempt or an unexpected warning.
            if (file != "/tmp/plan.xlsx")
                return false;
            if (outcome < 0)
                throw std::runtime_error("sem aplicativo");
            return outcome == 1;
        };
    };
    form.Planilha.AbrirExcel = attempt("desktop", desktop);
    form.Planilha.AbrirOpenOffice = attempt("office", office);
    ModalAnswers answers;
    if (warned)
        answers.answer(QMessageBox::Ok);
    form.AbrirPlanilha("/tmp/plan.xlsx");
    QCOMPARE(attempts, tried);
    // A failed comparison leaves the test at once, so the reads of boxes[0] below are reached only
    // when there is a box.
    QCOMPARE(answers.boxes.size(), warned ? 1 : 0);
    if (warned) {
        QCOMPARE(answers.boxes[0].icon, QMessageBox::Warning);
        QCOMPARE(answers.boxes[0].title, QStringLiteral(".:: Advertência ::."));
        QCOMPARE(answers.boxes[0].text,
                 QStringLiteral("Não foi possível iniciar o Microsoft Excel ou o OpenOffice.\n"
                                "Verifique se algum destes softwares estão instalado!"));
    }
}

void TestPrintForm::screenshot()
{
    ReportForm form;
    form.setWindowTitle("Relatório Fluxo de Caixa");
    QVERIFY(showActive(&form));
    saveScreenshot(&form, "print-form");
}

QTEST_MAIN(TestPrintForm)
#include "tst_printform.moc"
