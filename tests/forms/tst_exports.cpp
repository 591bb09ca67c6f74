// The print form's exports, read back: the typed workbook and the workbook read from the
// fields' texts (sheets, header row, cell types, widths) on both engines, rows continuing on
// further sheets, the PDF file, and the destination kept whole when a folder refuses the file; the
// export service's one error for every format and every failure.
#include "error.h"
#include "exporterror.h"
#include "exportservice.h"
#include "formstest.h"
#include "printform5.h"
#include "query.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

namespace
{

// 25/12/2024 is day 45651 of the spreadsheet calendar; 28/02/1900 is day 59.
constexpr double christmas = 45651;
// Half past eight is 8.5 of the day's 24 hours, so the value is about 45651.3541667: the whole
// part is the date and the fraction the time.
constexpr double christmasAt0830 = 45651 + 8.5 / 24;

// Builds a number text with the decimal sign of the default locale, so 12 and 5 give "12,5" where
// that sign is a comma and "12.5" where it is a point. A fixed literal would read as a number in
// only some locales.
QString decimal(const QString& integer, const QString& fraction)
{
    return integer + QLocale().decimalPoint() + fraction;
}

// movimentos: an integer, a number, a date, a date-time and a text; row 2 all null.
void createMovimentos(DataBase& data)
{
    data.exec("CREATE TABLE movimentos (codigo INTEGER, valor NUMERIC(12,2), data DATE, "
              "momento TIMESTAMP, historico VARCHAR(40))");
    data.exec("INSERT INTO movimentos VALUES (1, 10.5, '2024-12-25', "
              "'2024-12-25 08:30:00', 'Venda')");
    data.exec("INSERT INTO movimentos VALUES (2, NULL, NULL, NULL, NULL)");
    // The text is bound rather than written into the statement because its decimal sign is known
    // only at run time. It reads as a number: the workbook from text expects 12.5 in E4, the typed
    // workbook expects the text itself.
    data.exec("INSERT INTO movimentos VALUES (3, -2.25, '1900-02-28', "
              "'1900-02-28 00:00:00', :numero)",
              {{"numero", decimal("12", "5")}});
    // The text reads as a date, 1 February 2024. That is day 45323, 328 days before the 45651 of
    // 25 December, and the workbook from text expects it as such; the typed workbook expects plain
    // text.
    data.exec("INSERT INTO movimentos VALUES (4, 0, '2024-02-01', "
              "'2024-02-01 00:00:00', '01/02/2024')");
}

// The ORDER BY ties records to rows: below the header in row 1, the record with codigo n lands in
// row n + 1. The expected cell lists of the tests rely on this.
void openMovimentos(db::Query& query)
{
    query.setSqlText(
        "SELECT codigo, valor, data, momento, historico FROM movimentos ORDER BY codigo");
    query.open();
}

// Turns a cell into one string so that a single comparison checks kind, value and format, and a
// failure prints all three. The strings must stay identical in form to those of number() and
// text(), which build the expected side.
QString describe(const XlsxCell& cell)
{
    switch (cell.kind) {
    case XlsxCell::Empty:
        return "empty";
    case XlsxCell::Number:
        return QString("number %1 [%2]").arg(cell.number, 0, 'g', 12).arg(cell.format);
    case XlsxCell::Text:
        return QString("text \"%1\"").arg(cell.text);
    }
    // Reached only by a kind outside the three cases. The empty string equals no expected
    // description, so such a cell fails its comparison.
    return {};
}

// Expected form of a numeric cell. It must round as describe() does: twelve significant digits
// turn 45651.354166... into 45651.3541667, so tiny floating-point differences in date-times do not
// count.
QString number(double value, const QString& format = "General")
{
    return QString("number %1 [%2]").arg(value, 0, 'g', 12).arg(format);
}

// Expected form of a text cell. The quotes keep a text that reads "empty" apart from an empty
// cell.
QString text(const QString& value)
{
    return QString("text \"%1\"").arg(value);
}

// Hidden files are listed too, so a temporary file left behind under a dotted name also breaks the
// comparisons with a single expected file.
QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

// A file that cannot be opened gives an empty array. The comparisons with "antigo" then fail, so a
// lost file cannot pass for a kept one.
QByteArray contents(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Each private slot is a test, and a slot ending in _data supplies the rows on which the slot of
// the same name runs. The tests share no members: each builds its own database, folder and form,
// so they may run in any order.
class TestExports : public QObject
{
    Q_OBJECT

private slots:
    // Adds just the engine column, as the expected cells are the same on each engine. The test
    // then reads its engine through currentEngine().
    void typedWorkbook_data() { testsupport::addEngineColumn(); }
    void typedWorkbook();
    void typedWorkbookKeepsEmptySheets();
    void workbookFromText_data();
    void workbookFromText();
    void workbookFromTextEmptyDataset();
    void workbookFromTextKeepsExistingOnNo();
    void rowsContinueOnFurtherSheets_data();
    void rowsContinueOnFurtherSheets();
    void destinationKeptOnFailure_data();
    void destinationKeptOnFailure();
    void pdf_data();
    void pdf();
    void serviceFailures_data();
    void serviceFailures();
    void serviceCsv_data() { testsupport::addEngineColumn(); }
    void serviceCsv();
};

void TestExports::typedWorkbook()
{
    DataBase data(testsupport::currentEngine());
    createMovimentos(data);
    db::Query query;
    openMovimentos(query);
    QTemporaryDir dir;
    const QString file = dir.filePath("movimentos.xlsx");

    TF_Print_Form5 form;
    ModalAnswers answers;
    // The answer has to be queued before the export, which puts its question while it runs. No
    // ends the run without opening the workbook.
    answers.answer(QMessageBox::No);
    form.exportar_excel2(query, file);
    QCOMPARE(answers.boxes.size(), 1);
    QCOMPARE(answers.boxes[0].title, QStringLiteral(".:: Processo Concluído ::."));
    QCOMPARE(answers.boxes[0].text,
             QStringLiteral("Exportação concluída! \nDeseja visualizar a planilha?"));
    QCOMPARE(entries(dir.path()), QStringList{"movimentos.xlsx"}); // no temporary file left

    const XlsxBook book = XlsxBook::read(file);
    QVERIFY2(book.error.isEmpty(), qPrintable(book.error));
    QCOMPARE(book.sheetNames(), (QStringList{"Relatório", "Sheet2"}));
    const XlsxSheet& sheet = book.sheets[0];
    // A flat list of pairs: the cell's address, then its expected description. The loop below
    // walks it two by two, so an entry added without its partner shifts all later pairs.
    const QStringList expected{
        // header: the field names
        "A1", text("codigo"), "B1", text("valor"), "C1", text("data"), "D1", text("momento"), "E1",
        text("historico"), "A2", number(1), "B2", number(10.5), "C2",
        number(christmas, "dd/mm/yyyy"), "D2", number(christmasAt0830, "dd/mm/yyyy hh:mm:ss"), "E2",
        text("Venda"),
        // nulls: numbers 0, dates day 0, the text empty
        "A3", number(2), "B3", number(0), "C3", number(0, "dd/mm/yyyy"), "D3",
        number(0, "dd/mm/yyyy hh:mm:ss"), "E3", "empty",
        // before March 1900 the spreadsheet calendar counts its phantom 29 February
        "A4", number(3), "B4", number(-2.25), "C4", number(59, "dd/mm/yyyy"),
        // a text field stays text, whatever it reads like
        "E4", text(decimal("12", "5")), "E5", text("01/02/2024")};
    for (qsizetype i = 0; i < expected.size(); i += 2)
        QCOMPARE(describe(sheet.cell(expected[i])), expected[i + 1]);
    // The header and four records make five rows. The sheet behind them must have none.
    QCOMPARE(sheet.rows, 5);
    QCOMPARE(book.sheets[1].rows, 0);
}

// Both runs must go through one form, because the added sheets come from state kept in its writer:
// the first run ends with Sheet2, the second with Sheet2 and Sheet3. A new form for each run would
// not show this.
void TestExports::typedWorkbookKeepsEmptySheets()
{
    DataBase data("sqlite");
    createMovimentos(data);
    db::Query query;
    openMovimentos(query);
    QTemporaryDir dir;
    TF_Print_Form5 form;
    ModalAnswers answers;
    // One answer for each run's closing question. The count of two boxes further down proves that
    // the second run asked nothing about replacing a.xlsx.
    answers.answer(QMessageBox::No).answer(QMessageBox::No);
    form.exportar_excel2(query, dir.filePath("a.xlsx"));
    // The same form's writer: one more empty sheet behind the data each run, and the file of
    // the same name is replaced without a question.
    form.exportar_excel2(query, dir.filePath("a.xlsx"));
    QCOMPARE(answers.boxes.size(), 2);
    const XlsxBook book = XlsxBook::read(dir.filePath("a.xlsx"));
    QCOMPARE(book.sheetNames(), (QStringList{"Relatório", "Sheet2", "Sheet3"}));
    // Still five rows: the second run exported the dataset from its first record again and did not
    // append to the earlier rows.
    QCOMPARE(book.sheets[0].rows, 5);

    // Yes opens the workbook.
    QStringList opened;
    // Replaces the step that starts the spreadsheet program, so that the test only records which
    // file would have been opened.
    form.Planilha.AbrirExcel = [&](const QString& f) {
        opened << f;
        return true;
    };
    answers.answer(QMessageBox::Yes);
    form.exportar_excel2(query, dir.filePath("b.xlsx"));
    QCOMPARE(opened, QStringList{dir.filePath("b.xlsx")});
}

// The expected column holds pairs of address and description. The widths column has one entry per
// exported column, so its length also states how many columns may have a width.
void TestExports::workbookFromText_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<int>("columns");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QList<double>>("widths");
    for (const QString& engine : testEngines()) {
        const QByteArray e = engine.toUtf8();
        // The cells of the first two fields, shared by the rows that export all fields and just
        // two. Unlike in the typed workbook, a null number here is an empty cell and not 0.
        const QStringList firstTwo{"A1", text("codigo"), "B1", text("valor"),
                                   "A2", number(1),      "B2", number(10.5),
                                   "A3", number(2),      "B3", "empty", // a null is an empty cell
                                   "A4", number(3),      "B4", number(-2.25)};
        // 0 is every field. Texts that read as numbers or dates become numbers or dates.
        QTest::newRow(e + ": all fields")
            << engine << 0
            << (firstTwo + QStringList{"C1", text("data"),
                                       "D1", text("momento"),
                                       "E1", text("historico"),
                                       "C2", number(christmas, "dd/mm/yyyy"),
                                       "D2", number(christmasAt0830, "dd/mm/yyyy hh:mm:ss"),
                                       "E2", text("Venda"),
                                       "C3", "empty",
                                       "E3", "empty",
                                       "E4", number(12.5),
                                       "E5", number(45323, "dd/mm/yyyy"),
                                       "F1", "empty"})
            // codigo and valor keep the default; "historico" is wider than it (9 + 3); dates
            // are ten characters and date-times nineteen (+ 10)
            << QList<double>{8.43, 8.43, 20, 29, 12};
        // C1 and C2 must be empty: the limit of two has to cut the header as well as the records.
        QTest::newRow(e + ": first two")
            << engine << 2 << (firstTwo + QStringList{"C1", "empty", "C2", "empty"})
            << QList<double>{8.43, 8.43};
        // More columns than fields: every field, no more.
        QTest::newRow(e + ": more than there are")
            << engine << 9 << QStringList{"E1", text("historico"), "F1", "empty"}
            << QList<double>{8.43, 8.43, 20, 29, 12};
    }
}

void TestExports::workbookFromText()
{
    QFETCH(QString, engine);
    QFETCH(int, columns);
    QFETCH(QStringList, expected);
    QFETCH(QList<double>, widths);
    DataBase data(engine);
    createMovimentos(data);
    db::Query query;
    openMovimentos(query);
    QTemporaryDir dir;
    const QString file = dir.filePath("planilha.xlsx");
    TF_Print_Form5 form;
    // Saved, told, and no spreadsheet program started: the user never sees one.
    QStringList opened;
    const auto opens = [&](const QString& f) {
        opened << f;
        return true;
    };
    // Both openers get the recording function, so whichever program the export might choose, a
    // start would show up in the list.
    form.Planilha.AbrirExcel = opens;
    form.Planilha.AbrirOpenOffice = opens;
    ModalAnswers answers;
    answers.answer(QMessageBox::Ok);
    form.exportar_excel(query, file, columns);
    QCOMPARE(answers.texts(), QStringLiteral("Informação: Relatório exportado com sucesso"));
    QVERIFY(opened.isEmpty());

    const XlsxBook book = XlsxBook::read(file);
    QVERIFY2(book.error.isEmpty(), qPrintable(book.error));
    // A single sheet, with none of the empty sheets that the typed workbook puts behind its data.
    QCOMPARE(book.sheets.size(), 1);
    const XlsxSheet& sheet = book.sheets[0];
    for (qsizetype i = 0; i < expected.size(); i += 2)
        QCOMPARE(describe(sheet.cell(expected[i])), expected[i + 1]);
    // A column without a width of its own counts as the default 8.43, so the test accepts a
    // default that is stored or left out.
    for (int c = 0; c < widths.size(); ++c)
        QCOMPARE(sheet.widths.value(c, 8.43), widths[c]);
    // There may be fewer stored widths than columns, since default ones can be left out, but not
    // more: that would mean a width set beyond the exported fields.
    QCOMPARE(sheet.widths.size() <= widths.size(), true);
}

void TestExports::workbookFromTextEmptyDataset()
{
    DataBase data("sqlite");
    createMovimentos(data);
    db::Query query;
    // The codes run from 1 to 4, so the condition matches no record. The query is deliberately
    // left closed here.
    query.setSqlText("SELECT codigo, historico FROM movimentos WHERE codigo < 0");
    QTemporaryDir dir;
    TF_Print_Form5 form;
    form.Planilha.AbrirExcel = [](const QString&) { return true; };
    ModalAnswers answers;
    answers.answer(QMessageBox::Ok);
    form.exportar_excel(query, dir.filePath("vazia.xlsx"), 0); // a closed dataset is opened
    QCOMPARE(answers.texts(), QStringLiteral("Informação: Relatório exportado com sucesso"));
    const XlsxBook book = XlsxBook::read(dir.filePath("vazia.xlsx"));
    QCOMPARE(book.sheets.size(), 1);
    QCOMPARE(book.sheets[0].rows, 0); // not even the header row
}

void TestExports::workbookFromTextKeepsExistingOnNo()
{
    DataBase data("sqlite");
    createMovimentos(data);
    db::Query query;
    openMovimentos(query);
    QTemporaryDir dir;
    const QString file = dir.filePath("existente.xlsx");
    QFile old(file);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("antigo");
    // Closing writes the buffered bytes to disk. Without it the export could find an empty file
    // and the final comparison would prove nothing.
    old.close();
    TF_Print_Form5 form;
    ModalAnswers answers;
    answers.answer(QMessageBox::No);
    form.exportar_excel(query, file, 0);
    // Exactly one box: after No there must be no success message either.
    QCOMPARE(answers.boxes.size(), 1);
    QCOMPARE(answers.boxes[0].icon, QMessageBox::Warning);
    QCOMPARE(answers.boxes[0].text,
             QStringLiteral(
                 "O Arquivo informado já existe. \nDeseja sobrescrever o arquivo existente?"));
    QCOMPARE(contents(file), QByteArray("antigo"));
}

// Five records at two a sheet need three sheets, the last with one record. The typed export
// numbers its continuation sheets after the first one's name and adds its empty sheet, which is
// fourth and so becomes Sheet4.
void TestExports::rowsContinueOnFurtherSheets_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<bool>("typed");
    QTest::addColumn<QStringList>("sheets");
    for (const QString& engine : testEngines()) {
        const QByteArray e = engine.toUtf8();
        QTest::newRow(e + ": typed")
            << engine << true
            << QStringList{"Relatório", "Relatório (2)", "Relatório (3)", "Sheet4"};
        QTest::newRow(e + ": from text")
            << engine << false << QStringList{"Sheet1", "Sheet2", "Sheet3"};
    }
}

