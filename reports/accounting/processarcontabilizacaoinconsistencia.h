#pragma once

#include "binding.h"
#include "singleform5.h"

#include <QPointer>
#include <QString>
#include <memory>

class QFrame;
class QLabel;
class QPrinter;
class TDBGrid;
class TF_Erro;

namespace db
{
class Query;
}

namespace report
{
class Report;
}

// The inconsistencies the database recorded for a refused accounting posting, in a grid with
// the row count below it, and printable as "Relação Inconsistências Contabilização". The error
// dialog creates it for one refused posting and clears the rows once it is released.
class TF_ProcessarContabilizacaoInconsistencia : public TF_Single_Form5
{
    Q_OBJECT

public:
    explicit TF_ProcessarContabilizacaoInconsistencia(QWidget* parent = nullptr);
    ~TF_ProcessarContabilizacaoInconsistencia() override;

    QFrame* ToolButton1;
    QToolButton* B_Imprime;
    db::Query* Q_Inconsistencia;
    TDBGrid* cxGrid1;
    QLabel* L_Total; // the grid's footer: "Total:" and the row count

    // The header texts of the printout, filled at creation.
    QString sEmpresaContabil;
    QString sPeriodoContabil;

    // The printable layout over Q_Inconsistencia, built on first use.
    report::Report& Relatorio();

    // Opens Q_Inconsistencia again and shows its rows.
    void reabre();

    // Prints the layout on the default printer.
    virtual void B_ImprimeClick();
    // Prints on the given printer (a PDF file printer in tests).
    void imprime(QPrinter& printer);

    // The grid's footer text for a row count: "Total:" and the count with thousands separators.
    static QString textoTotal(int linhas);

protected:
    void FormShow() override;

private:
    void FormCreate();
    void RelatorioBeforePrint(report::Report& r);
    void atualizaGrade();

    std::unique_ptr<report::Report> m_relatorio;
};

// The list made last; null once it is released.
extern QPointer<TF_ProcessarContabilizacaoInconsistencia> F_ProcessarContabilizacaoInconsistencia;

namespace accounting
{
// The printout's layout and the names its code reaches in it, checked when it is read.
struct LayoutDaRelacao {
    static constexpr const char* arquivo = ":/accounting/layouts/relatorio.json";
    static constexpr const char* linhas = "Q_Relatorio";
    static constexpr const char* inicio = "RelatorioBeforePrint";
    static constexpr const char* empresa = "pplbEmpresa";
    static constexpr const char* periodo = "pplbPeriodo";
    static report::Binding vinculos();
};

// Makes erro list a refused posting's inconsistencies in this window: created owned by the
// library's application object, the list opened again, shown modally only when it has rows,
// and released before returning.
void instalaListaInconsistencias(TF_Erro& erro);
} // namespace accounting
