#pragma once

#include "demodata.h"
#include "rng.h"
#include "tablewriter.h"

#include <QDate>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace demodb
{

// Fixed codes shared by the parts of the generator.
namespace code
{
// Companies: 1 the head office, 2 and 3 its branches, 4 an associated tannery that keeps its
// books on the head office's chart, 5 a farming company the users are not permitted to see.
constexpr int matriz = 1, filialNorte = 2, filialSul = 3, curtume = 4, agropecuaria = 5;

constexpr int indiceReal = 1, indiceDolar = 2, indiceEuro = 3;

// Title kinds.
constexpr int especieDuplicata = 1, especieBoleto = 2, especieCartaoCredito = 3,
              especieCartaoDebito = 4, especieChequePre = 5, especieAdiantamento = 6,
              especieContratoCambio = 7, especieFaturaExportacao = 8, especieNotaProdutor = 9,
              especieGuiaImposto = 10, especieRecibo = 11, especieFolha = 12;

// Bank movement kinds.
constexpr int movChequePreEmitido = 1, movDeposito = 2, movTedRecebida = 3, movTedEnviada = 4,
              movTarifa = 5, movChequeCompensado = 6;

constexpr int ocorrenciaAdiantamentoCompensado = 15;

// Entity types (codigo_tipo_entidade 4 carriers, 6 livestock agents, as the forecasts expect).
constexpr int tipoCliente = 1, tipoFornecedor = 2, tipoProdutor = 3, tipoTransportadora = 4,
              tipoRepresentante = 5, tipoAssessor = 6;
} // namespace code

// The empenhos by use; each is a cost classification code that also numbers the account of the
// chart of accounts it posts to.
struct EmpenhoSet {
    std::vector<int> vendasInternas; // meat, offal, by-products sold at home
    int exportacao = 0;
    std::vector<int> gado;          // cattle purchases (cash-flow column P)
    int adiantamentoPecuarista = 0; // column P as well
    std::vector<int> insumos;       // packaging, inputs, spices
    std::vector<int> fretes;        // column F
    std::vector<int> comissoes;     // column O
    std::vector<int> pessoal;       // payroll and social charges
    std::vector<int> impostos;
    std::vector<int> utilidades;  // energy, water, maintenance, administration
    std::vector<int> financeiras; // bank fees, interest
    int cambio = 0;               // settlement of exchange contracts
    int transferenciaEnviada = 0; // outside the cash flow
    int transferenciaRecebida = 0;
};

struct Party {
    int id = 0; // entity id; customers and suppliers use it as their code too
    QString name;
};

struct BankAccount {
    int id = 0;
    int empresa = 0;
    int indice = code::indiceReal;
    bool fluxo = true;
    bool ativa = true;
    bool cheques = true; // a bank account (the cash boxes issue no cheques)
};

// Counts per unit of scale: every kind of document grows linearly with the scale.
struct Volume {
    int escala = 1;
    int per(int perUnit) const { return perUnit * escala; }
};

// Shared state of one generation run: options, dates, the master data every part refers to,
// and the running keys of the tables filled by more than one part.
struct Context {
    Context(WriteTarget& writeTarget, const Options& options, const ProgressFn& progressFn);

    WriteTarget& target;
    Options options;
    ProgressFn progress;
    Volume volume;
    QDate hoje; // the reference date

    QDate day(int offset) const { return hoje.addDays(offset); }
    // The day itself when it is a working day, else the next Monday.
    static QDate workingDay(QDate d);
    // Per-part generator: the same for the same seed, whatever the other parts do.
    Rng rng(std::uint64_t part) const { return Rng(options.semente).fork(part); }
    // A party where the first ones are picked far more often (a few big customers, many small).
    static const Party& pickSkewed(Rng& rng, const std::vector<Party>& parties)
    {
        const double u = rng.unit();
        return parties[static_cast<std::size_t>(u * u * static_cast<double>(parties.size()))];
    }
    // The company of a sales document, by the companies' weight in the group's trade.
    static int pickCompany(Rng& rng);
    // Branch documents are now and then kept by the head office's finance department.
    static int localCompanyOf(Rng& rng, int empresa);
    void phase(const QString& name);

    // Master data.
    std::vector<int> empresasOperacionais; // companies that issue documents
    std::map<int, std::vector<BankAccount>> contasPorEmpresa;
    EmpenhoSet empenhos;
    std::map<int, int> contaMatriz; // empenho -> key of the head office's account
    std::vector<Party> clientes, importadores, fornecedores, produtores, servicos;
    Party consumidorFinal;              // the factory shop's walk-in customers
    std::vector<Party> transportadoras; // id = entity id; sequencial below
    std::vector<int> sequencialTransportadora;
    std::vector<Party> representantes; // id = codigo_representante; entity in entidadeRep
    std::vector<int> entidadeRepresentante;
    std::vector<Party> assessores;
    std::vector<int> formasPagamento; // codes of kalmo_mat.forma_pagamento
    std::map<int, int> diasFormaPagamento;
    std::vector<double> cotacaoDolar; // index i: quote of day(i - historyDays)
    static constexpr int historyDays = 400;
    double dolar(QDate d) const;

    // Keys handed out across parts.
    int nextTituloReceber = 1;
    qint64 titulosReceber = 0;
    int nextTituloPagar = 1;
    int nextNotaEntrada = 1;
    int nextPedido = 1;
    qint64 titulosPagar = 0;
    // Cattle orders, their settlements and the producers' invoice numbers written so far, and
    // the freight and commission accounts' entries and closings.
    int ordensGado = 0;
    int acertos = 0;
    int notaProdutor = 4000;
    int lancamentosEntidade = 0;
    int lancamentosAgente = 0;
    int fechamentos = 0;
    int calculosComissao = 0;

    // Receivable titles and their settlements, written by the export and the sales parts.
    std::unique_ptr<TableWriter> tituloReceber, baixaTituloReceber, relacionamentoTituloReceber,
        pedido;

    // Payables are written by several parts; settlements and allocation lines follow them.
    std::unique_ptr<TableWriter> tituloPagar, custoTituloPagar, baixaTituloPagar,
        correcaoTituloPagar;
    // Payables due around today that the electronic payments pick up: (account, day) -> titles.
    struct ItemPagamento {
        int titulo;
        std::int64_t valor;
    };
    std::map<std::pair<int, QDate>, std::vector<ItemPagamento>> pagamentosEletronicos;
    // Outgoing invoices shipped at our expense (CIF), for the carriers' freight bills.
    struct Embarque {
        int notaSaida;
        int empresa;
        int transportadora; // index into transportadoras
        QDate data;
        std::int64_t frete;
    };
    std::vector<Embarque> embarques;
    std::unique_ptr<TableWriter> notaEntrada, vencimentosNota;
};

// One receivable title; written through Context::tituloReceber.
struct Receivable {
    int empresa = 0;
    int empresaLocal = 0;
    int cliente = 0;
    QString numero;
    int especie = code::especieDuplicata;
    int empenho = 0;
    int bordero = 0;  // 0 = none
    int cobranca = 0; // collection kind, 0 = none
    int floating = 0; // its floating days
    int cupom = 0;    // point-of-sale receipt, 0 = none
    QChar origem = QLatin1Char('N');
    QDate emissao, vencimento;
    std::int64_t valor = 0;
    bool settle = true; // false: stays open whatever its date
};

// Writes the title and settles it as the customer would have paid it by today; settledAtIssue
// for receipts that the card company pays at once. Returns its key.
int writeReceivable(Context& ctx, Rng& rng, const Receivable& r, bool settledAtIssue = false);

// One payable title with its allocation lines; written through Context::tituloPagar.
struct Payable {
    int empresa = 0;
    int empresaLocal = 0;
    int fornecedor = 0;
    int favorecido = 0; // 0 = none
    QString numero;
    int especie = code::especieDuplicata;
    int notaEntrada = 0; // 0 = none
    int indice = code::indiceReal;
    QChar aprovacao = QLatin1Char('A');
    QChar origem = QLatin1Char('N');
    QDate emissao, vencimento;
    std::int64_t valor = 0;
    struct Line {
        int empenho;
        std::int64_t valor;
        bool valorPresent = true;
    };
    std::vector<Line> linhas;
};

// Writes the payable, its allocation lines, and settles it as it would have been by today.
// Returns its key.
int writePayable(Context& ctx, Rng& rng, const Payable& p, bool settle = true);

// Writes a payable and settles it: as of today in the usual window (writePayable), as the years
// settled it in the history.
using PayableFn = std::function<int(const Payable&)>;

// Cattle purchase orders with their lots and payment instalments, and their settlements with the
// producer's invoice and payables; written by the cattle part and the history.
class CattleOrders
{
public:
    explicit CattleOrders(Context& ctx);
    // The order of a producer's lots slaughtered on the day, its lots and payment instalments.
    // Returns its value in cents.
    std::int64_t order(Rng& rng, int id, int empresa, int dono, QDate abate,
                       const QString& situacao, QChar tipoAbate);
    // Settles the order last written on the day: now and then a cancelled settlement first, the
    // producer's invoice, and one payable per instalment (numbers with the prefix) through pagar.
    void settle(Rng& rng, int id, int empresa, int dono, QDate abate, QDate dataAcerto,
                std::int64_t valor, const QString& prefixo, const PayableFn& pagar);
    void finish();

private:
    Context& m_ctx;
    TableWriter m_ordem, m_item, m_parcela, m_acerto, m_acertoPagamento, m_acertoNota, m_notaOrdem;
    std::size_t m_plan = 0;
};

// Freight and commission accounts of the years before the usual window: carriers' shipments and
// cattle trucks, livestock agents' commissions, billed each fortnight, and the representatives'
// monthly commissions, at the usual window's volume. Every entry is billed and paid, the bills
// through pagar.
void writeOldFreightAndCommissions(Context& ctx, Rng& rng, int anos, const PayableFn& pagar);

// The columns of the tables that more than one part writes, in the order their rows give them.
QStringList chequePreColumns();
QStringList baixaChequePreColumns();
QStringList movimentoBancarioColumns();
// The accounts post-dated cheques are issued from: active, in reais, in the flow, with cheques.
std::vector<BankAccount> chequeAccounts(const Context& ctx);

// The parts, in the order they run.
void generateMasterData(Context& ctx);
void generateBanking(Context& ctx);
void generateExports(Context& ctx);
void generateReceivables(Context& ctx);
void generateCattle(Context& ctx);
void generatePayables(Context& ctx);
void generateSupplyOrders(Context& ctx);
void generateFreightAndCommissions(Context& ctx);
void generateElectronicPayments(Context& ctx);
void generateHistory(Context& ctx); // last: its keys follow everyone else's

} // namespace demodb
