/*
 * Picks one or several rows of a caller's statement, with an optional filter on active and
 * inactive records, and returns their result column as text. Open copies parametrosPesquisa into
 * m_run, opens the query once to learn its columns, and lets bindColumns map them onto the fixed
 * columns of ReportGridModel. FormShow then queues the first search, and B_LocalizaClick rebuilds
 * the statement from m_run for each search, which discards earlier ticks. Ticks are values written
 * into the SEL field of the rows, and chosenValues collects them after the confirmation.
 */
#include "pesquisaglobal5report.h"

#include "fetchingquerymodel.h"
#include "fieldtext.h"
#include "guard.h"
#include "messagebox.h"
#include "pesquisaglobal5.h"
#include "reportgridmodel.h"
#include "sqlquote.h"
#include "toolbarstrip.h"
#include "waitcursor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <stdexcept>

TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report = nullptr;

using search::ReportGridModel;

namespace
{

// Text such as "3" converts to 3; an invalid variant or text that is no number throws, with the
// parameter's name in the message.
int intOf(const QVariant& value, const char* name)
{
    bool ok = false;
    const int number = value.toInt(&ok);
    if (!ok)
        throw std::invalid_argument(std::string(name) + " da pesquisa não é um número inteiro.");
    return number;
}

} // namespace

TF_PesquisaGlobal5Report::TF_PesquisaGlobal5Report(QWidget* parent)
    : WordSearchDialog(QStringLiteral("F_PesquisaGlobal5Report"), QSize(526, 380),
                       TF_PesquisaGlobal5::operators, parent),
      m_grid(new ReportGridModel(&rows(), this))
{
    Panel1->setFixedHeight(80);
    pnlAtivo = new QFrame(Panel1);
    pnlAtivo->setObjectName(QStringLiteral("pnlAtivo"));
    chkAtivos = new QCheckBox(QStringLiteral("Ativos"), pnlAtivo);
    chkAtivos->setObjectName(QStringLiteral("chkAtivos"));
    chkAtivos->setChecked(true);
    chkInativos = new QCheckBox(QStringLiteral("Inativos"), pnlAtivo);
    chkInativos->setObjectName(QStringLiteral("chkInativos"));
    auto* activity = new QHBoxLayout(pnlAtivo);
    activity->setContentsMargins(0, 0, 0, 0);
    activity->addWidget(chkAtivos);
    activity->addWidget(chkInativos);
    // Under the case options, on the right of the search panel.
    auto* right = static_cast<QVBoxLayout*>(Panel1->layout()->itemAt(1)->layout());
    right->addWidget(pnlAtivo);

    QTableView* view = grid();
    view->setObjectName(QStringLiteral("cxGrid1"));
    // The model is set before the column width, because the header has sections to size only once
    // it has a model.
    view->setModel(m_grid);
    view->horizontalHeader()->setMinimumSectionSize(20);
    view->setColumnWidth(ReportGridModel::selectionColumn, 41);
    QPalette colours = view->palette();
    // Both groups get the colours, so the current row looks the same while another window is
    // active.
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        colours.setColor(group, QPalette::Highlight, QColor(10, 36, 106));
        colours.setColor(group, QPalette::HighlightedText, Qt::white);
    }
    view->setPalette(colours);

    pnlMultiplasSelecao = new QFrame(this);
    pnlMultiplasSelecao->setObjectName(QStringLiteral("pnlMultiplasSelecao"));
    pnlMultiplasSelecao->setPalette(Panel1->palette());
    auto* buttons = new QHBoxLayout(pnlMultiplasSelecao);
    buttons->setContentsMargins(4, 2, 4, 2);
    const auto pictureButton = [this, buttons](const QString& name, const QString& hint,
                                               QStyle::StandardPixmap picture) {
        QToolButton* button =
            forms::makeSpeedButton(pnlMultiplasSelecao, name, QString(), hint, QSize(26, 26));
        button->setIcon(style()->standardIcon(picture));
        buttons->addWidget(button);
        return button;
    };
    b_SelecionarTodos =
        pictureButton(QStringLiteral("b_SelecionarTodos"), QStringLiteral("Selecionar Todos"),
                      QStyle::SP_DialogYesButton);
    b_DesmarcarTodos = pictureButton(QStringLiteral("b_DesmarcarTodos"),
                                     QStringLiteral("Desmarcar Todos"), QStyle::SP_DialogNoButton);
    b_InverterSelecao = pictureButton(QStringLiteral("b_InverterSelecao"),
                                      QStringLiteral("Inverter Seleção"), QStyle::SP_BrowserReload);
    buttons->addStretch(1);
    formLayout()->addWidget(pnlMultiplasSelecao);

    // Connected to clicked, which setChecked does not emit: FormShow can reset the boxes without
    // starting extra searches.
    ui::connectGuarded(chkAtivos, &QCheckBox::clicked, this, [this] { B_LocalizaClick(); });
    ui::connectGuarded(chkInativos, &QCheckBox::clicked, this, [this] { B_LocalizaClick(); });
    ui::connectGuarded(b_SelecionarTodos, &QToolButton::clicked, this,
                       [this] { b_SelecionarTodosClick(); });
    ui::connectGuarded(b_DesmarcarTodos, &QToolButton::clicked, this,
                       [this] { b_DesmarcarTodosClick(); });
    ui::connectGuarded(b_InverterSelecao, &QToolButton::clicked, this,
                       [this] { b_InverterSelecaoClick(); });
    ui::connectGuarded(view, &QTableView::clicked, this,
                       [this](const QModelIndex& index) { cellClicked(index); });
}

