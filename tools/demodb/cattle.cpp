// Cattle purchase orders: the lots bought from producers, their payment instalments, the
// settlements after slaughter with the producer's invoice and payables, and advances.
#include "context.h"

#include <cmath>

namespace demodb
{

namespace
{

// Ranges from which order draws the weight and price of a lot. Weight times price gives the value
// per head, for example 20 arrobas at 300.00 make 6,000.00.
struct Lot {
    const char* categoria;
    double pesoMin, pesoMax;   // arrobas per head
    double precoMin, precoMax; // reais per arroba
};

const Lot lots[] = {{"BOI", 17.0, 22.5, 285.0, 330.0},
                    {"VACA", 12.5, 17.0, 255.0, 300.0},
                    {"NOVILHA", 12.0, 15.5, 270.0, 315.0}};

// Payment plans: (payment term key, days after slaughter, percentage in hundredths).
struct Installment {
    int forma;
    int dias;
    // Each plan must add up to 10000, which is why the plan in thirds ends with 3334. Days count
    // from the slaughter date, not from the settlement.
    int centesimos;
};
const std::vector<std::vector<Installment>> plans = {
    {{1, 1, 10000}},
    {{6, 30, 10000}},
    {{3, 15, 5000}, {6, 30, 5000}},
    {{2, 10, 3333}, {4, 20, 3333}, {6, 30, 3334}},
    {{1, 0, 3000}, {6, 30, 7000}},
};

} // namespace

// The column lists here fix the order in which order and settle pass their values to add, so a
// column added or moved must be changed in both places.
CattleOrders::CattleOrders(Context& ctx)
    : m_ctx(ctx), m_ordem(ctx.target, QStringLiteral("kalmo_pec.ordem_compra_gado"),
                          {QStringLiteral("id_ordem_compra_gado"), QStringLiteral("codigo_empresa"),
                           QStringLiteral("id_entidade_proprietario"), QStringLiteral("situacao"),
                           QStringLiteral("tipo_abate"), QStringLiteral("data_abate")}),
      m_item(ctx.target, QStringLiteral("kalmo_pec.item_ordem_compra_gado"),
             {QStringLiteral("id_ordem_compra_gado"), QStringLiteral("quantidade"),
              QStringLiteral("peso_medio"), QStringLiteral("valor_arroba")}),
      m_parcela(ctx.target, QStringLiteral("kalmo_pec.forma_pagamento_ordem_compra"),
                {QStringLiteral("id_ordem_compra_gado"), QStringLiteral("codigo_forma_pagamento"),
                 QStringLiteral("data"), QStringLiteral("porcentagem")}),
      m_acerto(ctx.target, QStringLiteral("kalmo_pec.acerto"),
               {QStringLiteral("id_acerto"), QStringLiteral("id_ordem_compra_gado"),
                QStringLiteral("cancelado"), QStringLiteral("data")}),
      m_acertoPagamento(ctx.target, QStringLiteral("kalmo_pec.acerto_forma_pagamento"),
                        {QStringLiteral("id_acerto"), QStringLiteral("sequencial_titulo_pagar")}),
      m_acertoNota(ctx.target, QStringLiteral("kalmo_pec.acerto_nota_fiscal"),
                   {QStringLiteral("id_acerto"), QStringLiteral("sequencial_nota_entrada"),
                    QStringLiteral("tipo_nota")}),
      m_notaOrdem(
          ctx.target, QStringLiteral("kalmo_mat.nota_entrada_ordem_compra_gado"),
          {QStringLiteral("sequencial_nota_entrada"), QStringLiteral("id_ordem_compra_gado")})
{
}

// Writes the order with its lots and planned instalments and returns the total in cents. It also
// leaves the chosen plan in m_plan, which settle reads, so an order must be settled before the
// next one is written.
std::int64_t CattleOrders::order(Rng& rng, int id, int empresa, int dono, QDate abate,
                                 const QString& situacao, QChar tipoAbate)
{
    m_ordem.add({integer(id), integer(empresa), integer(dono), text(situacao),
                 text(QString(tipoAbate)), date(abate)});

    double valorOrdem = 0;
    // Lots are taken from the start of the table: half of the orders have only BOI, 35 percent add
    // VACA and 15 percent have all three.
    const int categorias = rng.weighted({50, 35, 15}) + 1;
    for (int c = 0; c < categorias; ++c) {
        const Lot& lot = lots[c];
        const int cabecas = rng.between(12, 110);
        // Rounded before use, so that the total is computed from the same two-decimal weight and
        // price that the row stores.
        const double peso =
            std::round((lot.pesoMin + rng.unit() * (lot.pesoMax - lot.pesoMin)) * 100) / 100;
        const double preco =
            std::round((lot.precoMin + rng.unit() * (lot.precoMax - lot.precoMin)) * 100) / 100;
        m_item.add({integer(id), number(cabecas), number(peso), number(preco)});
        valorOrdem += cabecas * peso * preco;
    }

    // One weight for each entry of plans; a new plan needs a weight here too.
    m_plan = std::size_t(rng.weighted({30, 25, 25, 10, 10}));
    for (const Installment& inst : plans[m_plan]) {
        // Entered with the time of day; a rare instalment never got its date.
        const QDateTime quando(abate.addDays(inst.dias), QTime(rng.between(7, 18), 0));
        // A missing date is still passed as a DateTime value, only a null one, so the column keeps
        // its type.
        m_parcela.add({integer(id), integer(inst.forma),
                       rng.chance(0.01) ? db::BoundValue{db::FieldType::DateTime, QVariant()}
                                        : db::BoundValue{db::FieldType::DateTime, QVariant(quando)},
                       number(inst.centesimos / 100.0)});
    }
    // Rounded once, on the sum: 12 head at 17.25 arrobas and 300.10 make 62,120.70, returned as
    // 6212070.
    return static_cast<std::int64_t>(std::llround(valorOrdem * 100));
}

// Turns an order into a settlement, a producer's invoice and one payable per instalment. Call it
// right after order for the same id, since the instalments come from m_plan. The payables go
// through the pagar callback, whose result is the id used to link them.
void CattleOrders::settle(Rng& rng, int id, int empresa, int dono, QDate abate, QDate dataAcerto,
                          std::int64_t valor, const QString& prefixo, const PayableFn& pagar)
{
    // The cancelled settlement takes an id of its own and the valid one takes the next: after 7,
    // the cancelled one is 8 and the valid one 9.
    if (rng.chance(0.05)) // a settlement redone after a weighing mistake
        m_acerto.add({integer(++m_ctx.acertos), integer(id), integer(1), date(dataAcerto)});
    const int idAcerto = ++m_ctx.acertos;
    m_acerto.add({integer(idAcerto), integer(id), integer(0), date(dataAcerto)});
    // This counter holds the next free number, while acertos and notaProdutor hold the last one
    // used, hence the different increments.
    const int nota = m_ctx.nextNotaEntrada++;
    const int notaProdutor = ++m_ctx.notaProdutor;
    // The writers in ctx must have been set up before this runs. The link to the order in this row
    // and the one in m_notaOrdem are drawn separately, so an invoice can have both, one or
    // neither.
    m_ctx.notaEntrada->add({integer(nota), integer(empresa), integer(notaProdutor), nullInteger(),
                            nullInteger(), integerOrNull(id, rng.chance(0.3))});
    m_acertoNota.add({integer(idAcerto), integer(nota), text(QStringLiteral("P"))});
    if (rng.chance(0.4))
        m_notaOrdem.add({integer(nota), integer(id)});
    const auto& plan = plans[m_plan];
    std::int64_t rest = valor;
    for (std::size_t i = 0; i < plan.size(); ++i) {
        Payable p;
        p.empresa = p.empresaLocal = empresa;
        p.fornecedor = dono;
        p.numero = QStringLiteral("%1NFP %2/%3").arg(prefixo).arg(notaProdutor).arg(i + 1);
        p.especie = code::especieNotaProdutor;
        p.notaEntrada = nota;
        p.origem = QLatin1Char('G');
        p.emissao = dataAcerto;
        p.vencimento = abate.addDays(plan[i].dias);
        // The last instalment takes what is left, so that the payables add up to valor despite
        // integer division. For 10001 cents on the plan in thirds they are 3333, 3333 and 3335.
        p.valor = i + 1 == plan.size() ? rest : valor * plan[i].centesimos / 10000;
        rest -= p.valor;
        // The rural social security contribution withheld is a line of its own.
        const std::int64_t funrural = p.valor * 15 / 1000;
        // The withheld part is 1.5 percent, rounded down, and the other line is the remainder, so
        // the two always add up to the payable: 3333 cents split into 3284 and 49.
        p.linhas = {{2101, p.valor - funrural}, {2403, funrural}};
        const int titulo = pagar(p);
        m_acertoPagamento.add({integer(idAcerto), integer(titulo)});
        m_ctx.vencimentosNota->add({integer(nota), integer(titulo)});
    }
}

void CattleOrders::finish()
{
    // Orders are finished before the rows that refer to them, and settlements before their
    // payments and invoices.
    for (TableWriter* w : {&m_ordem, &m_item, &m_parcela, &m_acerto, &m_acertoPagamento,
                           &m_acertoNota, &m_notaOrdem})
        w->finish();
}

void generateCattle(Context& ctx)
{
    ctx.phase(QStringLiteral("compras de gado"));
    Rng rng = ctx.rng(0x91);
    CattleOrders ordens(ctx);
    TableWriter ocorrencia(ctx.target, QStringLiteral("kalmo_fin.historico_ocorrencia"),
                           {QStringLiteral("sequencial_titulo_pagar"),
                            QStringLiteral("id_ocorrencia_pagar"), QStringLiteral("data")});
    // Shares rng with the loop below, so the draws made while writing payables are part of the
    // same sequence as those for the orders.
    const PayableFn pagar = [&](const Payable& p) { return writePayable(ctx, rng, p); };

    const QDate& hoje = ctx.hoje;
    for (int id = 1; id <= ctx.volume.per(20); ++id) {
        static constexpr std::array empresas = {code::matriz, code::filialNorte, code::filialSul,
                                                code::agropecuaria};
        // The weights match the companies by position: 60 percent of the orders go to matriz and 2
        // percent to agropecuaria.
        const int empresa = empresas[std::size_t(rng.weighted({60, 25, 13, 2}))];
        const Party& dono = Context::pickSkewed(rng, ctx.produtores);
        const QDate abate = ctx.day(rng.between(-45, 30));
        // Leaves room for the settlement, which comes one to three days after slaughter: the
        // latest case, slaughtered four days ago, is settled yesterday at the latest.
        const bool abatido = abate < hoje.addDays(-3);
        QString situacao = QStringLiteral("AB");
        if (abatido) {
            // Of the orders already slaughtered, 80 percent are settled (FE), 15 percent stay open
            // (AB) and 5 percent are cancelled (CA). Later ones are open unless cancelled, so only
            // FE orders reach settle.
            const int s = rng.weighted({80, 15, 5});
            situacao = s == 0   ? QStringLiteral("FE")
                       : s == 1 ? QStringLiteral("AB")
                                : QStringLiteral("CA");
        } else if (rng.chance(0.08)) {
            situacao = QStringLiteral("CA");
        }
        // Own slaughter as a rule; some lots are slaughtered for third parties.
        const QChar tipoAbate = rng.chance(0.85) ? QLatin1Char('P') : QLatin1Char('T');
        const std::int64_t valorCentavos =
            ordens.order(rng, id, empresa, dono.id, abate, situacao, tipoAbate);

        if (situacao == QLatin1String("FE")) {
            // Settled after slaughter: the producer's invoice, one payable per instalment.
            ordens.settle(rng, id, empresa, dono.id, abate,
                          std::min(abate.addDays(rng.between(1, 3)), hoje), valorCentavos, {},
                          pagar);
        } else if (situacao == QLatin1String("AB") && rng.chance(0.25)) {
            // An advance paid to the producer before slaughter.
            Payable p;
            p.empresa = p.empresaLocal = empresa;
            p.fornecedor = dono.id;
            p.numero = QStringLiteral("ADT %1").arg(id);
            p.especie = code::especieAdiantamento;
            p.origem = QLatin1Char('A');
            // Slaughter can be up to 30 days ahead, so a few days before it may still be in the
            // future; the advance is then dated today.
            p.emissao = std::min(abate.addDays(-rng.between(3, 25)), hoje);
            p.vencimento = p.emissao.addDays(rng.between(0, 2));
            // Between 15 and 40 percent of the order: for 300,000.00, from 45,000.00 to
            // 120,000.00.
            p.valor = valorCentavos * rng.between(15, 40) / 100;
            p.linhas = {{ctx.empenhos.adiantamentoPecuarista, p.valor}};
            // Now and then the producer's invoice came in and part of the advance is still to
            // be paid.
            const bool comNota = rng.chance(0.15);
            if (comNota) {
                p.notaEntrada = ctx.nextNotaEntrada++;
                ctx.notaEntrada->add({integer(p.notaEntrada), integer(empresa),
                                      integer(++ctx.notaProdutor), nullInteger(), nullInteger(),
                                      nullInteger()});
            }
            const int titulo = writePayable(ctx, rng, p, !comNota);
            // An advance issued today has no payment yet. The due date can lie up to two days
            // after issue, so the payment date is capped at today. Paying 40 to 80 percent of
            // 1,000.00 leaves 200.00 to 600.00 open.
            if (comNota && p.emissao < hoje)
                ctx.baixaTituloPagar->add({integer(titulo), date(std::min(p.vencimento, hoje)),
                                           money(p.valor * rng.between(40, 80) / 100)});
            if (rng.chance(0.1)) // already set against a settlement
                ocorrencia.add({integer(titulo), integer(code::ocorrenciaAdiantamentoCompensado),
                                date(p.vencimento)});
        }
    }
    // Equals the last order id written above, as the ids run from 1 without gaps.
    ctx.ordensGado = ctx.volume.per(20);
    ordens.finish();
    ocorrencia.finish();
}

} // namespace demodb