void TestExports::rowsContinueOnFurtherSheets()
{
    QFETCH(QString, engine);
    QFETCH(bool, typed);
    QFETCH(QStringList, sheets);
    DataBase data(engine);
    data.exec("CREATE TABLE linhas (numero INTEGER, texto VARCHAR(20))");
    for (int i = 1; i <= 5; ++i)
        data.exec("INSERT INTO linhas VALUES (:n, :t)",
                  {{"n", i}, {"t", QString("Linha de teste %1").arg(i)}});
    db::Query query;
    query.setSqlText("SELECT numero, texto FROM linhas ORDER BY numero");
    QTemporaryDir dir;
    const QString file = dir.filePath("linhas.xlsx");
    TF_Print_Form5 form;
    form.Planilha.AbrirExcel = [](const QString&) { return true; };
    // The limit counts the header row and must be set before the export runs. It lets five records
    // test what would otherwise take a full sheet.
    form.XLS.rowLimit = 3; // a header and two records a sheet
    ModalAnswers answers;
    // The typed export ends with a question, answered No so that nothing is opened; the one from
    // text ends with a notice, answered Ok.
    answers.answer(typed ? QMessageBox::No : QMessageBox::Ok);
    if (typed)
        form.exportar_excel2(query, file);
    else
        form.exportar_excel(query, file, 0);

    const XlsxBook book = XlsxBook::read(file);
    // The texts of the boxes are added to the failure message, because an export that failed tells
    // its reason there and not in the workbook.
    QVERIFY2(book.error.isEmpty(), qPrintable(book.error + answers.texts()));
    QCOMPARE(book.sheetNames(), sheets);
    // Every sheet starts with the header; records follow on in order.
    const QList<QStringList> expected{{"1", "2"}, {"3", "4"}, {"5"}};
    // Only the three sheets with data are visited. The fourth sheet of the typed export is covered
    // by the comparison of the names above.
    for (int s = 0; s < 3; ++s) {
        const XlsxSheet& sheet = book.sheets[s];
        QCOMPARE(describe(sheet.cell("A1")), text("numero"));
        QStringList numbers;
        // Rows 2 and 3 are all the limit leaves for records. The third sheet has nothing in row 3,
        // and checking the kind keeps that cell from being counted as a 0.
        for (int r = 2; r <= 3; ++r)
            if (sheet.cell(QString("A%1").arg(r)).kind == XlsxCell::Number)
                numbers << QString::number(sheet.cell(QString("A%1").arg(r)).number);
        QCOMPARE(numbers, expected[s]);
        if (!typed)
            QCOMPARE(sheet.widths.value(1), 26.0); // 16 characters + 10, on every sheet
    }
}

