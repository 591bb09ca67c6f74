// The record and consultation base forms with real widgets: the components derived forms find
// by name, Esc and the Enter-key rule, the name of the form shown last, the search button's
// focus rule, and sorting a query by a column title on both engines.
#include "consultform5.h"
#include "dbgrid.h"
#include "formstest.h"
#include "numedit.h"
#include "query.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{

// Any word other than "global" or "single" gives the consultation form, a misspelt one included,
// so a wrong word in a data row does not fail here. The other two classes must stay derived from
// TF_Global_Form5: the callers reach formLayout(), exec() and result() through that common type.
std::unique_ptr<TF_Global_Form5> makeForm(const QString& kind)
{
    if (kind == "global")
        return std::make_unique<TF_Global_Form5>();
    if (kind == "single")
        return std::make_unique<TF_Single_Form5>();
    return std::make_unique<TF_Consult_Form5>();
}

// Shows the window and waits until it is active, because QApplication::focusWidget() follows
// setFocus() only in an active window. Returns false when the wait times out, so callers wrap it
// in QVERIFY.
bool showActive(QWidget* window)
{
    window->show();
    QApplication::setActiveWindow(window);
    return QTest::qWaitForWindowActive(window);
}

// clientes: codigo 1 Carla, 2 Ana, 3 Bruno.
void createClientes(DataBase& data)
{
    data.exec("CREATE TABLE clientes (codigo INTEGER, nome VARCHAR(20))");
    data.exec("INSERT INTO clientes (codigo, nome) VALUES (1, 'Carla'), (2, 'Ana'), (3, 'Bruno')");
}

// Reads one field of every row, in the query's own order. It starts with first(), so the position
// the query was left at does not matter, and it leaves the query at its end. Values are compared
// as text: codigo 2 becomes "2".
QStringList column(db::Query& query, const QString& field)
{
    QStringList values;
    for (query.first(); !query.eof(); query.next())
        values << query.fieldByName(field).asText();
    return values;
}

} // namespace

// Qt Test runs the private slots in the order they are declared and feeds each X from the rows of
// X_data where there is one. Every test builds its own forms and database, so what passes from one
// to the next is application-wide state: NomeFormularioAtivo and the override cursor.
class TestBaseForms : public QObject
{
    Q_OBJECT

private slots:
    void components_data();
    void components();
    void escape_data();
    void escape();
    void enterKeyRule_data();
    void enterKeyRule();
    void activeFormName();
    void searchButtonTakesTheFocus();
    void cliqueTitulo_data();
    void cliqueTitulo();
    // The test reads the engine of its row through testsupport::currentEngine() rather than with a
    // QFETCH.
    void cliqueTituloFailure_data() { testsupport::addEngineColumn(); }
    void cliqueTituloFailure();
    void titleClickSortsTheGrid_data() { testsupport::addEngineColumn(); }
    void titleClickSortsTheGrid();
};

// Caption and hint are compared only when the widget found is a QToolButton; for other widgets the
// empty strings are placeholders. Captions carry the "&" of their mnemonic because
// QToolButton::text() returns it too.
void TestBaseForms::components_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<bool>("visible");
    QTest::newRow("global strip") << "global"
                                  << "Panel_Separator_1"
                                  << ""
                                  << "" << true;
    QTest::newRow("global tool bar") << "global"
                                     << "ToolBar1"
                                     << ""
                                     << "" << true;
    QTest::newRow("single exit") << "single"
                                 << "B_Sair"
                                 << "&Sair"
                                 << "Fechar a tela" << true;
    // The consultation form says "window" where the record form says "screen".
    QTest::newRow("consult exit") << "consult"
                                  << "B_Sair"
                                  << "&Sair"
                                  << "Fechar a janela" << true;
    QTest::newRow("consult search") << "consult"
                                    << "B_Localiza"
                                    << "&Localizar"
                                    << "Localiza um registro" << true;
    QTest::newRow("consult detail") << "consult"
                                    << "b_detalhe"
                                    << "&Detalhes"
                                    << "Exibir detalhes do item selecionado" << true;
    QTest::newRow("consult print") << "consult"
                                   << "b_imprime"
                                   << "&Imprime"
                                   << "Imprimir os dados da consulta" << true;
    // The button has to exist even though it is not shown: findChild finds hidden widgets as well,
    // and only the visibility check differs from the other rows.
    QTest::newRow("consult chart, hidden") << "consult"
                                           << "b_grafico"
                                           << "&Gráfico"
                                           << "Exibir o gráfico da consulta" << false;
}