TF_PesquisaGlobal5Report::~TF_PesquisaGlobal5Report()
{
    // The global pointer is cleared only when it points at this dialog, so destroying another
    // instance leaves it alone.
    if (F_PesquisaGlobal5Report == this)
        F_PesquisaGlobal5Report = nullptr;
}

std::optional<QStringList> TF_PesquisaGlobal5Report::Open()
{
    // On each way out the caller's parameters are reset, so that one search's settings do not leak
    // into the next, and the query is closed. The list returned is built before that.
    struct AtEnd {
        TF_PesquisaGlobal5Report* dialog;
        ~AtEnd()
        {
            dialog->parametrosPesquisa = TParametrosPesquisa();
            dialog->Query.close();
            dialog->reloadRows();
        }
    } atEnd{this};

    m_run = parametrosPesquisa;
    m_multi = m_run.utilizaMultiplasSelecao;
    pnlMultiplasSelecao->setVisible(m_multi);
    // A caller may leave the activity field unnamed: if ATIVO occurs in the statement, in any
    // case, it is taken as the name. Only m_run changes, not the caller's parameters.
    if (m_run.nomeCampoAtivo.isEmpty() && m_run.Sql.toUpper().contains(QLatin1String("ATIVO")))
        m_run.nomeCampoAtivo = QStringLiteral("ATIVO");
    pnlAtivo->setVisible(!m_run.nomeCampoAtivo.isEmpty());

    Query.close();
    Query.setSql(search::reportStatement(m_run.Sql));
    // This opening supplies the field names that fillColumns and bindColumns need; the search
    // queued by FormShow opens the query again.
    changingRows([this] { Query.open(db::Query::FetchMode::OnDemand); });
    fillColumns();
    bindColumns();

    const int resultField = intOf(m_run.ResultField, "ResultField");
    // The position in the query, counted from 0. SEL is not counted in ResultField, so ResultField
    // 1 gives column 1 with multiple selection, just after SEL, and column 0 without it.
    // checkResultField counts from 1, hence the added 1.
    m_resultColumn = m_multi ? resultField : resultField - 1;
    checkResultField(m_resultColumn + 1, QStringLiteral("ResultField"));

    // By now bindColumns has taken SEL and the activity column out of the list, so DefaultField 1
    // is the first column that can be searched.
    ComboBox1->setCurrentIndex(intOf(m_run.DefaultField, "DefaultField") - 1);
    ComboBox2->setCurrentIndex(intOf(m_run.DefaultOperator, "DefaultOperator") - 1);
    setWordSearchMode(true);
    B_Localiza->show();

    // No value means cancelled; an empty list means confirmed with nothing ticked among the rows.
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    return chosenValues();
}

