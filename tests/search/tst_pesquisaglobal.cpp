// The three generations of the search dialog over a real table on both engines, driven with key
// presses and mouse clicks inside their modal loops.

#include "formstest.h"
#include "pesquisaglobal.h"
#include "pesquisaglobal2.h"
#include "pesquisaglobal5.h"
#include "searchtest.h"

#include "fetchingquerymodel.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace
{

// Ordered by codigo, so before any search grid row r, counted from 0, holds code r + 1.
const QString pessoas = QStringLiteral("SELECT codigo, nome, cidade FROM pessoa ORDER BY codigo");

// Chooses column, operator and case on the panel, types the word and presses Enter in the edit.
void searchByKeys(search::WordSearchDialog& d, const QString& column, const QString& op,
                  QRadioButton* letterCase, const QString& word)
{
    // The names must match the combo texts exactly: findText gives -1 for an unknown one, and that
    // leaves the combo with nothing selected.
    d.ComboBox1->setCurrentIndex(d.ComboBox1->findText(column));
    d.ComboBox2->setCurrentIndex(d.ComboBox2->findText(op));
    QTest::mouseClick(letterCase, Qt::LeftButton);
    d.Word_Search->setFocus();
    // Removes the word of an earlier search, so a test can search several times in one dialog;
    // with an empty word the edit simply stays empty.
    d.Word_Search->selectAll();
    QTest::keyClick(d.Word_Search, Qt::Key_Backspace);
    typeText(d.Word_Search, word);
    // The search has run when this returns. With a quick pick it may also have closed the dialog,
    // so a caller that goes on has to expect that.
    QTest::keyClick(d.Word_Search, Qt::Key_Return);
}

void clickTitle(QTableView* grid, int column)
{
    QHeaderView* header = grid->horizontalHeader();
    // The click goes to the header's viewport, 4 pixels inside the left edge of the column, and
    // sectionViewportPosition takes horizontal scrolling into account.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(column) + 4, header->height() / 2));
}

QStringList codes(const search::SearchDialog& d)
{
    // Grid columns count from 0 while the field numbers given to Open count from 1; the statements
    // read through here all select codigo first.
    return columnTexts(d.grid(), 0);
}

int filterLines(const db::Query& q)
{
    // The statement pessoas has no WHERE of its own, so 1 means a single filter added by the
    // dialog, and 2 would mean that a new search was stacked on the old one.
    int n = 0;
    for (const QString& line : q.sql())
        n += line.startsWith(QLatin1String("WHERE ")) ? 1 : 0;
    return n;
}

} // namespace

// Except for badCallsFailClearly, the tests share one pattern: locals record what the steps see
// inside the modal loop, and the checks follow once Open has returned. A failing QCOMPARE inside
// the steps leaves only the lambda, not the test.
class tst_PesquisaGlobal : public QObject
{
    Q_OBJECT

private slots:
    void quickPick_data();
    void quickPick();
    void wordFindsItself_data();
    void wordFindsItself();
    void filterAndOrderKeepEachOther_data() { testsupport::addEngineColumn(); }
    void filterAndOrderKeepEachOther();
    void rowidHiddenAndReturned_data() { testsupport::addEngineColumn(); }
    void rowidHiddenAndReturned();
    void enterInEmptyEditSearches_data() { testsupport::addEngineColumn(); }
    void enterInEmptyEditSearches();
    void databaseErrorsKeepTheDialogUsable_data() { testsupport::addEngineColumn(); }
    void databaseErrorsKeepTheDialogUsable();
    void badCallsFailClearly_data() { testsupport::addEngineColumn(); }
    void badCallsFailClearly();
    void rowsReadAsTheGridScrolls_data() { testsupport::addEngineColumn(); }
    void rowsReadAsTheGridScrolls();
    void firstGenerationSearchAndToggle_data() { testsupport::addEngineColumn(); }
    void firstGenerationSearchAndToggle();
    void firstGenerationFilterError_data() { testsupport::addEngineColumn(); }
    void firstGenerationFilterError();
};