void TestBaseForms::components()
{
    QFETCH(QString, form);
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, hint);
    QFETCH(bool, visible);
    auto window = makeForm(form);
    window->show();
    // The search goes by object name through all levels of children. A missing or renamed
    // component gives null, and the check below ends the test before the pointer is used.
    QWidget* widget = window->findChild<QWidget*>(name);
    QVERIFY2(widget, qPrintable(name));
    // A child counts as visible only when its window is shown too, which is why show() comes
    // first.
    QCOMPARE(widget->isVisible(), visible);
    if (auto* button = qobject_cast<QToolButton*>(widget)) {
        QCOMPARE(button->text(), caption);
        QCOMPARE(button->toolTip(), hint);
        QCOMPARE(button->focusPolicy(), Qt::NoFocus); // speed buttons leave the focus alone
    }
    if (form == "global")
        QCOMPARE(window->windowTitle(), QStringLiteral("<Inserir um Título>"));
}

void TestBaseForms::escape_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<bool>("closes");
    QTest::newRow("single") << "single" << true;
    QTest::newRow("consult") << "consult" << true;
    // The strip alone has no Sair: Esc must not close it as a plain dialog would.
    QTest::newRow("global") << "global" << false;
}

// Presses Esc in an edit inside the form while the form runs modally, then tells from finished and
// the result who closed it. In the "global" row a form that wrongly reacted to Esc would emit
// finished once for the key and once more for done(), so the count of 1 catches it even though the
// result would still be Accepted.
void TestBaseForms::escape()
{
    QFETCH(QString, form);
    QFETCH(bool, closes);
    auto window = makeForm(form);
    auto* edit = new QLineEdit(window.get());
    window->formLayout()->addWidget(edit);
    QSignalSpy finished(window.get(), &QDialog::finished);
    // exec() blocks until the dialog ends, so the key press is queued beforehand and runs as soon
    // as the modal loop starts. The window is shown by exec() itself, so waiting for its
    // activation has to happen in here too.
    QTimer::singleShot(0, window.get(), [&] {
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Escape);
        if (!closes)
            window->done(QDialog::Accepted); // end the modal loop the key left running
    });
    window->exec();
    QCOMPARE(finished.count(), 1);
    QCOMPARE(window->result(), closes ? int(QDialog::Rejected) : int(QDialog::Accepted));
}

void TestBaseForms::enterKeyRule_data()
{
    // The control is an object name, for the grid followed by ":" and the column to start from. A
    // gridColumnAfter of -1 means that the grid's column is not compared.
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("focusAfter");
    QTest::addColumn<int>("gridColumnAfter");
    // An edit: the key is swallowed and the focus moves on in tab order.
    QTest::newRow("edit") << "edit" << 0 << "after" << -1;
    // The test sends Key_Return in every row; this one differs from the row above by the keypad
    // modifier alone.
    QTest::newRow("keypad enter") << "edit" << int(Qt::KeypadModifier) << "after" << -1;
    // Ctrl+Enter is another key.
    QTest::newRow("ctrl+enter") << "edit" << int(Qt::ControlModifier) << "edit" << -1;
    // A memo takes Enter as a new line.
    QTest::newRow("memo") << "memo" << 0 << "memo" << -1;
    // The form library's grid: next column; from the last, back to the first.
    QTest::newRow("grid first column") << "grid:0" << 0 << "grid" << 1;
    // The grid shows two columns, codigo (0) and nome (1), so column 1 is the last and Enter wraps
    // to 0.
    QTest::newRow("grid last column") << "grid:1" << 0 << "grid" << 0;
    // Any other grid counts as any other control.
    QTest::newRow("other grid") << "table" << 0 << "after" << -1;
}

