// The export dialog with real widgets: where each format's file lands, the file dialog's
// default extension, the empty path, consecutive workbooks from one dialog, and the dialog as
// the print form's exportar_relatorio opens it.
#include "application.h"
#include "formstest.h"
#include "printform5.h"
#include "query.h"
#include "relatorioexportar.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace
{

void createLinhas(DataBase& data)
{
    data.exec("CREATE TABLE linhas (numero INTEGER, texto VARCHAR(20))");
    data.exec("INSERT INTO linhas VALUES (1, 'Linha 1'), (2, 'Linha 2')");
}

// The dialog with its dataset and report, shown.
struct ExportDialog {
    // The dialog receives plain pointers to the query and the report, so both have to be complete
    // before they are handed over. The query only gets its SQL here and is not opened; emptyPath
    // relies on that to tell that no export has begun.
    explicit ExportDialog(const QString& engine) : data(engine), listing(3)
    {
        createLinhas(data);
        query.setSqlText("SELECT numero, texto FROM linhas ORDER BY numero");
        dialog.Q_Registro = &query;
        dialog.ppRelatorio = &listing.report;
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        active = QTest::qWaitForWindowActive(&dialog);
    }
    // Runs one export as the user would. The click returns only after the export and its message
    // boxes are done, so the answers for those boxes must be queued before this is called.
    void save(int format, const QString& path)
    {
        // Chosen now and not before the dialog is shown, because showing it sets the box back to
        // "Excel".
        dialog.cxComboFormaExportar->setCurrentIndex(format);
        dialog.caminho->setText(path);
        QTest::mouseClick(dialog.B_Localiza, Qt::LeftButton);
    }
    // The order of the members matters: they are destroyed from the last to the first, so the
    // dialog goes before the query and report it points to, and the query goes before its
    // database.
    DataBase data;
    Listing listing;
    db::Query query;
    TF_RelatorioExportar dialog;
    bool active = false;
};

// Gives the bare names sorted by name, QDir's default, so expected lists must be written in that
// order. Hidden files are included so that a temporary file left behind by an export makes the
// comparison fail too.
QStringList files(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

// These two are positions in cxComboFormaExportar, so they have to follow the order of its items.
constexpr int excel = 0;
constexpr int pdf = 1;

} // namespace

class TestRelatorioExportar : public QObject
{
    Q_OBJECT

private slots:
    void layout();
    void savesWhereTyped_data();
    void savesWhereTyped();
    void emptyPath();
    void fileDialogAddsTheDefaultExtension_data();
    void fileDialogAddsTheDefaultExtension();
    void consecutiveWorkbooksShareTheWriter();
    void openedByThePrintForm();
};

void TestRelatorioExportar::layout()
{
    TF_RelatorioExportar dialog;
    // Picks the other format first; otherwise finding "Excel" after show() would prove nothing
    // about the selection being reset.
    dialog.cxComboFormaExportar->setCurrentIndex(pdf);
    dialog.show(); // showing selects "Excel"
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Exportar"));
    QCOMPARE(dialog.cxComboFormaExportar->currentText(), QStringLiteral("Excel"));
    QCOMPARE(dialog.B_Localiza->text(), QStringLiteral("&Salvar"));
    QCOMPARE(dialog.B_Localiza->toolTip(), QStringLiteral("Salvar"));
    QVERIFY(!dialog.b_detalhe->isVisible());
    QVERIFY(!dialog.b_imprime->isVisible());
    // The design's places under the taller tool bar.
    const int dy = forms::ToolBarStrip::glyphRows;
    // Only the vertical position depends on the tool bar: the path field's design top of 104 moves
    // down by dy, while its left edge and size stay as they were.
    QCOMPARE(dialog.caminho->geometry(), QRect(75, 104 + dy, 331, 21));
    QCOMPARE(dialog.b_arquivo->geometry(), QRect(412, 103 + dy, 20, 22));
    QCOMPARE(NomeFormularioAtivo, QStringLiteral("F_RelatorioExportar"));
    QVERIFY(!dialog.printForm()->isVisible()); // the exports' print form is never shown
    // The dialog brings its own print form, and the global pointer must refer to that one while
    // the dialog lives.
    QCOMPARE(F_Print_Form5.data(), dialog.printForm());
    saveScreenshot(&dialog, "export-dialog");
}

void TestRelatorioExportar::savesWhereTyped_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    // The workbook rows are repeated for each engine the test setup offers, with the engine in the
    // row's name to keep the names apart. The PDF rows below run on one engine only.
    for (const QString& engine : testEngines()) {
        const QByteArray e = engine.toUtf8();
        // The workbook goes exactly where typed, extension or not.
        QTest::newRow(e + ": excel, no extension") << engine << excel << "rel"
                                                   << "rel";
        QTest::newRow(e + ": excel, .xlsx") << engine << excel << "rel.xlsx"
                                            << "rel.xlsx";
    }
    // The PDF always gets ".pdf" added, also behind one that was typed.
    QTest::newRow("pdf, no extension") << "sqlite" << pdf << "rel"
                                       << "rel.pdf";
    QTest::newRow("pdf, .pdf") << "sqlite" << pdf << "rel.pdf"
                               << "rel.pdf.pdf";
}

