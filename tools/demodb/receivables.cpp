// Domestic sales (invoice, order, load list, receivable titles in borderos), the factory
// shop's card receipts and the post-dated cheques customers hand in.
#include "context.h"

#include <array>
#include <map>
#include <tuple>

namespace demodb
{

namespace
{

// cobranca and floating are drawn as a pair, so a given cobranca always comes with the same
// floating.
struct Collection {
    int cobranca;
    int floating;
};

Collection pickCollection(Rng& rng)
{
    static constexpr std::array<Collection, 6> kinds = {Collection{1, 0}, Collection{2, 1},
                                                        Collection{3, 2}, Collection{4, 3},
                                                        Collection{5, 0}, Collection{0, 0}};
    // The weights match the rows above by position: {2, 1} comes up in 35 of 100 draws and {0, 0}
    // in 10.
    return kinds[static_cast<std::size_t>(rng.weighted({10, 35, 25, 10, 10, 10}))];
}

// Writes sales one after another and keeps what spans them: the running numbers, the load being
// filled and the borderos already opened. run() is meant to be called once, since it finishes the
// three tables at the end.
class DomesticSales
{
public:
    explicit DomesticSales(Context& ctx)
        : m_ctx(ctx), m_rng(ctx.rng(0x71)),
          m_bordero(ctx.target, QStringLiteral("kalmo_fin.bordero"),
                    {QStringLiteral("sequencial_bordero"), QStringLiteral("codigo_carteira"),
                     QStringLiteral("data")}),
          m_romaneio(ctx.target, QStringLiteral("kalmo_ven.romaneio"),
                     {QStringLiteral("sequencial_romaneio"),
                      QStringLiteral("sequencial_transportadora"),
                      QStringLiteral("codigo_modalidade_frete")}),
          m_notaSaida(ctx.target, QStringLiteral("kalmo_mat.nota_saida"),
                      {QStringLiteral("sequencial_nota_saida"), QStringLiteral("codigo_empresa"),
                       QStringLiteral("sequencial_pedido"), QStringLiteral("numero_nota"),
                       QStringLiteral("situacao"), QStringLiteral("data_emissao")})
    {
    }

