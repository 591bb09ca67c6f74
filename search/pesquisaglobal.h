#pragma once

#include "searchdialog.h"
#include "searchsql.h"

#include <QList>

class QGroupBox;
class QLineEdit;
class QRadioButton;

// The first-generation search dialog. The caller writes the statement of Query itself (with a text
// parameter WordSearch when WordSearch is set), sets ResultField and WordSearch and calls Open.
// The search binds :WordSearch to the pattern of the chosen mode; a title click re-sorts by
// rewriting the statement, toggling between ascending and descending.
class TF_PesquisaGlobal : public search::SearchDialog
{
    Q_OBJECT

public:
    explicit TF_PesquisaGlobal(QWidget* parent = nullptr);

    int ResultField = 1;
    bool WordSearch = false;
    // Every column of the row confirmed last, in column order; a cancel leaves it as it was.
    QList<QVariant> Results;

    QGroupBox* RadioGroupModo; // "Modo de Pesquisa:"
    QRadioButton* RadioConteudo;
    QRadioButton* RadioIniciado;
    QRadioButton* RadioFinalizado;
    QLineEdit* Word_Search;
    QToolButton* B_Pesquisa;
    QAction* Pesquisar1;

    // Shows the dialog modally over the rows of Query; returns column ResultField (1-based) of
    // the confirmed row, or null on cancel. Fails with a clear message, before showing, when
    // WordSearch is set and the statement has no parameter WordSearch, or when ResultField is not
    // one of its columns.
    QVariant Open();
    // After an OK: column index (1-based) of the confirmed row.
    QVariant GetResults(int index) const;

    void B_LocalizaClick() override; // the search (B_Pesquisa)

protected:
    void FormShow() override;
    bool FormKeyPress(QKeyEvent* event) override;
    bool searchEnabled() const override;
    void DBGrid1TitleClick(int column) override;

private:
    search::SearchMode mode() const;
    void bindWord();
};

extern TF_PesquisaGlobal* F_PesquisaGlobal;