void TestRelatorioExportar::savesWhereTyped()
{
    QFETCH(QString, engine);
    QFETCH(int, format);
    QFETCH(QString, typed);
    QFETCH(QString, written);
    // A new folder for each row, so the list of files below can contain only what this export
    // wrote.
    QTemporaryDir dir;
    ExportDialog e(engine);
    QVERIFY(e.active);
    ModalAnswers answers;
    // The two formats end in different boxes: the workbook's is answered with No, the PDF's with
    // Ok.
    answers.answer(format == excel ? QMessageBox::No : QMessageBox::Ok);
    e.save(format, dir.filePath(typed));
    // Nothing left in the queue means that the expected box really appeared and took its answer.
    QCOMPARE(answers.pending(), 0);
    QCOMPARE(files(dir.path()), QStringList{written});
    QVERIFY(e.dialog.isVisible()); // the dialog stays open for another export
    if (format == excel)
        QCOMPARE(XlsxBook::read(dir.filePath(written)).sheets.value(0).rows, 3);
}

void TestRelatorioExportar::emptyPath()
{
    QTemporaryDir dir;
    ExportDialog e("sqlite");
    ModalAnswers answers;
    answers.answer(QMessageBox::Ok);
    e.save(excel, QString());
    // Checked before boxes[0] is read; when there is no box, the failed comparison ends the test
    // here.
    QCOMPARE(answers.boxes.size(), 1);
    QCOMPARE(answers.boxes[0].text, QStringLiteral("Não foi informado o caminho para salvar o "
                                                   "arquivo. Por favor, verifique!"));
    QCOMPARE(e.dialog.focusWidget(), e.dialog.caminho); // the window's focus, active or not
    QVERIFY(!e.query.isActive());                       // nothing was exported
}

void TestRelatorioExportar::fileDialogAddsTheDefaultExtension_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("written");
    QTest::newRow("excel") << excel << "nome.xlsx";
    // The dialog's extension is the workbook's whatever the format: the PDF gets its own behind.
    QTest::newRow("pdf") << pdf << "nome.xlsx.pdf";
}

