#pragma once

// What changed since an earlier run of the synthetic report: the earlier run's rows (a CSV that
// kalmo-fluxo wrote, or the rows the form keeps of its last output), checked against the options
// of the run under way, and the difference of each line and amount column between the two.
#include "dinheiro.h"
#include "documentosfluxo.h"
#include "faixas.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <stdexcept>
#include <vector>

namespace cashflow
{

struct Parametros;

// The six amount columns of a line, in FiguraFluxo::Coluna's order.
using ValoresDaLinha = std::array<Dinheiro, kNumeroDeColunasFluxo>;

// A line of a synthetic run: the overdue line, a day, or what falls due after the period.
struct LinhaDaEmissao {
    Faixa faixa = Faixa::Periodo;
    QDate dia; // a day line's
    ValoresDaLinha valores;
};

// A synthetic run as its rows tell it: the options its figures were made with and its lines in
// the report's order.
struct EmissaoFluxo {
    QString empresaLocal; // as the rows carry it: "< Todas >" or the code
    QString empresa;
    QDate inicio;
    QDate fim;
    QDate dataBase;
    bool vencidos = false;
    bool previsaoCompras = false;
    bool previsaoGado = false;
    bool previsaoComissao = false;
    bool previsaoFrete = false;
    std::vector<LinhaDaEmissao> linhas;

    // The options of a run about to be made, without lines.
    static EmissaoFluxo de(const Parametros& p);
};

// The columns of the daily query's rows, in order: what a CSV of the synthetic report holds.
QStringList colunasDaEmissao();

// A line of the daily query from its row (the columns named by colunasDaEmissao, in any order).
class LeituraDaEmissao
{
public:
    explicit LeituraDaEmissao(const QStringList& colunas);
    LinhaDaEmissao le(const std::vector<QVariant>& linha) const;

private:
    int m_ordem, m_data;
    std::array<int, kNumeroDeColunasFluxo> m_valores;
};

// An earlier run that cannot be compared with: a file that cannot be read, is not the synthetic
// report's rows, is damaged, or was made with other options. The message names the file and says
// what is wrong.
class ComparacaoInvalida : public std::runtime_error
{
public:
    explicit ComparacaoInvalida(const QString& mensagem);
    QString mensagem() const { return QString::fromStdString(what()); }
};

// Reads the rows of a synthetic run from a CSV written by kalmo-fluxo (or kept by the form): the
// header must be the daily query's, every line whole, every amount a number, each line once, and
// the options the same on every line. Throws ComparacaoInvalida.
EmissaoFluxo leEmissao(const QString& caminho);

// Refuses (ComparacaoInvalida, naming the file) an earlier run made for other companies, other
// overdue or forecast options, or for a period without a day in common with the one of p. The
// dates may differ otherwise: a saved setting run every morning moves them.
void verificaOpcoes(const EmissaoFluxo& anterior, const Parametros& p, const QString& caminho);

// Where the report form keeps the rows of its last synthetic output of each saved setting: the
// user's data folder (kalmo/fluxo-emissoes), never the ERP's database.
QString pastaDasEmissoes();
// The file of a saved setting's last run in that folder ("sem-modelo.csv" for no setting): the
// name is encoded, so that no name a user types reaches outside the folder.
QString arquivoDaEmissao(const QString& pasta, const QString& modelo);

// One amount that changed: its line and column, and by how much.
struct Mudanca {
    FiguraFluxo figura;
    Dinheiro valor;

    // "30/12 Contas Pagar +412.300,00": the day (or "VENCIDOS", "A VENCER"), the column's heading
    // and the signed amount as the report prints money.
    QString texto() const;
};

// A line of either run whose amounts differ, with the difference of each column (now minus
// before).
struct DiferencaDaLinha {
    Faixa faixa = Faixa::Periodo;
    QDate dia;
    ValoresDaLinha diferencas;

    // What the difference does to the day's net: receipts less the counted expenses.
    Dinheiro saldoDoDia() const;
};

// Two runs side by side. The lines compared are those both runs cover: the overdue line when
// both periods start on the same day, the after-period line when both end on the same day, and
// the days within both periods (with the days before the start, when both start on the same
// day). A line missing from one run counts as zeros there.
class ComparacaoFluxo
{
public:
    ComparacaoFluxo(EmissaoFluxo anterior, const EmissaoFluxo& atual);

    const EmissaoFluxo& anterior() const { return m_anterior; }
    // The lines with a difference, in the report's order.
    const std::vector<DiferencaDaLinha>& linhas() const { return m_linhas; }
    // The largest changes by amount, largest first (ties in the report's order).
    std::vector<Mudanca> maiores(std::size_t quantas = 10) const;
    // What was compared: the earlier run's period and base date, and the days when the periods
    // differ.
    QString descricao() const;

private:
    EmissaoFluxo m_anterior;
    QDate m_inicio; // the days both periods hold
    QDate m_fim;
    bool m_mesmoInicio = true;
    bool m_mesmoFim = true;
    std::vector<DiferencaDaLinha> m_linhas;
};

} // namespace cashflow
