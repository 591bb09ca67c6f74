/*
 * Lets the user search and sort the rows of a statement the caller has set on Query, then hands
 * back the confirmed row. Open checks and opens the query, runs the dialog modally, copies the row
 * into Results and closes the query on the way out. Meanwhile B_LocalizaClick binds a new word
 * pattern and reopens, and DBGrid1TitleClick rewrites the statement's order and reopens. Both work
 * on the same Query inside changingRows, so a chosen order lasts through later searches.
 * GetResults reads the copy and therefore still works once the query is closed.
 */
#include "pesquisaglobal.h"

#include "fetchingquerymodel.h"
#include "guard.h"
#include "messagebox.h"
#include "toolbarstrip.h"
#include "waitcursor.h"

#include <QAction>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>
#include <stdexcept>

TF_PesquisaGlobal* F_PesquisaGlobal = nullptr;

namespace
{
const QString wordSearchParameter = QStringLiteral("WordSearch");
}

TF_PesquisaGlobal::TF_PesquisaGlobal(QWidget* parent)
    : SearchDialog(QStringLiteral("F_PesquisaGlobal"), QSize(426, 336), parent)
{
    // B_Pesquisa and Pesquisar1, made below, take the place of the inherited button and menu
    // entry; both lead to the same B_LocalizaClick.
    B_Localiza->hide();
    Localizar1->setVisible(false);
    Panel1->setFixedHeight(70); // the mode's box over the word

    RadioGroupModo = new QGroupBox(QStringLiteral("Modo de Pesquisa:"), Panel1);
    RadioGroupModo->setObjectName(QStringLiteral("RadioGroupModo"));
    const auto mode = [this](const QString& name, const QString& caption, const QString& hint) {
        auto* option = new QRadioButton(caption, RadioGroupModo);
        option->setObjectName(name);
        option->setToolTip(hint);
        return option;
    };
    RadioConteudo = mode(QStringLiteral("RadioConteudo"), QStringLiteral("Conteúdo"),
                         QStringLiteral("Considera o conteúdo do campo para executar a pesquisa"));
    RadioIniciado = mode(QStringLiteral("RadioIniciado"), QStringLiteral("Iniciado por"),
                         QStringLiteral("Considera o início do campo para executar a pesquisa"));
    RadioFinalizado = mode(QStringLiteral("RadioFinalizado"), QStringLiteral("Finalizado por"),
                           QStringLiteral("Considera o final do campo para executar a pesquisa"));
    RadioConteudo->setChecked(true);
    auto* modes = new QHBoxLayout(RadioGroupModo);
    modes->setContentsMargins(4, 0, 4, 0);
    for (QRadioButton* option : {RadioConteudo, RadioIniciado, RadioFinalizado})
        modes->addWidget(option);

    Word_Search = new QLineEdit(Panel1);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    B_Pesquisa =
        forms::makeSpeedButton(Panel1, QStringLiteral("B_Pesquisa"), QStringLiteral("&Pesquisar"),
                               QString(), forms::ToolBarStrip::buttonSize);
    auto* panel = new QHBoxLayout(Panel1);
    panel->setContentsMargins(4, 2, 4, 2);
    auto* left = new QVBoxLayout;
    left->setSpacing(2);
    left->addWidget(RadioGroupModo);
    left->addWidget(Word_Search);
    panel->addLayout(left, 1);
    panel->addWidget(B_Pesquisa);

    Pesquisar1 = new QAction(QStringLiteral("&Pesquisar"), this);
    Pesquisar1->setObjectName(QStringLiteral("Pesquisar1"));
    Pesquisar1->setShortcut(QKeySequence(Qt::Key_F3));
    // The widget context keeps F3 from becoming a shortcut of the whole window; FormKeyPress
    // decides which keys the form takes.
    Pesquisar1->setShortcutContext(Qt::WidgetShortcut);
    PopupMenu1->addAction(Pesquisar1);
    ui::connectGuarded(Pesquisar1, &QAction::triggered, this, [this] { B_LocalizaClick(); });
    ui::connectGuarded(B_Pesquisa, &QToolButton::clicked, this, [this] { B_LocalizaClick(); });
}