void tst_PesquisaGlobal::quickPick_data()
{
    // The words are matched in upper case: "maria" meets only row 3, "joão" meets rows 1 and 2,
    // and "ZZZ" meets none. A null QVariant in returned stands for an Open that confirms nothing.
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("word");
    QTest::addColumn<int>("rowsLeft"); // -1: the dialog closed by itself
    QTest::addColumn<QVariant>("returned");
    for (const QString& engine : testsupport::engines()) {
        const QByteArray e = engine.toUtf8();
        // No row: the dialog stays with an empty grid; Enter then confirms nothing.
        QTest::newRow(e + " no row") << engine << "ZZZ" << 0 << QVariant();
        // One row: confirmed at once.
        QTest::newRow(e + " one row") << engine << "maria" << -1 << QVariant(3);
        // Two rows: the dialog stays on the first; Enter in the grid confirms it.
        QTest::newRow(e + " two rows") << engine << "joão" << 2 << QVariant(1);
    }
}

void tst_PesquisaGlobal::quickPick()
{
    QFETCH(QString, engine);
    QFETCH(QString, word);
    QFETCH(int, rowsLeft);
    QFETCH(QVariant, returned);
    PessoaDatabase db(engine);
    TF_PesquisaGlobal5 d;
    // Stays -1 unless the dialog is still open after the search, which is how the one-row case is
    // told apart from an empty grid (0).
    int left = -1;
    WhenShown steps(&d, [&] {
        // All rows are listed before any word is typed. Should this check fail, the dialog stays
        // open until WhenShown rejects it, and timedOut then fails the test too.
        QCOMPARE(d.rows().rowCount(), 8);
        if (engine == QLatin1String("sqlite"))
            saveScreenshot(&d, QStringLiteral("pesquisaglobal5_linhas"));
        searchByKeys(d, QStringLiteral("nome"), QStringLiteral("Contendo"), d.RadioMaiuscula, word);
        // One match has already confirmed itself and closed the dialog, so there is no grid left
        // to press Enter in.
        if (!d.isVisible())
            return;
        left = d.rows().rowCount();
        // After a search the first row is current, or none if the grid is empty, and the focus has
        // moved to the grid so that Enter can confirm straight away.
        QCOMPARE(d.currentRow(), left > 0 ? 0 : -1);
        QCOMPARE(d.grid(), d.focusWidget());
        if (left == 2 && engine == QLatin1String("sqlite"))
            saveScreenshot(&d, QStringLiteral("pesquisaglobal5_filtro"));
        QTest::keyClick(d.grid(), Qt::Key_Return);
    });
    const QVariant result = d.Open(pessoas, 1, 2, 3, pgWordSearch, QStringLiteral("codigo"));
    QVERIFY(!steps.timedOut);
    QCOMPARE(left, rowsLeft);
    // Compared separately because toInt() turns a null result into 0, which would look like a
    // value.
    QCOMPARE(result.isNull(), returned.isNull());
    if (!returned.isNull())
        QCOMPARE(result.toInt(), returned.toInt());
    // Closing the dialog also closes its query, whichever way it ended.
    QVERIFY(!d.Query.isActive());
}

