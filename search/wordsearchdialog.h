#pragma once

#include "searchdialog.h"
#include "searchsql.h"

#include <QHash>

class QComboBox;
class QLineEdit;
class QRadioButton;

namespace search
{

// The search panel of the later generations: the column (ComboBox1), the operator (ComboBox2), the
// word (Word_Search) and how letter case is treated; the search replaces the filter line after
// the WHERE marker and binds the word.
class WordSearchDialog : public SearchDialog
{
    Q_OBJECT

public:
    QComboBox* ComboBox1;
    QComboBox* ComboBox2;
    QLineEdit* Word_Search;
    QRadioButton* RadioMaiuscula;
    QRadioButton* RadioMinuscula;
    QRadioButton* RadioIdentico;

    // The predicate of the filter line for an operator item and a word; the word itself is
    // bound, never written into the text.
    QString Predicado(const QString& operador, const QString& valor) const;

    bool wordSearchMode() const { return m_wordSearch; }

protected:
    WordSearchDialog(const QString& name, QSize clientSize, const QStringList& operators,
                     QWidget* parent);

    LetterCase letterCase() const;
    // The filter line of the panel's choices and the text bound to its word.
    struct Filter {
        QString line;
        QString word;
    };
    Filter filter() const;
    // The query's statement with the panel's filter in place of the earlier one, opened.
    void applyFilter();

    void setWordSearchMode(bool on);

    // The Open of the fifth and second generations over a wrapped statement: opens it (an error
    // leaves before the dialog shows), checks ResultField, sets up the search panel for Style,
    // shows the dialog modally and returns column ResultField of the confirmed row or null. The
    // query is closed at the end.
    QVariant openModal(const QStringList& statement, int ResultField, int DefaultField,
                       int DefaultOperator, pgStyle Style);
    // The fifth generation's keys: in the search edit Enter searches (also with an empty word)
    // and moves to the grid; elsewhere F3 searches, Enter confirms and Esc cancels.
    bool FormKeyPress(QKeyEvent* event) override;
    // Fills ComboBox1 and preselects the column (1-based).
    virtual void offerColumns(int DefaultField);
    // ComboBox1 gets the result's column names, in result order; their types are kept for the
    // filters of this run.
    void fillColumns();
    void removeColumnChoice(const QString& upperName);

    bool m_wordSearch = false;

private:
    QHash<QString, db::FieldType> m_columnTypes;
};

} // namespace search