// Maps the query's fields onto the grid and trims the search list to match. The removals from
// ComboBox1 depend on their order: activity first, while list positions still equal field
// positions, and SEL last, because the width rule in sizeColumns counts it.
void TF_PesquisaGlobal5Report::bindColumns()
{
    const QStringList names = rows().fieldNames();
    if (m_multi && (names.isEmpty() || names.first().toUpper() != QLatin1String("SEL")))
        throw std::invalid_argument("A pesquisa de seleção múltipla pede a coluna SEL como "
                                    "primeira coluna da instrução.");
    m_grid->clearBindings();
    int activity = -1;
    for (int i = 0; i < names.size(); ++i) {
        if (names.at(i).toUpper() == m_run.nomeCampoAtivo.toUpper())
            activity = i;
        // Without multiple selection the fields move one place right, leaving grid column 0
        // unbound. CODIGO lands in column 1 both for SEL, CODIGO and for CODIGO alone.
        const int column = m_multi ? i : i + 1;
        if (column >= ReportGridModel::columns)
            throw std::invalid_argument(
                QStringLiteral("A instrução da pesquisa tem %1 colunas; a grade mostra no máximo "
                               "%2%3.")
                    .arg(names.size())
                    .arg(ReportGridModel::columns - (m_multi ? 0 : 1))
                    .arg(m_multi ? QStringLiteral(", com SEL e a situação")
                                 : QStringLiteral(", com a situação"))
                    .toStdString());
        m_grid->bind(column, i);
    }
    // The query's own spelling is preferred, because activityCondition quotes the name and quoting
    // can make case count. The caller's spelling serves when the field is not among the columns.
    m_activityField = m_run.nomeCampoAtivo.isEmpty()
                          ? QString()
                          : (activity >= 0 ? names.at(activity) : m_run.nomeCampoAtivo);
    // The activity field is bound a second time here, or -1 is passed when the query does not
    // return it.
    m_grid->bind(ReportGridModel::activityColumn, activity);
    m_grid->setActivityColours(!m_activityField.isEmpty());
    if (activity >= 0)
        ComboBox1->removeItem(activity);

    // The data columns after the caller's last searchable one show nothing (the activity column
    // is expected last, so its data column goes too).
    const int shown = ComboBox1->count() + (m_multi ? 0 : 1);
    // For SEL, CODIGO, NOME, ATIVO the list is down to three names and shown is 3: columns 0 to 2
    // stay and the data columns from 3 on are hidden. For CODIGO, NOME, ATIVO without SEL it is 2
    // + 1, again 3, with the selection column hidden too.
    for (int c = 0; c < ReportGridModel::columns; ++c)
        grid()->setColumnHidden(c, c == ReportGridModel::activityColumn ||
                                       (c == ReportGridModel::selectionColumn && !m_multi) ||
                                       (c >= shown && c <= ReportGridModel::lastDataColumn));
    m_grid->setSelectionHeader(QString());
    sizeColumns();
    if (m_multi)
        ComboBox1->removeItem(0); // SEL is never offered for searching
}

void TF_PesquisaGlobal5Report::sizeColumns()
{
    QHeaderView* header = grid()->horizontalHeader();
    // SEL still counted: more than three names fit their content, fewer share the width.
    if (ComboBox1->count() > 3) {
        header->setSectionResizeMode(QHeaderView::Interactive);
        grid()->resizeColumnsToContents();
    } else {
        header->setSectionResizeMode(QHeaderView::Stretch);
    }
    // Has to follow the calls above, which set the mode of all sections at once and would undo the
    // fixed width.
    header->setSectionResizeMode(ReportGridModel::selectionColumn, QHeaderView::Fixed);
    grid()->setColumnWidth(ReportGridModel::selectionColumn, 41);
    // The minimum of 50 applies only to widths fitted to content, so a column fitted to 32 becomes
    // 50; a stretched column takes its width from the header.
    if (header->sectionResizeMode(ReportGridModel::firstDataColumn) == QHeaderView::Interactive &&
        grid()->columnWidth(ReportGridModel::firstDataColumn) < 50)
        grid()->setColumnWidth(ReportGridModel::firstDataColumn, 50);
}

void TF_PesquisaGlobal5Report::FormShow()
{
    Word_Search->setFocus();
    Word_Search->selectAll();
    // Each opening starts with active records only, whatever was ticked last time.
    chkInativos->setChecked(false);
    chkAtivos->setChecked(true);
    // The first search runs once the dialog's own loop runs, so that a single row can confirm it.
    QTimer::singleShot(0, this, [this] { ui::guard([this] { B_LocalizaClick(); }); });
}

QString TF_PesquisaGlobal5Report::activityCondition() const
{
    // Equal boxes mean no restriction. With only chkInativos checked the result is AND, the quoted
    // field and = 0.
    if (m_activityField.isEmpty() || chkAtivos->isChecked() == chkInativos->isChecked())
        return QString();
    return QStringLiteral("AND ") + db::quoteIdentifier(m_activityField) +
           (chkAtivos->isChecked() ? QStringLiteral(" = 1") : QStringLiteral(" = 0"));
}