void tst_PesquisaGlobal::wordFindsItself_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("op");
    // Holds the object name of a radio button, which the test looks up with findChild.
    QTest::addColumn<QString>("letterCase");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QStringList>("found");
    for (const QString& engine : testsupport::engines()) {
        const QByteArray e = engine.toUtf8() + ' ';
        // Starts a row with the engine already filled in; the caller streams the other values in
        // the order of the addColumn calls. The found codes are written in text order, because the
        // test sorts what it reads.
        const auto row = [&](const char* name) -> QTestData& {
            return QTest::newRow(e + name) << engine;
        };
        row("apostrophe") << "nome"
                          << "Contendo"
                          << "RadioIdentico"
                          << "d'Ávila" << QStringList{"3"};
        row("percent sign") << "nome"
                            << "Contendo"
                            << "RadioIdentico"
                            << "50%" << QStringList{"4"};
        // Without the escape the underscore would also match ANAXB.
        row("underscore") << "nome"
                          << "Iniciado"
                          << "RadioIdentico"
                          << "ANA_B" << QStringList{"5"};
        // The quote must not end the literal: the whole word is searched as text and finds
        // nothing, and the test then counts the table's rows to see that the DELETE never ran.
        row("sql text") << "nome"
                        << "Contendo"
                        << "RadioMaiuscula"
                        << "x'; DELETE FROM pessoa; --" << QStringList{};
        // Upper case changes accented letters too, on both sides.
        row("upper, accents") << "nome"
                              << "Contendo"
                              << "RadioMaiuscula"
                              << "joão" << QStringList{"1", "2"};
        // The word becomes "joão", and so does the start of both 'JOÃO DA SILVA' and 'joão
        // pequeno'.
        row("lower, accents") << "nome"
                              << "Iniciado"
                              << "RadioMinuscula"
                              << "JOÃO" << QStringList{"1", "2"};
        // Upper or lower case chosen, accents are ignored too, on either side.
        row("upper, no accents") << "nome"
                                 << "Contendo"
                                 << "RadioMaiuscula"
                                 << "joao" << QStringList{"1", "2"};
        // The accents differ on each side: 'Três Lagoas' and "tres lagôas" both come down to "tres
        // lagoas".
        row("lower, accent typed") << "cidade"
                                   << "Iniciado"
                                   << "RadioMinuscula"
                                   << "tres lagôas" << QStringList{"3"};
        // With RadioIdentico nothing is folded, so the small i does not match the capital of
        // 'Idêntico'.
        row("exact is exact") << "nome"
                              << "Contendo"
                              << "RadioIdentico"
                              << "idêntico" << QStringList{};
        row("exact finds") << "nome"
                           << "Finalizado"
                           << "RadioIdentico"
                           << "Idêntico" << QStringList{"8"};
        // A number column compares by its text.
        row("number =") << "codigo"
                        << "="
                        << "RadioIdentico"
                        << " 4 " << QStringList{"4"};
        // The case and accent handling has to accept a number column as well; among the codes 1 to
        // 8 only 7 begins with "7".
        row("number, upper") << "codigo"
                             << "Iniciado"
                             << "RadioMaiuscula"
                             << "7" << QStringList{"7"};
        // An empty word matches any name, but row 7 is left out because a comparison with its null
        // name is never true.
        row("empty word") << "nome"
                          << "Contendo"
                          << "RadioMaiuscula"
                          << "" << QStringList{"1", "2", "3", "4", "5", "6", "8"};
        // 'BATAGUASSU' is the only city below "C"; 'CAMPO GRANDE' begins with the same letter but
        // is longer, so it sorts after it.
        row("text <") << "cidade"
                      << "<"
                      << "RadioMaiuscula"
                      << "C" << QStringList{"8"};
    }
}

// The second generation (no quick pick) shows every row a word finds.
void tst_PesquisaGlobal::wordFindsItself()
{
    QFETCH(QString, engine);
    QFETCH(QString, column);
    QFETCH(QString, op);
    QFETCH(QString, letterCase);
    QFETCH(QString, word);
    QFETCH(QStringList, found);
    PessoaDatabase db(engine);
    TF_PesquisaGlobal2 d;
    QStringList shown;
    WhenShown steps(&d, [&] {
        searchByKeys(d, column, op, d.findChild<QRadioButton*>(letterCase), word);
        // Read before Escape, while the dialog still has its rows.
        shown = codes(d);
        if (engine == QLatin1String("sqlite") && word == QStringLiteral("joão"))
            saveScreenshot(&d, QStringLiteral("pesquisaglobal2_filtro"));
        QTest::keyClick(d.grid(), Qt::Key_Escape);
    });
    // Escape makes Open return null even though a row may be current in the grid.
    QVERIFY(d.Open(pessoas, 1, 2, 1, pgWordSearch).isNull());
    QVERIFY(!steps.timedOut);
    // The cases are about which rows are found, not their order; the codes have one digit, so text
    // order equals number order.
    shown.sort();
    QCOMPARE(shown, found);
    QCOMPARE(db.count(), 8);
}