// The folder column names the obstacle, not always a folder: "long value" uses a normal folder and
// spoils the data instead. The reason is the part of the message that must tell the user what went
// wrong.
void TestExports::destinationKeptOnFailure_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("reason");
    const QString readOnly = "não é possível criar arquivos na pasta";
    const QString missing = "não existe";
    const QString tooLong = "mais de 32.767 caracteres";
    for (const QString& e : QStringList{"excel2", "excel"}) {
        QTest::newRow(qPrintable(e + ": read-only folder")) << e << "read-only" << readOnly;
        QTest::newRow(qPrintable(e + ": missing folder")) << e << "missing" << missing;
        // A value the format cannot hold fails half-way, after rows were written.
        QTest::newRow(qPrintable(e + ": value too long")) << e << "long value" << tooLong;
    }
    QTest::newRow("pdf: read-only folder") << "pdf"
                                           << "read-only"
                                           << "não é possível criar arquivos na pasta";
}

void TestExports::destinationKeptOnFailure()
{
    QFETCH(QString, output);
    QFETCH(QString, folder);
    QFETCH(QString, reason);
    DataBase data("sqlite");
    createMovimentos(data);
    // 40000 characters exceed the limit of 32767. Code 5 sorts last, so four good records come
    // before the one that fails.
    if (folder == "long value")
        data.exec("INSERT INTO movimentos (codigo, historico) VALUES (5, :t)",
                  {{"t", QString(40000, 'x')}});
    db::Query query;
    query.setSqlText("SELECT codigo, historico FROM movimentos ORDER BY codigo");
    Listing listing(3);

    QTemporaryDir dir;
    // The subfolder "falta" is never created, so there is no old file to keep in that case and the
    // checks on it are skipped.
    const QString target =
        folder == "missing" ? dir.filePath("falta/rel.xlsx") : dir.filePath("rel.xlsx");
    QFile old(target);
    if (folder != "missing") {
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("antigo");
        old.close();
    }
    // An optional lets the lock begin after the old file has been written, which a read-only
    // folder would refuse, and end before the folder is checked.
    std::optional<ReadOnlyFolder> locked;
    if (folder == "read-only") {
        locked.emplace(dir.path());
        QVERIFY2(locked->ok(), "cannot make the folder read-only");
    }

    TF_Print_Form5 form;
    ModalAnswers answers;
    QString message;
    // The two kinds of export fail differently: exportar_excel2 shows the error in a box and
    // returns, while exportar_excel and exportar_pdf throw to the caller. Either way the message
    // is collected and must meet the same checks below.
    if (output == "excel2") {
        answers.answer(QMessageBox::Ok);
        form.exportar_excel2(query, target); // reports, never throws
        QCOMPARE(answers.boxes.size(), 1);
        QCOMPARE(answers.boxes[0].icon, QMessageBox::Information);
        message = answers.boxes[0].text;
        QVERIFY2(message.startsWith("Erro ao Gerar Arquivo!\n"), qPrintable(message));
    } else {
        answers.answer(QMessageBox::Yes); // replace the existing file
        try {
            if (output == "excel")
                form.exportar_excel(query, target, 0);
            else
                form.exportar_pdf(listing.report, target);
            // Records the failure and leaves the test, so the checks below are reached only with a
            // message from a caught exception.
            QFAIL("no error");
        } catch (const std::exception& e) {
            message = QString::fromUtf8(e.what());
        }
    }
    QVERIFY2(message.contains(reason), qPrintable(message));
    QVERIFY2(message.contains(QDir::toNativeSeparators(target)), qPrintable(message));
    locked.reset();
    if (folder != "missing") {
        QCOMPARE(contents(target), QByteArray("antigo"));
        QCOMPARE(entries(dir.path()), QStringList{"rel.xlsx"});
    }
}

