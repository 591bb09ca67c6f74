#pragma once

#include "wordsearchdialog.h"

// The fifth-generation search dialog: Open wraps the caller's statement between the marker lines,
// shows its rows and returns a column of the row the user confirms. A search that finds exactly
// one row confirms it at once; ROWID is hidden and never offered for searching.
class TF_PesquisaGlobal5 : public search::WordSearchDialog
{
    Q_OBJECT

public:
    explicit TF_PesquisaGlobal5(QWidget* parent = nullptr);

    // Shows the dialog modally over the rows of sql and returns the value of column ResultField
    // (1-based, ROWID counted) of the confirmed row, or null when the user cancels. DefaultField
    // (ROWID counted) and DefaultOperator (1-based) preselect the search; OrderField orders the
    // rows at start. An error of the statement leaves as an exception before the dialog shows.
    QVariant Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                  pgStyle Style, const QString& OrderField = {});

    void B_LocalizaClick() override;

    static const QStringList operators;

protected:
    void FormShow() override;
    void RowsShown() override; // ROWID hidden
    void offerColumns(int DefaultField) override;
};

extern TF_PesquisaGlobal5* F_PesquisaGlobal5;