void tst_PesquisaGlobal::filterAndOrderKeepEachOther()
{
    QFETCH(QString, engine);
    PessoaDatabase db(engine);
    TF_PesquisaGlobal5 d;
    QStringList afterSort, afterSecondSearch;
    int filtersAfterSort = 0, filtersAfterSearch = 0;
    bool orderKept = false;
    WhenShown steps(&d, [&] {
        // Leaves rows 2 and 6, the two people of Dourados; two rows also keep the dialog from
        // confirming by itself.
        searchByKeys(d, QStringLiteral("cidade"), QStringLiteral("Contendo"), d.RadioMaiuscula,
                     QStringLiteral("dourados"));
        clickTitle(d.grid(), 1); // nome
        afterSort = codes(d);
        filtersAfterSort = filterLines(d.Query);
        // The new filter has to replace the old one. No city contains "dourados" and begins with
        // "campo", so with both in force the grid would be empty instead of showing rows 5 and 1.
        searchByKeys(d, QStringLiteral("cidade"), QStringLiteral("Iniciado"), d.RadioMaiuscula,
                     QStringLiteral("campo"));
        afterSecondSearch = codes(d);
        filtersAfterSearch = filterLines(d.Query);
        // The order chosen by the title click must survive the second search, and it must stay the
        // last line, after the filter.
        orderKept = d.Query.sql().last() == QLatin1String("ORDER BY \"nome\"");
        d.B_CancelaClick();
    });
    d.Open(pessoas, 1, 3, 1, pgWordSearch, QStringLiteral("codigo"));
    QVERIFY(!steps.timedOut);
    // 'ANAXB' before 'joão pequeno'; 'ANA_B' before 'JOÃO DA SILVA'.
    QCOMPARE(afterSort, QStringList({"6", "2"}));
    QCOMPARE(filtersAfterSort, 1);
    QCOMPARE(afterSecondSearch, QStringList({"5", "1"}));
    QCOMPARE(filtersAfterSearch, 1);
    QVERIFY(orderKept);
}

void tst_PesquisaGlobal::rowidHiddenAndReturned()
{
    QFETCH(QString, engine);
    PessoaDatabase db(engine);
    TF_PesquisaGlobal5 d;
    QStringList offered;
    QString preselected;
    bool hidden = false;
    WhenShown steps(&d, [&] {
        for (int i = 0; i < d.ComboBox1->count(); ++i)
            offered << d.ComboBox1->itemText(i);
        preselected = d.ComboBox1->currentText();
        hidden = d.grid()->isColumnHidden(0);
        // Rows count from 0, so this is the third one, with codigo 3 and rowid 30.
        d.goToRow(2);
        // Aims at column 1 because column 0 is hidden and has no area to click.
        doubleClick(d.grid()->viewport(), d.grid()->visualRect(d.rows().index(2, 1)).center());
    });
    // Multiplying by 10 keeps the returned value apart from both the row number and the codigo:
    // only the hidden column can give 30.
    const QVariant result = d.Open(
        QStringLiteral("SELECT codigo * 10 AS rowid, nome, cidade FROM pessoa ORDER BY codigo"), 1,
        2, 3, pgWordSearch);
    QVERIFY(!steps.timedOut);
    QCOMPARE(offered, QStringList({"nome", "cidade"}));
    QCOMPARE(preselected, QStringLiteral("nome")); // DefaultField counts ROWID
    QVERIFY(hidden);
    QCOMPARE(result.toInt(), 30);
}

void tst_PesquisaGlobal::enterInEmptyEditSearches()
{
    QFETCH(QString, engine);
    PessoaDatabase db(engine);
    TF_PesquisaGlobal5 d;
    bool disabledWhenEmpty = false, enabledWithText = false;
    int rowsFound = -1;
    WhenShown steps(&d, [&] {
        d.Word_Search->clear();
        disabledWhenEmpty = !d.B_Localiza->isEnabled();
        typeText(d.Word_Search, QStringLiteral("x"));
        enabledWithText = d.B_Localiza->isEnabled();
        // Back to an empty edit, where the button is disabled; Enter must search all the same.
        QTest::keyClick(d.Word_Search, Qt::Key_Backspace);
        QTest::keyClick(d.Word_Search, Qt::Key_Return); // "Iniciado" with no word
        rowsFound = d.rows().rowCount();
        QTest::keyClick(d.grid(), Qt::Key_Escape);
    });
    QVERIFY(d.Open(pessoas, 1, 2, 1, pgWordSearch).isNull());
    QVERIFY(!steps.timedOut);
    QVERIFY(disabledWhenEmpty);
    QVERIFY(enabledWithText);
    QCOMPARE(rowsFound, 7); // every row whose name is not null
}

