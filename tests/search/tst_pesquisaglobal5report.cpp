// The multi-selection search dialog of the report forms over a real table on both engines:
// ticks in the query's cache, the selection buttons, the activity filter and its colours, the
// result list and the parameters' reset.

#include "fetchingquerymodel.h"
#include "formstest.h"
#include "pesquisaglobal5report.h"
#include "reportgridmodel.h"
#include "searchtest.h"

#include <QBrush>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using search::ReportGridModel;

namespace
{

// The statement shared by the multi-selection cases. The model keeps its order, so SEL is column
// 0, codigo column 1 and nome column 2, and sorting by codigo is what lets the cases below name
// rows by number.
const QString multi =
    QStringLiteral("SELECT 0 AS sel, codigo, nome, cidade, ativo FROM pessoa ORDER BY codigo");

// visualRect answers in viewport coordinates, so the click goes to the viewport and not to the
// view itself. The column has to be shown, because a hidden one has no rectangle to hit.
void clickCell(QTableView* grid, int row, int column)
{
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(row, column)).center());
}

// Reads the ticks from the model, not from what is painted, and names each ticked row by column 1,
// the first field after the selection column. The result is in row order, whatever order the
// clicks came in.
QStringList ticked(const TF_PesquisaGlobal5Report& d)
{
    QStringList codes;
    for (int r = 0; r < d.gridModel().rowCount(); ++r)
        if (d.gridModel().isTicked(r))
            codes << d.gridModel().index(r, 1).data().toString();
    return codes;
}

// Looks at the name cell's text colour. A row for which the model gives no brush yields a default
// QBrush, which is black, so it counts as not red.
bool isRed(const TF_PesquisaGlobal5Report& d, int row)
{
    return d.gridModel().index(row, 2).data(Qt::ForegroundRole).value<QBrush>().color() == Qt::red;
}

// The state in which Open leaves the parameters, whether it ends by confirming, cancelling or
// throwing. A dialog that is opened twice therefore needs its statement and its options set again
// before the second call.
bool atDefaults(const TParametrosPesquisa& p)
{
    return p.Sql.isEmpty() && p.ResultField == 1 && p.DefaultField == 2 && p.DefaultOperator == 3 &&
           p.nomeCampoAtivo.isEmpty() && p.Style == pgWordSearch && !p.utilizaMultiplasSelecao;
}

// Sets only these two parameters and leaves the others as they are. It has to run before each
// multi-selection Open, since the previous one put utilizaMultiplasSelecao back to false.
void setMulti(TF_PesquisaGlobal5Report& d, const QString& sql)
{
    d.parametrosPesquisa.Sql = sql;
    d.parametrosPesquisa.utilizaMultiplasSelecao = true;
}

} // namespace

class tst_PesquisaGlobal5Report : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls the function with the _data suffix first and then runs its namesake once per
    // row, so each case here runs once per engine.
    void ticksColoursAndList_data() { testsupport::addEngineColumn(); }
    void ticksColoursAndList();
    void selectionButtonsAndSearchDropTicks_data() { testsupport::addEngineColumn(); }
    void selectionButtonsAndSearchDropTicks();
    void activityFilter_data() { testsupport::addEngineColumn(); }
    void activityFilter();
    void singleSelectionAndSizing_data() { testsupport::addEngineColumn(); }
    void singleSelectionAndSizing();
    void singleRowConfirmsAtOnce_data() { testsupport::addEngineColumn(); }
    void singleRowConfirmsAtOnce();
    void badParametersFailClearly_data() { testsupport::addEngineColumn(); }
    void badParametersFailClearly();
};