QVariant TF_PesquisaGlobal::Open()
{
    // The destructor closes the query on each way out of Open: a confirmed row, a cancel or an
    // exception. The return value is built before it runs, so currentValue still finds the row.
    struct CloseAtEnd {
        TF_PesquisaGlobal* dialog;
        ~CloseAtEnd()
        {
            dialog->Query.close();
            dialog->reloadRows();
        }
    } closeAtEnd{this};

    if (WordSearch && !Query.findParam(wordSearchParameter))
        throw std::invalid_argument(
            "A pesquisa por palavra pede o parâmetro :WordSearch na instrução da pesquisa.");
    // What showing the dialog does, before it shows, so that a failure leaves Open at once.
    Pesquisar1->setEnabled(WordSearch);
    // The word is emptied before bindWord, so the first opening uses the pattern of an empty word.
    // The mode is not reset: a reused dialog keeps the one chosen last.
    Word_Search->clear();
    Panel1->setVisible(WordSearch);
    if (WordSearch)
        bindWord();
    changingRows([this] {
        Query.close();
        Query.open(db::Query::FetchMode::OnDemand);
    });
    // Checked after the opening, when the columns are known, and before exec, so a wrong number
    // reaches the caller without the dialog appearing.
    checkResultField(ResultField, QStringLiteral("ResultField"));

    if (exec() != QDialog::Accepted)
        return QVariant();
    Results.clear();
    for (int c = 0; c < rows().columnCount(); ++c)
        Results << currentValue(c);
    // ResultField counts from 1 and currentValue from 0: ResultField 1 reads column 0.
    return currentValue(ResultField - 1);
}

QVariant TF_PesquisaGlobal::GetResults(int index) const
{
    // With three columns confirmed, 1 to 3 are accepted and 3 reads Results.at(2). Before the
    // first confirmed row Results is empty, so any index throws.
    if (index < 1 || index > Results.size())
        throw std::out_of_range(QStringLiteral("GetResults: coluna %1 fora das %2 colunas da "
                                               "linha confirmada.")
                                    .arg(index)
                                    .arg(Results.size())
                                    .toStdString());
    return Results.at(index - 1);
}

search::SearchMode TF_PesquisaGlobal::mode() const
{
    if (RadioIniciado->isChecked())
        return search::SearchMode::IniciadoPor;
    // Conteudo is also the answer when neither of the other two buttons is checked.
    if (RadioFinalizado->isChecked())
        return search::SearchMode::FinalizadoPor;
    return search::SearchMode::Conteudo;
}

// Call it only with WordSearch set: Open has then made sure that the statement has the parameter.
void TF_PesquisaGlobal::bindWord()
{
    Query.paramByName(wordSearchParameter)
        .setText(search::wordSearchPattern(mode(), Word_Search->text()));
}

void TF_PesquisaGlobal::FormShow()
{
    centreOnScreen();
    if (WordSearch)
        Word_Search->setFocus();
    else
        grid()->setFocus();
}

void TF_PesquisaGlobal::B_LocalizaClick()
{
    forms::WaitCursor hourglass;
    changingRows([this] {
        // The pattern has to be bound before the reopening, which fetches the rows with it. The
        // statement's text is left alone, so an order set by a title click stays.
        if (WordSearch)
            bindWord();
        Query.close();
        Query.open(db::Query::FetchMode::OnDemand);
    });
}

bool TF_PesquisaGlobal::FormKeyPress(QKeyEvent* event)
{
    // Enter on the search panel is tried first; the other command keys count only while the grid
    // has the focus, so typing in Word_Search is not taken for a command.
    if (searchPanelEnter(event))
        return true;
    // No keys of the whole form: the grid's only.
    return focusWidget() == grid() && commandKey(event, true);
}

bool TF_PesquisaGlobal::searchEnabled() const
{
    return Pesquisar1->isEnabled();
}

void TF_PesquisaGlobal::DBGrid1TitleClick(int column)
{
    forms::WaitCursor hourglass;
    const QString kept = Query.sqlText();
    // A copy, because setting a new text may replace the query's parameters. Without restoring
    // them the reordered statement would run without the word searched for.
    const std::vector<db::Param> keptParams = Query.params();
    const auto restoreParams = [&] {
        for (const db::Param& p : keptParams)
            if (db::Param* now = Query.findParam(p.name()))
                *now = p;
    };
    const QString field = rows().fieldName(column);
    changingRows([&] {
        Query.setSqlText(search::reorderedStatement(kept, field));
        restoreParams();
        try {
            Query.close();
            Query.open(db::Query::FetchMode::OnDemand);
        } catch (const std::exception&) {
            // When the reordered statement fails, the former text and parameters come back and are
            // reopened, so the user keeps the earlier rows. A failure of this second opening is
            // not caught here.
            ui::error(QStringLiteral("Erro no filtro!"));
            Query.setSqlText(kept);
            restoreParams();
            Query.close();
            Query.open(db::Query::FetchMode::OnDemand);
        }
    });
}