    void run(qint64 titles)
    {
        // sale() never makes more titles than it is given, so the count ends exactly at zero. A
        // cancelled invoice returns 0 and the loop simply tries another sale. A negative count
        // writes no sales but still finishes the tables.
        while (titles > 0)
            titles -= sale(titles);
        m_bordero.finish();
        m_romaneio.finish();
        m_notaSaida.finish();
    }

private:
    // One invoice of meat to a customer, in up to four installments. Returns the titles made.
    int sale(qint64 budget)
    {
        Rng& rng = m_rng;
        const auto& e = m_ctx.empenhos;
        const int empresa = Context::pickCompany(rng);
        const QDate emissao = m_ctx.day(-rng.between(0, 150));
        // Each company has its own series. The map starts a new company at 0, so its first invoice
        // is number 1, and cancelled invoices use up a number as well.
        const int numero = ++m_numeroNota[empresa];

        // Order and load list: our trucks or a hired carrier deliver (we pay the freight, CIF),
        // or the customer fetches the goods (FOB).
        const int pedido = m_ctx.nextPedido++;
        // Drawn for each sale but used only when a new load list is opened. An order added to the
        // current load follows the terms of that load.
        const int modalidade = rng.weighted({70, 30});
        // The first sale must open a load list. After that 45 of 100 sales do, so a load holds a
        // little over two orders on average.
        if (m_romaneioUse == 0 || rng.chance(0.45)) {
            m_romaneioAtual = ++m_romaneioSeq;
            // An index, not an id: it is used with both ctx.transportadoras and
            // ctx.sequencialTransportadora, so the two lists must keep the same order and length.
            m_transportadoraAtual = rng.between(0, int(m_ctx.transportadoras.size()) - 1);
            const bool semTransportadora = rng.chance(0.05);
            m_romaneio.add(
                {integer(m_romaneioAtual),
                 integerOrNull(m_ctx.sequencialTransportadora[std::size_t(m_transportadoraAtual)],
                               !semTransportadora),
                 integer(modalidade)});
            // Freight is ours to pay only if the terms are CIF and a carrier was hired. The flag
            // stays for the later orders on this load.
            m_romaneioCif = modalidade == 0 && !semTransportadora;
            m_romaneioUse = 1;
        } else {
            ++m_romaneioUse;
        }
        // Each order on a CIF load gets its own freight amount. For the others the column is null
        // rather than zero.
        const std::int64_t frete = m_romaneioCif ? rng.cents(350, 6500) : 0;
        m_ctx.pedido->add({integer(pedido), integer(empresa), integer(m_romaneioAtual),
                           m_romaneioCif ? money(frete) : nullMoney()});

        // An invoice cancelled after printing has no titles.
        const bool cancelada = rng.chance(0.02);
        const int notaSaida = ++m_notaSaidaSeq;
        m_notaSaida.add({integer(notaSaida), integer(empresa), integer(pedido), integer(numero),
                         text(cancelada ? QStringLiteral("C") : QStringLiteral("I")),
                         date(emissao)});
        // Shipments are recorded with the carrier's index and the same freight as the order. A
        // cancelled invoice keeps its order and load list but adds no shipment.
        if (m_romaneioCif && !cancelada)
            m_ctx.embarques.push_back({notaSaida, empresa, m_transportadoraAtual, emissao, frete});
        if (cancelada)
            return 0;

        const Party& cliente = Context::pickSkewed(rng, m_ctx.clientes);
        // The draw gives one to four instalments, cut to what is left: with 2 titles to go, a draw
        // of 4 becomes 2. run() calls this only with a positive budget.
        const int parcelas = int(std::min<qint64>(budget, rng.weighted({45, 30, 15, 10}) + 1));
        const std::int64_t total =
            rng.chance(0.15) ? rng.cents(40000, 260000) : rng.cents(900, 40000);
        const int prazo = std::array{7, 14, 21, 28, 30}[std::size_t(rng.between(0, 4))];
        const int empenho = empresa == code::curtume ? 1103 : rng.pick(e.vendasInternas);
        const Collection cobranca = pickCollection(rng);
        // Collections 2 and 3 together weigh 60 of 100, so that share of the sales carries
        // especieBoleto.
        const int especie = cobranca.cobranca == 2 || cobranca.cobranca == 3
                                ? code::especieBoleto
                                : code::especieDuplicata;
        // 0 means no bordero, as real numbers start at 1. The choice is made once, so all
        // instalments of a sale share it.
        const int bordero = rng.chance(0.35) ? borderoFor(emissao) : 0;
        // Customer advances are received before the sale and do not enter the flow.
        const QChar origem = rng.chance(0.03)   ? QLatin1Char('A')
                             : rng.chance(0.07) ? QLatin1Char('M')
                                                : QLatin1Char('N');
        // Decided per sale, so either all instalments are linked to the order or none is.
        const bool linked = rng.chance(0.3);
        std::int64_t rest = total;
        for (int p = 1; p <= parcelas; ++p) {
            // The last instalment takes the remainder, so the cents lost in the division are not
            // missing from the sale: 100000 in three gives 33333, 33333 and 33334.
            const std::int64_t valor = p == parcelas ? rest : total / parcelas;
            rest -= valor;
            Receivable r;
            r.empresa = empresa;
            r.empresaLocal = Context::localCompanyOf(rng, empresa);
            r.cliente = cliente.id;
            // Invoice 42, second instalment, becomes "000042/2".
            r.numero = QStringLiteral("%1/%2").arg(numero, 6, 10, QLatin1Char('0')).arg(p);
            r.especie = especie;
            r.empenho = empenho;
            r.bordero = bordero;
            r.cobranca = cobranca.cobranca;
            r.floating = cobranca.floating;
            r.origem = origem;
            r.emissao = emissao;
            // Terms count from the issue date for each instalment: 28 days in three parts fall due
            // after 28, 56 and 84 days.
            r.vencimento = emissao.addDays(prazo * p);
            r.valor = valor;
            const int titulo = writeReceivable(m_ctx, rng, r);
            if (linked)
                m_ctx.relacionamentoTituloReceber->add({integer(titulo), integer(pedido)});
        }
        return parcelas;
    }

    // Titles handed to the bank go in the week's bordero of a portfolio.
    int borderoFor(QDate emissao)
    {
        const int carteira = m_rng.weighted({60, 20, 15, 5}) + 1;
        // dayOfWeek() runs from 1 for Monday to 7 for Sunday, so a Wednesday goes back two days
        // and a Sunday six. All days of a week share one key.
        const QDate monday = emissao.addDays(1 - emissao.dayOfWeek());
        // A bigger company sends more borderos a week.
        const int lote = m_rng.between(1, m_ctx.volume.escala);
        // The 0 is a placeholder: only a new key gets a number and a row, so each bordero is
        // written once and later titles reuse its number.
        auto [it, added] = m_borderos.try_emplace({carteira, monday, lote}, 0);
        if (added) {
            it->second = ++m_borderoSeq;
            m_bordero.add({integer(it->second), integer(carteira), date(monday.addDays(1))});
        }
        return it->second;
    }