void tst_PesquisaGlobal5Report::ticksColoursAndList()
{
    QFETCH(QString, engine);
    PessoaDatabase db(engine);
    TF_PesquisaGlobal5Report d;
    setMulti(d, multi);
    // The starting values are ones the checks refuse, so steps that never ran cannot pass for a
    // good result.
    int shown = -1, withInactive = -1;
    bool panels = false, redInactive = false, blackActive = false;
    QStringList tickedRows;
    // The steps must be in place before Open, which does not return until the dialog closes. They
    // only record what they see, and the checks follow Open: a failing QVERIFY in here would
    // return from the lambda and skip the click that closes the dialog.
    WhenShown steps(&d, [&] {
        shown = d.gridModel().rowCount(); // "Ativos" only, names not null
        panels = d.pnlAtivo->isVisible() && d.pnlMultiplasSelecao->isVisible() &&
                 !d.grid()->isColumnHidden(ReportGridModel::selectionColumn) &&
                 d.grid()->isColumnHidden(ReportGridModel::activityColumn);
        QTest::mouseClick(d.chkInativos, Qt::LeftButton); // both: every row
        withInactive = d.gridModel().rowCount();
        // With both boxes ticked the rows are codigo 1, 2, 3, 4, 5, 6 and 8, so row 2 is codigo 3
        // and row 4 is codigo 5.
        redInactive = isRed(d, 2) && isRed(d, 4); // codigo 3 and 5
        blackActive = !isRed(d, 0) && !isRed(d, 1);
        clickCell(d.grid(), 0, ReportGridModel::selectionColumn);
        clickCell(d.grid(), 2, ReportGridModel::selectionColumn);
        // Row 5 is codigo 6. The first click ticks it and the second takes the tick off, which
        // leaves codigo 1 and 3.
        clickCell(d.grid(), 5, ReportGridModel::selectionColumn);
        clickCell(d.grid(), 5, ReportGridModel::selectionColumn); // cleared again
        tickedRows = ticked(d);
        // Makes an unticked row, codigo 4, the current one before confirming. It must not appear
        // in the list: once there are ticks, they alone decide the result.
        d.goToRow(3);
        if (engine == QLatin1String("sqlite"))
            saveScreenshot(&d, QStringLiteral("pesquisaglobal5report_marcados"));
        QTest::mouseClick(d.B_OK, Qt::LeftButton);
    });
    const std::optional<QStringList> list = d.Open();
    QVERIFY(!steps.timedOut);
    QCOMPARE(shown, 5);
    QVERIFY(panels);
    QCOMPARE(withInactive, 7);
    QVERIFY(redInactive);
    QVERIFY(blackActive);
    QCOMPARE(tickedRows, QStringList({"1", "3"}));
    QVERIFY(list.has_value());
    QCOMPARE(*list, QStringList({"1", "3"})); // the first column after SEL, in row order
    // The highlight is checked in the inactive colour group as well, the one Qt paints with while
    // the window is not the active one.
    const QPalette colours = d.grid()->palette();
    QCOMPARE(colours.color(QPalette::Inactive, QPalette::Highlight), QColor(10, 36, 106));
    QCOMPARE(colours.color(QPalette::Active, QPalette::HighlightedText), QColor(Qt::white));
    QVERIFY(atDefaults(d.parametrosPesquisa));
    QCOMPARE(db.count(), 8); // the ticks never reach the database
}

void tst_PesquisaGlobal5Report::selectionButtonsAndSearchDropTicks()
{
    QFETCH(QString, engine);
    PessoaDatabase db(engine);
    TF_PesquisaGlobal5Report d;
    setMulti(d, multi);
    QList<QStringList> seen;
    WhenShown steps(&d, [&] {
        // Only the five active rows are shown at first, so "all" means codigo 1, 2, 4, 6 and 8 and
        // does not reach the rows filtered out.
        QTest::mouseClick(d.b_SelecionarTodos, Qt::LeftButton);
        seen << ticked(d);
        // Row 1 is codigo 2. Unticking it leaves 1, 4, 6 and 8, and inverting that leaves codigo 2
        // alone.
        clickCell(d.grid(), 1, ReportGridModel::selectionColumn);
        QTest::mouseClick(d.b_InverterSelecao, Qt::LeftButton);
        seen << ticked(d);
        QTest::mouseClick(d.b_DesmarcarTodos, Qt::LeftButton);
        seen << ticked(d);
        // Row 3 is codigo 6 here, not 4, because the inactive codigo 3 is not among the rows.
        clickCell(d.grid(), 3, ReportGridModel::selectionColumn);
        seen << ticked(d);
        d.Word_Search->setFocus();
        // Running the search again drops the tick on codigo 6 although the rows found are the
        // same: ticks belong to one result and do not outlive it.
        QTest::keyClick(d.Word_Search, Qt::Key_Return); // the same search again
        seen << ticked(d);
        QTest::keyClick(d.grid(), Qt::Key_Return);
    });
    const std::optional<QStringList> list = d.Open();
    QVERIFY(!steps.timedOut);
    QCOMPARE(seen, QList<QStringList>({{"1", "2", "4", "6", "8"}, {"2"}, {}, {"6"}, {}}));
    QVERIFY(list.has_value()); // nothing ticked: an empty list, not none
    QVERIFY(list->isEmpty());

    // A double click ticks its row and confirms.
    setMulti(d, multi);
    // The double click lands on the name of codigo 2, not on its tick cell, so the tick comes from
    // the double click itself. Open has reset the parameters by now, hence the second setMulti.
    WhenShown byDoubleClick(&d, [&] {
        doubleClick(d.grid()->viewport(), d.grid()->visualRect(d.gridModel().index(1, 2)).center());
    });
    QCOMPARE(d.Open(), std::optional<QStringList>(QStringList{"2"}));
}

