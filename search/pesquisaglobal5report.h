#pragma once

#include "wordsearchdialog.h"

#include <QStringList>
#include <QVariant>
#include <optional>

class QCheckBox;

namespace search
{
class ReportGridModel;
}

// What a report form asks of the multi-selection search; back at these defaults after every Open.
struct TParametrosPesquisa {
    QString Sql;
    // The returned column: in single selection counted from 1, in multi-selection from 0 with SEL
    // first (so 1 is the first column after SEL).
    QVariant ResultField = 1;
    QVariant DefaultField = 2;    // among the searchable columns, 1-based
    QVariant DefaultOperator = 3; // "Contendo"
    QString nomeCampoAtivo;       // the activity column (1 active); empty for none
    pgStyle Style = pgWordSearch; // carried along; the search panel always shows
    bool utilizaMultiplasSelecao = false;
};

// The search dialog of the report forms: the fifth generation's search over a parameter record,
// with ticks in a selection column (SEL, kept in the query's update cache only), a filter on an
// activity column with inactive rows drawn red, and a list of the chosen values as its result.
class TF_PesquisaGlobal5Report : public search::WordSearchDialog
{
    Q_OBJECT

public:
    explicit TF_PesquisaGlobal5Report(QWidget* parent = nullptr);
    ~TF_PesquisaGlobal5Report() override;

    TParametrosPesquisa parametrosPesquisa;

    QFrame* pnlAtivo;
    QCheckBox* chkAtivos;
    QCheckBox* chkInativos;
    QFrame* pnlMultiplasSelecao;
    QToolButton* b_SelecionarTodos;
    QToolButton* b_DesmarcarTodos;
    QToolButton* b_InverterSelecao;

    // Shows the dialog modally as parametrosPesquisa describes and returns one line per chosen
    // value (an empty list when nothing was ticked), or no list when the user cancels. The
    // parameters are back at their defaults afterwards. A statement that cannot be shown (an
    // error of the database, more columns than the grid binds, multi-selection without SEL first,
    // a ResultField beyond the columns) fails with its message before the dialog shows.
    std::optional<QStringList> Open();

    void B_LocalizaClick() override;
    void b_SelecionarTodosClick();
    void b_DesmarcarTodosClick();
    void b_InverterSelecaoClick();

    search::ReportGridModel& gridModel() const { return *m_grid; }

protected:
    void FormShow() override;
    void DBGrid1TitleClick(int column) override;
    void DBGrid1DblClick(const QModelIndex& index) override;

private:
    void bindColumns();
    void sizeColumns();
    // The grid's eleven columns are bound at each Open and sized there (sizeColumns).
    void fitColumns() override {}
    QString activityCondition() const;
    QStringList chosenValues();
    QString resultText(int row) const;
    int selectionField() const;
    // Sets SEL of every row to what tick gives for its SEL; returns to the current row.
    template <typename F> void tickAll(F tick);
    void cellClicked(const QModelIndex& index);

    search::ReportGridModel* m_grid;
    TParametrosPesquisa m_run; // the parameters of the Open in progress
    bool m_multi = false;
    QString m_activityField; // as the result names it; empty without the activity panel
    int m_resultColumn = 0;  // 0-based in the result
};

extern TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report;