void TestRelatorioExportar::fileDialogAddsTheDefaultExtension()
{
    QFETCH(int, format);
    QFETCH(QString, written);
    QTemporaryDir dir;
    ExportDialog e("sqlite");
    e.dialog.cxComboFormaExportar->setCurrentIndex(format);
    ModalAnswers answers;
    // Queued before the click on b_arquivo, which returns only when the file dialog has closed. A
    // QVERIFY that fails in here leaves just this function: the test is marked as failed but
    // carries on after the click.
    answers.handle([&](QWidget* window) {
        auto* fileDialog = qobject_cast<QFileDialog*>(window);
        QVERIFY(fileDialog);
        fileDialog->setDirectory(dir.path());
        // The object name belongs to the line edit inside Qt's own file dialog; a native dialog of
        // the platform has no such child to find.
        auto* name = fileDialog->findChild<QLineEdit*>("fileNameEdit");
        QVERIFY(name);
        name->setText("nome");
        QTest::keyClick(name, Qt::Key_Return);
    });
    QTest::mouseClick(e.dialog.b_arquivo, Qt::LeftButton);
    // The path may be shown with the platform's separators, whereas QTemporaryDir gives forward
    // slashes, so it is converted before comparing.
    QCOMPARE(QDir::fromNativeSeparators(e.dialog.caminho->text()), dir.filePath("nome.xlsx"));

    answers.answer(format == excel ? QMessageBox::No : QMessageBox::Ok);
    QTest::mouseClick(e.dialog.B_Localiza, Qt::LeftButton);
    QCOMPARE(files(dir.path()), QStringList{written});
}

void TestRelatorioExportar::consecutiveWorkbooksShareTheWriter()
{
    QTemporaryDir dir;
    ExportDialog e("sqlite");
    ModalAnswers answers;
    // Used up in the order of the three exports below: workbook, PDF, workbook. Changing their
    // order means changing this one too.
    answers.answer(QMessageBox::No).answer(QMessageBox::Ok).answer(QMessageBox::No);
    e.save(excel, dir.filePath("um.xlsx"));
    e.save(pdf, dir.filePath("um")); // another format in between
    e.save(excel, dir.filePath("dois.xlsx"));
    QCOMPARE(files(dir.path()), (QStringList{"dois.xlsx", "um.pdf", "um.xlsx"}));
    // The second workbook must have just these three sheets, with nothing carried over from the
    // first one written by the same dialog.
    QCOMPARE(XlsxBook::read(dir.filePath("dois.xlsx")).sheetNames(),
             (QStringList{"Relatório", "Sheet2", "Sheet3"}));
}

void TestRelatorioExportar::openedByThePrintForm()
{
    DataBase data("sqlite");
    createLinhas(data);
    db::Query query;
    query.setSqlText("SELECT numero, texto FROM linhas");
    Listing listing(3);
    TF_Print_Form5 form;
    // A QPointer becomes null when its object is deleted, which lets the last check see that the
    // inner print form went away with the dialog.
    QPointer<TF_Print_Form5> inner;
    bool handedOver = false;
    // Set before exportar_relatorio is called, since that call returns only after the dialog has
    // closed; the timer fires in the dialog's event loop while it is open.
    QTimer::singleShot(0, [&] {
        QVERIFY(QTest::qWaitForWindowActive(F_RelatorioExportar));
        TF_RelatorioExportar& dialog = *F_RelatorioExportar;
        // The findings are gathered into one flag here because the dialog no longer exists when
        // the test goes on. The 7 is the column count passed to exportar_relatorio below.
        handedOver = dialog.Q_Registro == &query && dialog.ppRelatorio == &listing.report &&
                     dialog.NumeroTotalColunas == 7 && dialog.isModal() &&
                     ui::Application::instance()->ownedObjects().contains(&dialog);
        inner = dialog.printForm();
        // Escape closes the dialog, which ends the modal call and lets the test continue.
        QTest::keyClick(dialog.caminho, Qt::Key_Escape);
    });
    form.exportar_relatorio(query, listing.report, 7);
    QVERIFY(handedOver);
    QVERIFY(F_RelatorioExportar.isNull()); // released with its print form
    QVERIFY(inner.isNull());
}

QTEST_MAIN(TestRelatorioExportar)
#include "tst_relatorioexportar.moc"