// NoButton stands for a question that is not asked, as there is no file to replace. The written
// column says whether the export goes through, and so whether its closing notice is expected.
void TestExports::pdf_data()
{
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QMessageBox::StandardButton>("replace");
    QTest::addColumn<bool>("written");
    QTest::newRow("new file") << false << QMessageBox::NoButton << true;
    QTest::newRow("replace: yes") << true << QMessageBox::Yes << true;
    // No leaves the file and the report's device as they were.
    QTest::newRow("replace: no") << true << QMessageBox::No << false;
}

void TestExports::pdf()
{
    QFETCH(bool, exists);
    QFETCH(QMessageBox::StandardButton, replace);
    QFETCH(bool, written);
    QTemporaryDir dir;
    const QString file = dir.filePath("rel.pdf");
    // The block ends the life of the file object, which closes it and puts its bytes on disk
    // before the export looks at the file.
    if (exists) {
        QFile old(file);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("antigo");
    }
    Listing listing(100);
    TF_Print_Form5 form;
    ModalAnswers answers;
    // Answers are queued in the order the boxes appear: the question about replacing first, the
    // closing notice second. A refused replacement has only the first, a new file only the second.
    if (exists)
        answers.answer(replace);
    if (written)
        answers.answer(QMessageBox::Ok);
    form.exportar_pdf(listing.report, file);
    // An answer still pending would mean that an expected box never appeared.
    QCOMPARE(answers.pending(), 0);
    if (written) {
        // PDF files begin with this signature, so it also proves that the old content was replaced
        // and not kept.
        QVERIFY(contents(file).startsWith("%PDF"));
        QCOMPARE(listing.report.device(), report::Device::PdfFile);
        QCOMPARE(listing.report.outputFileName(), file);
        QCOMPARE(answers.boxes.last().text, QStringLiteral("Relatório exportado com sucesso"));
    } else {
        QCOMPARE(contents(file), QByteArray("antigo"));
        QCOMPARE(listing.report.device(), report::Device::Screen);
    }
    QCOMPARE(entries(dir.path()), QStringList{"rel.pdf"});
}