void tst_PesquisaGlobal::databaseErrorsKeepTheDialogUsable()
{
    QFETCH(QString, engine);
    PessoaDatabase db(engine);
    // Declared before the dialog, so it is destroyed after it and the handler is in place for the
    // dialog's whole life.
    ErrorsSeen errors;
    TF_PesquisaGlobal5 d;
    int rowsAfterSortError = -1, rowsBetween = -1, rowsAfterError = -1, rowsAgain = -1;
    bool openAfterErrors = false;
    // "ana" finds 'ANA_B' and 'ANAXB'; with two rows the quick pick does not close the dialog in
    // the middle of the steps.
    const auto search = [&] {
        searchByKeys(d, QStringLiteral("nome"), QStringLiteral("Contendo"), d.RadioMaiuscula,
                     QStringLiteral("ana"));
    };
    WhenShown steps(&d, [&] {
        // The table vanishes behind the open dialog, so the sort asked for by the title click
        // fails and leaves an empty grid.
        db.exec(QStringLiteral("DROP TABLE pessoa"));
        clickTitle(d.grid(), 1);
        rowsAfterSortError = d.rows().rowCount();
        db.fill();
        // Works again without reopening the dialog, once fill() has brought the table back.
        search();
        rowsBetween = d.rows().rowCount();
        db.exec(QStringLiteral("DROP TABLE pessoa"));
        search();
        rowsAfterError = d.rows().rowCount();
        openAfterErrors = d.isVisible();
        db.fill();
        search();
        rowsAgain = d.rows().rowCount();
        QTest::keyClick(d.grid(), Qt::Key_Escape);
    });
    QVERIFY(d.Open(pessoas, 1, 2, 3, pgWordSearch).isNull());
    QVERIFY(!steps.timedOut);
    // One message from the sort and one from the search made while the table was missing; the two
    // searches after a refill add none.
    QCOMPARE(errors.messages.size(), 2);
    QCOMPARE(rowsAfterSortError, 0);
    QCOMPARE(rowsBetween, 2);
    QCOMPARE(rowsAfterError, 0);
    QVERIFY(openAfterErrors);
    QCOMPARE(rowsAgain, 2);
}

void tst_PesquisaGlobal::badCallsFailClearly()
{
    QFETCH(QString, engine);
    PessoaDatabase db(engine);
    TF_PesquisaGlobal5 d;
    // Gives the text of the exception, or an empty string if the call returns normally, so a call
    // that wrongly succeeds fails the check on its message.
    const auto message = [](auto&& call) {
        try {
            call();
        } catch (const std::exception& e) {
            return QString::fromUtf8(e.what());
        }
        return QString();
    };
    // The statement has three columns, so field 4 cannot exist. Open has to throw before it enters
    // the modal loop, as no steps are waiting here to close the dialog.
    QVERIFY(message([&] { d.Open(pessoas, 4, 2, 3, pgWordSearch); }).contains("ResultField 4"));
    // The column nada does not exist. The wording comes from the engine, so the test asks only for
    // some message.
    QVERIFY(!message([&] {
                 d.Open(QStringLiteral("SELECT nada FROM pessoa"), 1, 1, 1, pgSingle);
             }).isEmpty());
    TF_PesquisaGlobal first;
    first.Query.setSqlText(pessoas);
    // Asks for a word search although the statement has no :WordSearch parameter; the message must
    // name what is lacking.
    first.WordSearch = true;
    QVERIFY(message([&] { first.Open(); }).contains(":WordSearch"));
    QVERIFY(!d.isVisible() && !first.isVisible());
    QCOMPARE(db.count(), 8);
}

void tst_PesquisaGlobal::rowsReadAsTheGridScrolls()
{
    QFETCH(QString, engine);
    // No pessoa table is needed, as the recursive statement produces the numbers 1 to 600 by
    // itself.
    testsupport::AttachedDatabase db(engine, false);
    TF_PesquisaGlobal5 d;
    QList<int> read;
    WhenShown steps(&d, [&] {
        read << d.rows().rowCount();
        d.grid()->scrollToBottom();
        // Lets the event loop run so that the scroll can bring in more rows before they are
        // counted.
        QTest::qWait(50);
        read << d.rows().rowCount();
        d.B_CancelaClick();
    });
    d.Open(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                          "WHERE i < 600) SELECT i FROM n"),
           1, 1, 1, pgSingle);
    QVERIFY(!steps.timedOut);
    // Rows arrive in blocks of 256: one when the dialog shows and one more after the scroll, with
    // the last 88 of the 600 still unread.
    QCOMPARE(read, QList<int>({256, 512}));
}