    Context& m_ctx;
    Rng m_rng;
    TableWriter m_bordero, m_romaneio, m_notaSaida;
    // Bordero number by portfolio, Monday of the week and batch within that week.
    std::map<std::tuple<int, QDate, int>, int> m_borderos;
    std::map<int, int> m_numeroNota;
    int m_borderoSeq = 0, m_romaneioSeq = 0, m_notaSaidaSeq = 0;
    // The load being filled: its number, how many orders it has and the index of its carrier.
    // m_romaneioUse is 0 only before the first sale.
    int m_romaneioAtual = 0, m_romaneioUse = 0, m_transportadoraAtual = 0;
    bool m_romaneioCif = false;
};

// The factory shop's card sales. Debit and meal-voucher receipts are settled when the sale is
// made; credit receipts fall due a month later, instalment by instalment.
qint64 writeCardReceipts(Context& ctx, qint64 titles)
{
    Rng rng = ctx.rng(0x72);
    TableWriter cupom(ctx.target, QStringLiteral("kalmo_pdv.cupom_recebimento"),
                      {QStringLiteral("id_cupom_recebimento"), QStringLiteral("id_cartao_tarifa")});
    qint64 made = 0;
    int id = 0;
    while (made < titles) {
        // Gives 1 to 4. Types 1 and 4 are settled at once, 2 falls due in one payment and 3 is
        // paid in instalments.
        const int tarifa = rng.weighted({40, 35, 15, 10}) + 1;
        cupom.add({integer(++id), integer(tarifa)});
        const bool naEmissao = tarifa == 1 || tarifa == 4;
        // Type 3 is cut to the titles still wanted, so it may end up with a single instalment.
        // This keeps the result equal to the number asked for.
        const int parcelas =
            tarifa == 3 ? int(std::min<qint64>(rng.between(2, 3), titles - made)) : 1;
        const QDate emissao = ctx.day(-rng.between(0, 60));
        const std::int64_t total = rng.cents(35, 950);
        std::int64_t rest = total;
        for (int p = 1; p <= parcelas; ++p) {
            Receivable r;
            r.empresa = r.empresaLocal = code::matriz;
            r.cliente = ctx.consumidorFinal.id;
            r.numero = QStringLiteral("CUPOM %1/%2").arg(id).arg(p);
            r.especie = tarifa == 1 ? code::especieCartaoDebito : code::especieCartaoCredito;
            r.empenho = ctx.empenhos.vendasInternas[0];
            r.cupom = id;
            r.origem = QLatin1Char('P');
            r.emissao = emissao;
            r.vencimento = naEmissao ? emissao.addDays(1) : emissao.addDays(30 * p);
            // Same split as for invoices: the last instalment takes the remainder and the receipt
            // keeps its exact total.
            r.valor = p == parcelas ? rest : total / parcelas;
            rest -= r.valor;
            // The flag tells writeReceivable() which titles were settled with the sale.
            writeReceivable(ctx, rng, r, naEmissao);
        }
        made += parcelas;
    }
    cupom.finish();
    return made;
}

void writeCheques(Context& ctx)
{
    Rng rng = ctx.rng(0x73);
    TableWriter cheque(ctx.target, QStringLiteral("kalmo_fin.cheque_pre"), chequePreColumns());
    TableWriter baixa(ctx.target, QStringLiteral("kalmo_fin.baixa_cheque_pre"),
                      baixaChequePreColumns());
    baixa.setParent(&cheque);
    const QDate& hoje = ctx.hoje;
    for (int id = 1; id <= ctx.volume.per(50); ++id) {
        const int empresa = Context::pickCompany(rng);
        const QDate data = ctx.day(-rng.between(0, 60));
        const QDate vencimento = data.addDays(rng.between(10, 90));
        const std::int64_t valor = rng.cents(450, 32000);
        cheque.add({integer(id), integer(empresa), integer(Context::localCompanyOf(rng, empresa)),
                    integer(Context::pickSkewed(rng, ctx.clientes).id),
                    integer(code::especieChequePre), integer(rng.pick(ctx.empenhos.vendasInternas)),
                    integer(rng.between(100000, 999999)), date(data), date(vencimento),
                    money(valor)});
        // Deposited on the good-for day and cleared; a few bounced and are still open.
        if (vencimento < hoje) {
            if (rng.chance(0.93))
                baixa.add({integer(id),
                           date(std::min(Context::workingDay(vencimento.addDays(1)), hoje)),
                           money(valor)});
        } else if (rng.chance(0.02)) {
            baixa.add({integer(id), date(hoje), money(valor)}); // swapped for cash
        }
    }
    cheque.finish();
    baixa.finish();
}

} // namespace

// Card receipts come first with a capped share, and domestic sales fill the rest of the target.
// Both stop exactly at their count. Cheques have their own table and are not part of that budget.
void generateReceivables(Context& ctx)
{
    ctx.phase(QStringLiteral("títulos a receber"));
    // Read before any title is written here, so it holds only what earlier parts left to do.
    const qint64 budget = receivableTitlesFor(ctx.volume.escala) - ctx.titulosReceber;
    const qint64 card = writeCardReceipts(ctx, std::min<qint64>(budget, ctx.volume.per(120)));
    DomesticSales(ctx).run(budget - card);
    writeCheques(ctx);
}

} // namespace demodb