void TestBaseForms::enterKeyRule()
{
    QFETCH(QString, control);
    QFETCH(int, modifiers);
    QFETCH(QString, focusAfter);
    QFETCH(int, gridColumnAfter);

    // The order of these locals matters. They are destroyed in reverse, so the form goes first
    // with its grid, which was given a pointer to the query, then the query, then the database it
    // reads through.
    DataBase data("sqlite");
    createClientes(data);
    db::Query query;
    query.setSqlText("SELECT codigo, nome FROM clientes ORDER BY codigo");
    query.open();

    TF_Single_Form5 form;
    QMap<QString, QWidget*> controls;
    controls["edit"] = new QLineEdit(&form);
    controls["memo"] = new QPlainTextEdit(&form);
    auto* grid = new TDBGrid(&form);
    grid->setDataset(&query);
    controls["grid"] = grid;
    auto* table = new QTableView(&form);
    auto* model = new QStandardItemModel(2, 2, table);
    table->setModel(model);
    table->setCurrentIndex(model->index(0, 0));
    controls["table"] = table;
    controls["after"] = new QLineEdit(&form);
    // The map would iterate alphabetically, with "after" first; this list fixes the layout order.
    // The object names set here are what the focus check compares.
    for (const QString& name : QStringList{"edit", "memo", "grid", "table", "after"}) {
        controls[name]->setObjectName(name);
        form.formLayout()->addWidget(controls[name]);
    }
    QVERIFY(showActive(&form));

    // "grid:1" splits into the name "grid" and the column 1; a control without a colon, such as
    // "edit", is taken whole.
    const QString name = control.section(':', 0, 0);
    QWidget* start = controls[name];
    // Puts "after" directly behind the control under test. Otherwise the edit's successor would be
    // the memo, and the expected focus would depend on the order of creation.
    QWidget::setTabOrder(start, controls["after"]);
    if (name == "grid")
        grid->setSelectedIndex(control.section(':', 1).toInt());
    start->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), start);

    // The map holds plain QWidget pointers, hence the signal given by its text. The spy watches
    // the edit in every row but is checked only where the edit's key must be swallowed.
    QSignalSpy returnPressed(controls["edit"], SIGNAL(returnPressed()));
    QTest::keyClick(start, Qt::Key_Return, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(QApplication::focusWidget()->objectName(), focusAfter);
    if (gridColumnAfter >= 0)
        QCOMPARE(grid->selectedIndex(), gridColumnAfter);
    // The memo starts empty, so exactly one line break shows that the key reached it and was
    // inserted once.
    if (name == "memo")
        QCOMPARE(static_cast<QPlainTextEdit*>(start)->toPlainText(), QStringLiteral("\n"));
    if (name == "edit" && focusAfter == "after")
        QCOMPARE(returnPressed.count(), 0); // swallowed: the edit never saw it
}

void TestBaseForms::activeFormName()
{
    // The name is global and earlier tests have shown forms, so it starts from a known empty
    // value.
    NomeFormularioAtivo.clear();
    {
        // The forms live in an inner block so that both are destroyed before the last check, which
        // expects no name to be left behind. Each object name is set before show(), because
        // showing is when it is recorded.
        TF_Single_Form5 first;
        first.setObjectName("F_Primeiro");
        first.show();
        QCOMPARE(NomeFormularioAtivo, QStringLiteral("F_Primeiro"));
        TF_Consult_Form5 second;
        second.setObjectName("F_Segundo");
        second.show();
        QCOMPARE(NomeFormularioAtivo, QStringLiteral("F_Segundo"));
        // show() on a visible window does nothing, so the form is hidden first to make this a new
        // showing.
        first.hide();
        first.show(); // every showing counts
        QCOMPARE(NomeFormularioAtivo, QStringLiteral("F_Primeiro"));
    }
    QCOMPARE(NomeFormularioAtivo, QString());
}

// B_Localiza has no focus policy, so a click on it would not by itself take the focus from the
// edit. The test checks that the form does so: the edit's OnExit runs once, and afterwards no
// widget has the focus, the button included.
void TestBaseForms::searchButtonTakesTheFocus()
{
    TF_Consult_Form5 form;
    auto* edit = new TNumEdit(&form);
    form.formLayout()->addWidget(edit);
    int exits = 0;
    QObject::connect(edit, &TNumEdit::OnExit, [&] { ++exits; });
    QVERIFY(showActive(&form));
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    QTest::mouseClick(form.B_Localiza, Qt::LeftButton);
    QCOMPARE(exits, 1); // the control's exit handler ran
    QCOMPARE(QApplication::focusWidget(), nullptr);
}