void tst_PesquisaGlobal5Report::activityFilter()
{
    QFETCH(QString, engine);
    PessoaDatabase db(engine);
    TF_PesquisaGlobal5Report d;
    // Single selection; ATIVO in the statement brings the activity panel without nomeCampoAtivo.
    d.parametrosPesquisa.Sql =
        QStringLiteral("SELECT codigo, nome, cidade, ativo FROM pessoa ORDER BY codigo");
    // Has to exist before the steps run: unticking the last activity box brings up a message box
    // that would otherwise wait for a user.
    ModalAnswers answers;
    answers.answer(QMessageBox::Ok);
    int rowsAfterMessage = -1;
    QStringList inactive;
    bool allRed = true;
    WhenShown steps(&d, [&] {
        // "Ativos" is the only box ticked at the start, so this click leaves none. The message
        // appears and the five rows already found stay in the grid.
        QTest::mouseClick(d.chkAtivos, Qt::LeftButton); // neither ticked now
        rowsAfterMessage = d.gridModel().rowCount();
        // Only codigo 3 and 5 come back, which also shows that the message did not tick "Ativos"
        // again: with both boxes on there would be seven rows.
        QTest::mouseClick(d.chkInativos, Qt::LeftButton);
        for (int r = 0; r < d.gridModel().rowCount(); ++r) {
            inactive << d.gridModel().index(r, 1).data().toString();
            allRed = allRed && isRed(d, r);
        }
        QTest::mouseClick(d.B_Cancela, Qt::LeftButton);
    });
    // Cancelling gives no list at all, unlike confirming with nothing ticked, which gives an empty
    // one.
    QVERIFY(!d.Open().has_value());
    QVERIFY(!steps.timedOut);
    QCOMPARE(answers.boxes.size(), 1);
    QCOMPARE(answers.boxes.first().text,
             QStringLiteral("Informe uma das situações, \"Ativo\" ou \"Inativo\" !"));
    QCOMPARE(rowsAfterMessage, 5);
    QCOMPARE(inactive, QStringList({"3", "5"}));
    QVERIFY(allRed);
    QVERIFY(atDefaults(d.parametrosPesquisa));
}