void TF_PesquisaGlobal5Report::B_LocalizaClick()
{
    // With neither box checked the search stops before touching the query, so the present rows and
    // ticks remain.
    if (!m_activityField.isEmpty() && !chkAtivos->isChecked() && !chkInativos->isChecked()) {
        ui::information(QStringLiteral("Informe uma das situações, \"Ativo\" ou \"Inativo\" !"));
        return;
    }
    changingRows([this] {
        // From the caller's statement again: the earlier filter and every tick go.
        Query.close();
        Query.setSql(search::reportStatement(m_run.Sql));
        forms::WaitCursor hourglass;
        const Filter f = filter();
        QStringList sql = search::withFilter(Query.sql(), f.line);
        const QString activity = activityCondition();
        // The line opens with AND and goes last, so the filtered statement has to end inside a
        // WHERE condition.
        if (!activity.isEmpty())
            sql << activity;
        Query.setSql(sql);
        // Bound after the last setSql, so that the value belongs to the statement that is opened.
        Query.paramByName(search::wordParameter).setText(f.word);
        Query.open(db::Query::FetchMode::OnDemand);
    });
    // Outside changingRows, so that a lone row is judged, and the dialog perhaps closed, after the
    // change of rows is complete.
    quickPick();
}

int TF_PesquisaGlobal5Report::selectionField() const
{
    // The -1 without multiple selection turns tickAll and cellClicked into no-ops and lets a
    // double click just confirm.
    return m_multi ? m_grid->fieldOf(ReportGridModel::selectionColumn) : -1;
}

// Writes into each row's SEL what tick returns for its present value, then goes back to the row
// that was current.
template <typename F> void TF_PesquisaGlobal5Report::tickAll(F tick)
{
    const int sel = selectionField();
    if (sel < 0 || rows().rowCount() == 0)
        return;
    const int current = currentRow();
    // The query is opened on demand, so the rows not fetched yet are brought in first; otherwise
    // they would keep their old SEL. The loop's rowCount then covers them.
    rows().fetchAll();
    for (int r = 0; r < rows().rowCount(); ++r)
        rows().setValue(r, sel, tick(rows().value(r, sel)));
    goToRow(current);
}

void TF_PesquisaGlobal5Report::b_SelecionarTodosClick()
{
    tickAll([](const QVariant&) { return 1; });
}

void TF_PesquisaGlobal5Report::b_DesmarcarTodosClick()
{
    tickAll([](const QVariant&) { return 0; });
}

void TF_PesquisaGlobal5Report::b_InverterSelecaoClick()
{
    // A non-zero SEL becomes 0, a zero SEL 1.
    tickAll([](const QVariant& sel) { return sel.toDouble() == 0 ? 1 : 0; });
}

void TF_PesquisaGlobal5Report::cellClicked(const QModelIndex& index)
{
    const int sel = selectionField();
    // Clicks on the data columns move the current row but leave its tick as it is.
    if (sel < 0 || !index.isValid() || index.column() != ReportGridModel::selectionColumn)
        return;
    rows().setValue(index.row(), sel, m_grid->isTicked(index.row()) ? 0 : 1);
}

void TF_PesquisaGlobal5Report::DBGrid1DblClick(const QModelIndex& index)
{
    const int sel = selectionField();
    // Sets 1 rather than toggling, so a row that was already ticked stays among the chosen when
    // the double click confirms.
    if (sel >= 0 && index.isValid())
        rows().setValue(index.row(), sel, 1);
    B_OKClick();
}

void TF_PesquisaGlobal5Report::DBGrid1TitleClick(int)
{
    // The report dialog keeps the caller's order.
}

QString TF_PesquisaGlobal5Report::resultText(int row) const
{
    // The field's type goes along with the value, because the text depends on both.
    return forms::fieldText(rows().value(row, m_resultColumn), rows().fieldType(m_resultColumn));
}

QStringList TF_PesquisaGlobal5Report::chosenValues()
{
    // Without multiple selection the answer is one text, that of the current row.
    if (!m_multi)
        return {resultText(currentRow())};
    // Ticks are looked for in the whole result, so all rows are fetched before counting; a count
    // of 1 then really means a single match.
    rows().fetchAll();
    // A lone row is returned even without a tick, which lets quickPick confirm it. With two or
    // more rows only the ticked ones count, in row order.
    if (rows().rowCount() == 1)
        return {resultText(0)};
    QStringList values;
    for (int r = 0; r < rows().rowCount(); ++r)
        if (m_grid->isTicked(r))
            values << resultText(r);
    return values;
}