// Each list element is one line of the statement, and "sorted" must match line by line. The
// codigos prove the order: by nome the rows are Ana 2, Bruno 3, Carla 1, hence "2", "3", "1",
// which differs from the order of insertion. With the filter codigo > 1 and a sort by codigo, "2"
// and "3" remain.
void TestBaseForms::cliqueTitulo_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QStringList>("sql");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QStringList>("sorted");
    QTest::addColumn<QStringList>("codigos");
    const QString select = "SELECT codigo, nome FROM clientes";
    for (const QString& engine : testEngines()) {
        const QByteArray e = engine.toUtf8();
        // No markers: the WHERE marker comes first, then the sort.
        QTest::newRow(e + ": no markers")
            << engine << QStringList{select} << "nome"
            << QStringList{select, "/* Clausula WHERE */", "/* Clausula ORDER BY */",
                           "ORDER BY \"nome\""}
            << QStringList{"2", "3", "1"};
        // An earlier sort and a filter: the filter stays, the sort is replaced.
        QTest::newRow(e + ": earlier sort")
            << engine
            << QStringList{select, "/* Clausula WHERE */", "WHERE codigo > 1",
                           "/* Clausula ORDER BY */", "ORDER BY \"nome\""}
            << "codigo"
            << QStringList{select, "/* Clausula WHERE */", "WHERE codigo > 1",
                           "/* Clausula ORDER BY */", "ORDER BY \"codigo\""}
            << QStringList{"2", "3"};
        // The marker twice (inside a derived table): only the last one starts the old sort.
        QTest::newRow(e + ": last marker")
            << engine
            << QStringList{"SELECT * FROM (" + select, "/* Clausula ORDER BY */", ") x",
                           "/* Clausula ORDER BY */", "ORDER BY \"codigo\""}
            << "nome"
            << QStringList{"SELECT * FROM (" + select, "/* Clausula ORDER BY */", ") x",
                           "/* Clausula ORDER BY */", "ORDER BY \"nome\""}
            << QStringList{"2", "3", "1"};
        // A double quote in the name is doubled, so the name stays one identifier.
        QTest::newRow(e + ": quote in name")
            << engine << QStringList{"SELECT codigo, nome AS \"no\"\"me\" FROM clientes"}
            << "no\"me"
            << QStringList{"SELECT codigo, nome AS \"no\"\"me\" FROM clientes",
                           "/* Clausula WHERE */", "/* Clausula ORDER BY */",
                           "ORDER BY \"no\"\"me\""}
            << QStringList{"2", "3", "1"};
    }
}

void TestBaseForms::cliqueTitulo()
{
    QFETCH(QString, engine);
    QFETCH(QStringList, sql);
    QFETCH(QString, field);
    QFETCH(QStringList, sorted);
    QFETCH(QStringList, codigos);
    DataBase data(engine);
    createClientes(data);
    db::Query query;
    query.setSql(sql);

    // The query has not been opened yet: CliqueTitulo rewrites the text and opens it, as the
    // isActive() check below requires.
    TF_Consult_Form5::CliqueTitulo(query, field);
    QCOMPARE(query.sql(), sorted);
    QVERIFY(query.isActive());
    QCOMPARE(column(query, "codigo"), codigos);
    // The same title again gives the same text: the first sort is removed, not stacked.
    TF_Consult_Form5::CliqueTitulo(query, field);
    QCOMPARE(query.sql(), sorted);
    QCOMPARE(column(query, "codigo"), codigos);
    // Override cursors form a stack, so null after two calls means that each cursor set was also
    // restored.
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

// The fresh database has no such table, so opening the rewritten query fails on either engine. The
// error must leave CliqueTitulo for the caller to handle, not be swallowed there.
void TestBaseForms::cliqueTituloFailure()
{
    DataBase data(testsupport::currentEngine());
    db::Query query;
    query.setSqlText("SELECT codigo, nome FROM clientes_sem_tabela");
    QVERIFY_THROWS_EXCEPTION(std::exception, TF_Consult_Form5::CliqueTitulo(query, "nome"));
    // The cursor is back and the text keeps the new sort.
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    QCOMPARE(query.sql().last(), QStringLiteral("ORDER BY \"nome\""));
    QVERIFY(!query.isActive());
}

void TestBaseForms::titleClickSortsTheGrid()
{
    DataBase data(testsupport::currentEngine());
    createClientes(data);
    db::Query query;
    query.setSqlText("SELECT codigo, nome FROM clientes");
    query.open();
    TF_Consult_Form5 form;
    auto* grid = new TDBGrid(&form);
    form.formLayout()->addWidget(grid);
    grid->setDataset(&query);
    // The overload taking a grid gets the column's index, not a field name. With the form as
    // context, the connection ends when the form is destroyed.
    QObject::connect(grid, &TDBGrid::TitleClick, &form,
                     [grid](int column) { TF_Consult_Form5::CliqueTitulo(grid, column); });
    form.show();

    // Columns count from 0. The signal is emitted directly, so this covers what follows a title
    // click, not the header's mouse handling.
    emit grid->TitleClick(1); // "nome"
    QCOMPARE(grid->model()->rowCount(), 3);
    // Read through the grid's model, so the grid must have followed the reopened query: sorted,
    // Ana is first and Carla last, while in order of insertion Carla would be first.
    QCOMPARE(grid->model()->index(0, 1).data().toString(), QStringLiteral("Ana"));
    QCOMPARE(grid->model()->index(2, 1).data().toString(), QStringLiteral("Carla"));
}

// Supplies main() with the application object that widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestBaseForms)
#include "tst_baseforms.moc"