void tst_PesquisaGlobal5Report::singleSelectionAndSizing()
{
    QFETCH(QString, engine);
    PessoaDatabase db(engine);
    TF_PesquisaGlobal5Report d;
    d.parametrosPesquisa.Sql = QStringLiteral("SELECT codigo, nome FROM pessoa ORDER BY codigo");
    bool hiddenParts = false;
    // Starts at the mode that is not expected, as manyColumns does below, so that the header must
    // really have been read.
    QHeaderView::ResizeMode fewColumns = QHeaderView::Interactive;
    WhenShown steps(&d, [&] {
        // The model keeps column 0 for the selection even when the statement has no SEL, so codigo
        // and nome are columns 1 and 2, and column 3 has no field to show.
        hiddenParts = !d.pnlAtivo->isVisible() && !d.pnlMultiplasSelecao->isVisible() &&
                      d.grid()->isColumnHidden(ReportGridModel::selectionColumn) &&
                      d.grid()->isColumnHidden(3);
        fewColumns = d.grid()->horizontalHeader()->sectionResizeMode(1);
        // In single selection the current row is the answer: row 3 is codigo 4.
        d.goToRow(3);
        d.grid()->setFocus();
        QTest::keyClick(d.grid(), Qt::Key_Return);
    });
    QCOMPARE(d.Open(), std::optional<QStringList>(QStringList{"4"}));
    QVERIFY(hiddenParts);
    QCOMPARE(fewColumns, QHeaderView::Stretch);

    d.parametrosPesquisa.Sql =
        QStringLiteral("SELECT codigo, nome, cidade, codigo * 2 AS dobro FROM pessoa");
    QHeaderView::ResizeMode manyColumns = QHeaderView::Stretch;
    WhenShown many(&d, [&] {
        manyColumns = d.grid()->horizontalHeader()->sectionResizeMode(1);
        d.grid()->setFocus();
        QTest::keyClick(d.grid(), Qt::Key_Escape);
    });
    QVERIFY(!d.Open().has_value());
    // Two fields are stretched to fill the grid, while four keep widths that the user can change.
    QCOMPARE(manyColumns, QHeaderView::Interactive);
}

void tst_PesquisaGlobal5Report::singleRowConfirmsAtOnce()
{
    QFETCH(QString, engine);
    PessoaDatabase db(engine);
    TF_PesquisaGlobal5Report d;
    // Multi-selection over one row: that row comes back, ticked or not.
    setMulti(d, QStringLiteral("SELECT 0 AS sel, codigo, nome FROM pessoa WHERE codigo = 3"));
    // No steps are prepared, because with a single row Open returns without waiting for anyone.
    QCOMPARE(d.Open(), std::optional<QStringList>(QStringList{"3"}));
    d.parametrosPesquisa.Sql = QStringLiteral("SELECT nome, codigo FROM pessoa WHERE codigo = 8");
    // ResultField counts the statement's fields from 1, so 2 picks codigo, the second one here.
    // The default of 1 would return the name.
    d.parametrosPesquisa.ResultField = 2;
    QCOMPARE(d.Open(), std::optional<QStringList>(QStringList{"8"}));
}

void tst_PesquisaGlobal5Report::badParametersFailClearly()
{
    QFETCH(QString, engine);
    PessoaDatabase db(engine);
    TF_PesquisaGlobal5Report d;
    // Turns a failed Open into its message. An Open that returns normally gives an empty text,
    // which fails each check below.
    const auto message = [&] {
        try {
            d.Open();
        } catch (const std::exception& e) {
            return QString::fromUtf8(e.what());
        }
        return QString();
    };
    // Multi-selection needs a SEL field in the statement, and the error names it.
    setMulti(d, QStringLiteral("SELECT codigo, nome FROM pessoa"));
    QVERIFY(message().contains(QLatin1String("SEL")));
    // The failed call reset the parameters too, so the next statement runs as a single selection
    // and is refused for its number of columns, not for a missing SEL.
    QVERIFY(atDefaults(d.parametrosPesquisa));
    d.parametrosPesquisa.Sql = QStringLiteral(
        "SELECT codigo c1, codigo c2, codigo c3, codigo c4, codigo c5, codigo c6, codigo c7, "
        "codigo c8, codigo c9, codigo c10, codigo c11 FROM pessoa");
    QVERIFY(message().contains(QLatin1String("11 colunas")));
    d.parametrosPesquisa.Sql = QStringLiteral("SELECT codigo, nome FROM pessoa");
    // One past the two fields of the statement.
    d.parametrosPesquisa.ResultField = 3;
    QVERIFY(message().contains(QLatin1String("ResultField 3")));
    // Without filling the parameters again: the empty statement fails in the database.
    QVERIFY(!message().isEmpty());
    QVERIFY(atDefaults(d.parametrosPesquisa));
    QVERIFY(!d.isVisible());
}

// The dialog is a widget, so the test needs the full QApplication that QTEST_MAIN creates.
QTEST_MAIN(tst_PesquisaGlobal5Report)
#include "tst_pesquisaglobal5report.moc"