void tst_PesquisaGlobal::firstGenerationSearchAndToggle()
{
    QFETCH(QString, engine);
    PessoaDatabase db(engine);
    TF_PesquisaGlobal d;
    // In this generation the caller's statement holds the filter and the dialog supplies the value
    // of :WordSearch. The doubled backslash is a single one in SQL, the escape character of the
    // LIKE.
    d.Query.setSqlText(
        QStringLiteral("SELECT codigo, nome FROM pessoa WHERE UPPER(nome) LIKE :WordSearch "
                       "ESCAPE '\\'"));
    d.WordSearch = true;
    d.ResultField = 2;
    int atShow = -1;
    QStringList found;
    QList<QStringList> orders;
    WhenShown steps(&d, [&] {
        atShow = d.rows().rowCount();
        if (engine == QLatin1String("sqlite"))
            saveScreenshot(&d, QStringLiteral("pesquisaglobal_linhas"));
        d.RadioIniciado->click();
        typeText(d.Word_Search, QStringLiteral("joão"));
        QTest::keyClick(d.Word_Search, Qt::Key_Return);
        found = codes(d);
        // Clicks on the same title alternate the direction: ascending, descending, ascending. The
        // third click therefore leaves codes 1, 2 in the grid.
        for (int click = 0; click < 3; ++click) {
            clickTitle(d.grid(), 0);
            orders << codes(d);
        }
        // The second row, codigo 2, whose field 2 is the name that Open returns.
        d.goToRow(1);
        QTest::keyClick(d.grid(), Qt::Key_Return);
    });
    const QVariant result = d.Open();
    QVERIFY(!steps.timedOut);
    QCOMPARE(atShow, 7); // the empty word matches every name
    QCOMPARE(found, QStringList({"1", "2"}));
    QCOMPARE(orders, QList<QStringList>({{"1", "2"}, {"2", "1"}, {"1", "2"}}));
    QCOMPARE(result.toString(), QStringLiteral("joão pequeno"));
    // Results keeps both fields of the confirmed row, and GetResults counts from 1, so
    // GetResults(1) is codigo.
    QCOMPARE(d.Results.size(), 2);
    QCOMPARE(d.GetResults(1).toInt(), 2);

    // A cancel leaves the results of the last confirmation.
    WhenShown cancel(&d, [&] {
        // Only these steps act on the second Open, since the first WhenShown has stopped polling.
        d.grid()->setFocus();
        QTest::keyClick(d.grid(), Qt::Key_Escape);
    });
    QVERIFY(d.Open().isNull());
    QCOMPARE(d.GetResults(1).toInt(), 2);
}

void tst_PesquisaGlobal::firstGenerationFilterError()
{
    QFETCH(QString, engine);
    PessoaDatabase db(engine);
    TF_PesquisaGlobal d;
    // "where" inside a name cuts the statement where it should not: the sort fails.
    const QString statement = QStringLiteral("SELECT codigo, nome AS somewhere FROM pessoa");
    d.Query.setSqlText(statement);
    ModalAnswers answers;
    // Prepared before the dialog opens, because the error box appears in the middle of the title
    // click.
    answers.answer(QMessageBox::Ok);
    QString sqlAfter;
    int rowsAfter = -1;
    WhenShown steps(&d, [&] {
        clickTitle(d.grid(), 0);
        // After the failed sort the dialog must be back on the caller's own statement, with all 8
        // rows listed again.
        sqlAfter = d.Query.sqlText();
        rowsAfter = d.rows().rowCount();
        QTest::keyClick(d.grid(), Qt::Key_Escape);
    });
    QVERIFY(d.Open().isNull());
    QVERIFY(!steps.timedOut);
    QCOMPARE(answers.boxes.size(), 1);
    QCOMPARE(answers.boxes.first().text, QStringLiteral("Erro no filtro!"));
    QCOMPARE(sqlAfter, statement);
    QCOMPARE(rowsAfter, 8);
}

// Creates the application object and runs each test slot once for every row of its _data slot. The
// moc file is included below because the Q_OBJECT class is defined in a .cpp.
QTEST_MAIN(tst_PesquisaGlobal)
#include "tst_pesquisaglobal.moc"
