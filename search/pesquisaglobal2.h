#pragma once

#include "wordsearchdialog.h"

// The second-generation search dialog: as the fifth without a start order, quick pick or ROWID
// rule, with its own operator order ("Contendo" first) and the search button B_Pesquisa on the
// search panel, always enabled.
class TF_PesquisaGlobal2 : public search::WordSearchDialog
{
    Q_OBJECT

public:
    explicit TF_PesquisaGlobal2(QWidget* parent = nullptr);

    QToolButton* B_Pesquisa;

    // As TF_PesquisaGlobal5::Open without the start order; every column is offered and shown.
    QVariant Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                  pgStyle Style);

    void B_LocalizaClick() override;

    static const QStringList operators;

protected:
    void FormShow() override;
    bool FormKeyPress(QKeyEvent* event) override;
};

extern TF_PesquisaGlobal2* F_PesquisaGlobal2;