// The moc output is included because the class with Q_OBJECT is declared in this source file. It
// needs only the declaration, so test functions may still be defined below it.
QTEST_MAIN(TestExports)
#include "tst_exports.moc"

void TestExports::serviceFailures_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("failure");
    // Four formats with two failures each give eight rows, all held to the same rules.
    for (const QString& format : QStringList{"pdf", "typed", "text", "csv"})
        for (const QString& failure : QStringList{"missing folder", "data"})
            QTest::newRow(qPrintable(format + ": " + failure)) << format << failure;
}

// Whatever fails, the caller gets one ExportError naming the file with the reason; a failure of
// the data carries the original exception (a database error stays one), the file's own carries
// none; the old file stays and nothing is left beside it.
void TestExports::serviceFailures()
{
    QFETCH(QString, format);
    QFETCH(QString, failure);
    DataBase data("sqlite");
    createMovimentos(data);
    db::Query query;
    // The query stays closed, so the missing table is not noticed here but when the export opens
    // the dataset, inside the call under test.
    query.setSqlText(failure == "data" ? "SELECT codigo FROM nao_existe"
                                       : "SELECT codigo FROM movimentos");
    Listing listing(3);
    // The report does not read the query, so its data failure is raised by its own pipeline when
    // that is opened.
    listing.pipeline.failOnOpen = failure == "data";

    QTemporaryDir dir;
    const QString target =
        failure == "missing folder" ? dir.filePath("falta/rel.out") : dir.filePath("rel.out");
    if (failure != "missing folder") {
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("antigo");
    }

    forms::ExportService service;
    try {
        if (format == "pdf")
            service.pdf(listing.report, target);
        else if (format == "typed")
            service.typedWorkbook(query, target);
        else if (format == "text")
            service.textWorkbook(query, target, 0);
        else
            service.csv(query, target);
        QFAIL("no error");
    } catch (const forms::ExportError& e) {
        QVERIFY2(e.message().startsWith("Não foi possível gravar o arquivo \"" +
                                        QDir::toNativeSeparators(target) + "\": "),
                 qPrintable(e.message()));
        if (failure == "missing folder") {
            QVERIFY2(e.message().contains("não existe"), qPrintable(e.message()));
            QVERIFY(!e.cause());
        } else {
            QVERIFY(e.cause());
            QString reason;
            bool databaseError = false;
            try {
                // Rethrowing is the way to learn the type behind an exception pointer. The handler
                // for database errors stands before the general one, so that such an error is
                // recognised as what it is.
                std::rethrow_exception(e.cause());
            } catch (const db::DatabaseError& cause) {
                databaseError = true;
                reason = cause.message();
            } catch (const std::exception& cause) {
                reason = QString::fromUtf8(cause.what());
            }
            // The three formats fed by the query must hand on a database error. The PDF's failure
            // comes from the listing's pipeline and must not be one.
            QCOMPARE(databaseError, format != "pdf");
            // The service's message ends with the original reason word for word, so the user still
            // sees what the database or the report said.
            QVERIFY2(e.message().endsWith(reason), qPrintable(e.message()));
            QVERIFY2(reason.contains(format == "pdf" ? QStringLiteral("linhas")
                                                     : QStringLiteral("nao_existe")),
                     qPrintable(reason));
        }
    }
    if (failure != "missing folder") {
        QCOMPARE(contents(target), QByteArray("antigo"));
        QCOMPARE(entries(dir.path()), QStringList{"rel.out"});
    }
}

