/*
 * Runs a modal search dialog whose panel choices become a WHERE line in the query's statement.
 * openModal opens the statement first, because the column list and the column types are read from
 * the open result, then shows the dialog and reads the confirmed row before the query is closed.
 * Each search builds its line from the current combo boxes, word and case option, swaps it into
 * the statement, binds the word and reopens the query.
 */
#include "wordsearchdialog.h"

#include "fetchingquerymodel.h"
#include "guard.h"
#include "waitcursor.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace search
{

namespace
{

QRadioButton* caseOption(QWidget* parent, const QString& name, const QString& caption)
{
    auto* option = new QRadioButton(caption, parent);
    option->setObjectName(name);
    QFont bold = option->font();
    bold.setBold(true);
    option->setFont(bold);
    return option;
}

} // namespace

WordSearchDialog::WordSearchDialog(const QString& name, QSize clientSize,
                                   const QStringList& operators, QWidget* parent)
    : SearchDialog(name, clientSize, parent)
{
    ComboBox1 = new QComboBox(Panel1);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox2 = new QComboBox(Panel1);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox2->addItems(operators);
    Word_Search = new QLineEdit(Panel1);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    RadioMaiuscula =
        caseOption(Panel1, QStringLiteral("RadioMaiuscula"), QStringLiteral("&Maiúsculas"));
    RadioMinuscula =
        caseOption(Panel1, QStringLiteral("RadioMinuscula"), QStringLiteral("Mi&núsculas"));
    RadioIdentico =
        caseOption(Panel1, QStringLiteral("RadioIdentico"), QStringLiteral("&Idêntico"));
    // The three options share Panel1 as parent, so Qt keeps them mutually exclusive and checking
    // one unchecks the others.
    RadioMaiuscula->setChecked(true);

    auto* panel = new QHBoxLayout(Panel1);
    panel->setContentsMargins(6, 4, 6, 4);
    auto* choices = new QGridLayout;
    choices->addWidget(ComboBox1, 0, 0);
    choices->addWidget(ComboBox2, 0, 1);
    choices->addWidget(Word_Search, 1, 0, 1, 2);
    choices->setColumnStretch(0, 3);
    choices->setColumnStretch(1, 2);
    panel->addLayout(choices, 1);
    auto* options = new QVBoxLayout;
    options->setSpacing(0);
    for (QRadioButton* option : {RadioMaiuscula, RadioMinuscula, RadioIdentico})
        options->addWidget(option);
    panel->addLayout(options);

    // The text is tested untrimmed, so a word of blanks enables the button too. The signal comes
    // only when the text changes.
    connect(Word_Search, &QLineEdit::textChanged, this,
            [this](const QString& text) { B_Localiza->setEnabled(!text.isEmpty()); });
}

// The result depends on the case option checked at the time of the call, not only on the
// arguments.
QString WordSearchDialog::Predicado(const QString& operador, const QString& valor) const
{
    return predicate(operador, valor, letterCase()).text;
}

LetterCase WordSearchDialog::letterCase() const
{
    if (RadioMinuscula->isChecked())
        return LetterCase::Lower;
    if (RadioIdentico->isChecked())
        return LetterCase::Exact;
    return LetterCase::Upper;
}

WordSearchDialog::Filter WordSearchDialog::filter() const
{
    const QString column = ComboBox1->currentText();
    const LetterCase letters = letterCase();
    // The word takes the same case as the column expression below, otherwise the two sides could
    // not match: with RadioMaiuscula, "abc" is compared as "ABC" against the upper-cased column.
    const Predicate p =
        predicate(ComboBox2->currentText(), wordInCase(Word_Search->text(), letters), letters);
    const db::FieldType type = m_columnTypes.value(column, db::FieldType::Unknown);
    return {QStringLiteral("WHERE ") + columnExpression(column, type, letters) + QLatin1Char(' ') +
                p.text,
            p.value};
}

void WordSearchDialog::applyFilter()
{
    forms::WaitCursor hourglass;
    const Filter f = filter();
    // The new text goes in before the word is bound, since the parameter belongs to the filter
    // line. Replacing the earlier line keeps repeated searches from piling up conditions.
    Query.setSql(withFilter(Query.sql(), f.line));
    Query.paramByName(wordParameter).setText(f.word);
    Query.open(db::Query::FetchMode::OnDemand);
}

void WordSearchDialog::setWordSearchMode(bool on)
{
    m_wordSearch = on;
    Panel1->setVisible(on);
    Localizar1->setEnabled(on);
}

QVariant WordSearchDialog::openModal(const QStringList& statement, int ResultField,
                                     int DefaultField, int DefaultOperator, pgStyle Style)
{
    // The destructor runs on every way out, including an exception from the opening or from the
    // ResultField check. On a normal return the result is computed first, so currentValue still
    // reads an open query.
    struct CloseAtEnd {
        WordSearchDialog* dialog;
        ~CloseAtEnd()
        {
            dialog->Query.close();
            dialog->reloadRows();
        }
    } closeAtEnd{this};

    Query.close();
    Query.setSql(statement);
    changingRows([this] { Query.open(db::Query::FetchMode::OnDemand); });
    checkResultField(ResultField, QStringLiteral("ResultField"));

    const bool wordSearch = Style == pgWordSearch;
    if (wordSearch) {
        offerColumns(DefaultField);
        // Positions count from 1: DefaultOperator 1 selects index 0, while 0 gives -1 and leaves
        // nothing selected.
        ComboBox2->setCurrentIndex(DefaultOperator - 1);
    }
    setWordSearchMode(wordSearch);

    if (exec() != QDialog::Accepted)
        return QVariant();
    return currentValue(ResultField - 1);
}

bool WordSearchDialog::FormKeyPress(QKeyEvent* event)
{
    if (focusWidget() == Word_Search) {
        // Other keys typed in the edit never reach commandKey.
        if (!isEnter(event))
            return false;
        B_LocalizaClick(); // also with an empty word, while the button is disabled
        if (isVisible())
            grid()->setFocus();
        return true;
    }
    return commandKey(event, true);
}

void WordSearchDialog::offerColumns(int DefaultField)
{
    fillColumns();
    ComboBox1->setCurrentIndex(DefaultField - 1);
}

void WordSearchDialog::fillColumns()
{
    ComboBox1->clear();
    ComboBox1->addItems(rows().fieldNames());
    // Types of an earlier statement must not survive into this one. If two fields share a name,
    // the later type wins.
    m_columnTypes.clear();
    for (int i = 0; i < rows().columnCount(); ++i)
        m_columnTypes.insert(rows().fieldName(i), rows().fieldType(i));
}

void WordSearchDialog::removeColumnChoice(const QString& upperName)
{
    // Counting down keeps the remaining indexes valid, as removing an item shifts those after it.
    // The argument must already be upper-case to match.
    for (int i = ComboBox1->count() - 1; i >= 0; --i)
        if (ComboBox1->itemText(i).toUpper() == upperName)
            ComboBox1->removeItem(i);
}

} // namespace search