// The CSV rows through the service, on both engines: the header in upper case, numbers with a
// point and no separators, dates as YYYY-MM-DD, a null as an empty field, a comma quoted.
void TestExports::serviceCsv()
{
    QFETCH(QString, engine);
    DataBase data(engine);
    createMovimentos(data);
    // The comma forces quotes around the field, and the accented letter shows that the file is
    // written as UTF-8, which is how it is read back below.
    data.exec("UPDATE movimentos SET historico = 'Venda, à vista' WHERE codigo = 1");
    db::Query query;
    query.setSqlText("SELECT codigo, valor, data, historico FROM movimentos WHERE codigo < 4 "
                     "ORDER BY codigo");
    QTemporaryDir dir;
    const QString target = dir.filePath("rel.csv");
    forms::ExportService service;
    service.csv(query, target); // a closed dataset is opened
    // The whole file is compared, so line ends count too: each row, the last included, ends with
    // CR LF. The record of nulls keeps its three commas, as all four fields stay present.
    QCOMPARE(QString::fromUtf8(contents(target)), QString("CODIGO,VALOR,DATA,HISTORICO\r\n"
                                                          "1,10.5,2024-12-25,\"Venda, à vista\"\r\n"
                                                          "2,,,\r\n"
                                                          "3,-2.25,1900-02-28,%1\r\n")
                                                      .arg(decimal("12", "5")));
    QCOMPARE(entries(dir.path()), QStringList{"rel.csv"});
}
