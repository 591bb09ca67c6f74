// Purchase orders of supplies (packaging, inputs, maintenance material) with their items and
// payment instalments, directly or under a purchase process.
#include "context.h"

#include <cmath>
#include <map>

namespace demodb
{

// Rows are generated order by order: each pass of the loop queues one ordem_compra row, its items,
// then its payment instalments. The values drawn for the order (year, number, supplier, forecast
// delivery) are reused in the dependent rows, so the keys match without any lookup in the
// database.
void generateSupplyOrders(Context& ctx)
{
    ctx.phase(QStringLiteral("ordens de compra"));
    Rng rng = ctx.rng(0xb1);
    auto& t = ctx.target;
    // The column list fixes the order in which add() must pass its values. add() checks only how
    // many values a row has, so two swapped values of compatible types would go unnoticed.
    TableWriter ordem(t, QStringLiteral("kalmo_mat.ordem_compra"),
                      {QStringLiteral("ano_ordem_compra"), QStringLiteral("numero_ordem_compra"),
                       QStringLiteral("codigo_empresa"), QStringLiteral("codigo_fornecedor"),
                       QStringLiteral("codigo_empenho"), QStringLiteral("ano_processo"),
                       QStringLiteral("numero_processo"), QStringLiteral("enviada"),
                       QStringLiteral("aprovado"), QStringLiteral("data_baixa"),
                       QStringLiteral("previsao_entrega")});
    TableWriter item(t, QStringLiteral("kalmo_mat.item_compra"),
                     {QStringLiteral("ano_ordem_compra"), QStringLiteral("numero_ordem_compra"),
                      QStringLiteral("aprovado"), QStringLiteral("quantidade"),
                      QStringLiteral("quantidade_recebida"), QStringLiteral("valor_unitario"),
                      QStringLiteral("valor_total")});
    TableWriter pagamentoOrdem(t, QStringLiteral("kalmo_mat.pagamento_ordem"),
                               {QStringLiteral("ano_ordem_compra"),
                                QStringLiteral("numero_ordem_compra"),
                                QStringLiteral("codigo_forma_pagamento"), QStringLiteral("data"),
                                QStringLiteral("percentual_pagamento")});
    TableWriter pagamentoCompra(t, QStringLiteral("kalmo_mat.pagamento_compra"),
                                {QStringLiteral("ano_processo"), QStringLiteral("numero_processo"),
                                 QStringLiteral("codigo_fornecedor"),
                                 QStringLiteral("codigo_forma_pagamento"), QStringLiteral("data"),
                                 QStringLiteral("percentual_pagamento")});

    // Payment plans as (term key, percentage); the term's days count from the delivery.
    const std::vector<std::vector<std::pair<int, int>>> plans = {
        {{6, 100}}, {{5, 100}}, {{6, 50}, {8, 50}}, {{6, 30}, {8, 30}, {9, 40}}, {{1, 100}}};

    const QDate& hoje = ctx.hoje;
    // Order numbers restart at 1 in each year, and the pair (year, number) identifies an order. A
    // run on 15 January also draws issue dates in the previous year, and each year then keeps its
    // own sequence.
    std::map<int, int> numeroPorAno;
    int processoSeq = 0;
    for (int i = 0; i < ctx.volume.per(30); ++i) {
        const QDate emitida = ctx.day(-rng.between(0, 60));
        const int ano = emitida.year();
        const int numero = ++numeroPorAno[ano];
        static constexpr std::array empresas = {code::matriz, code::filialNorte, code::filialSul,
                                                code::curtume};
        const int empresa = empresas[std::size_t(rng.weighted({55, 20, 15, 10}))];
        const Party& fornecedor = Context::pickSkewed(rng, ctx.fornecedores);
        const QDate entrega = emitida.addDays(rng.between(5, 40));
        const bool processo = rng.chance(0.3);
        // The process sequence runs on across years, unlike the order number. The 0 of an order
        // without a process is never stored: integerOrNull writes null for both process columns.
        const int numeroProcesso = processo ? ++processoSeq : 0;
        const bool enviada = rng.chance(0.85);
        const bool aprovada = rng.chance(0.9);
        // Only an order whose forecast delivery has passed can be closed; the others keep a null
        // date.
        const QDate baixa =
            entrega < hoje && rng.chance(0.35) ? entrega.addDays(rng.between(0, 5)) : QDate();
        // The closing date may fall up to a few days after delivery, so it is capped at today. A
        // null QDate compares lower than a valid one, so std::min leaves an open order's date
        // null.
        ordem.add({integer(ano), integer(numero), integer(empresa), integer(fornecedor.id),
                   integer(rng.pick(ctx.empenhos.insumos)), integerOrNull(ano, processo),
                   integerOrNull(numeroProcesso, processo), integer(enviada ? 1 : 0),
                   text(aprovada ? QStringLiteral("S") : QStringLiteral("N")),
                   date(std::min(baixa, hoje)), date(entrega)});

        const bool entregue = entrega < hoje;
        for (int k = rng.between(1, 5); k > 0; --k) {
            const int quantidade = rng.between(10, 5000);
            // Unit prices keep four decimals, while the total is rounded to cents: 37 units at
            // 12.3456 give 456.7872, stored as 456.79.
            const double unitario = std::round((0.5 + rng.unit() * 120.0) * 10000) / 10000;
            const double total = std::round(quantidade * unitario * 100) / 100;
            double recebida = 0;
            if (entregue) {
                // The weights stand for received in full, in part, not at all, and slightly over.
                // A partial receipt of 100 units with a unit() of 0.5 is floor(100 * 0.5) = 50.
                // Items of orders not yet due stay at 0.
                const int r = rng.weighted({60, 20, 18, 2});
                recebida = r == 0   ? quantidade
                           : r == 1 ? std::floor(quantidade * (0.2 + rng.unit() * 0.6))
                           : r == 2 ? 0
                                    : quantidade + rng.between(1, 20); // delivered a little more
            }
            // Approval is drawn per item, independently of the order's own flag, and is written as
            // 1 or 0 here but as S or N on the order.
            item.add({integer(ano), integer(numero), integer(rng.chance(0.85) ? 1 : 0),
                      number(quantidade), number(recebida), number(unitario), number(total)});
        }

        // Weights pair with plans by position, so a new plan needs a weight in the same place, and
        // its percentages should add up to 100 as the others do.
        const auto& plan = plans[std::size_t(rng.weighted({35, 20, 25, 10, 10}))];
        const bool semData = rng.chance(0.2); // dated by the terms from the delivery forecast
        for (const auto& [forma, percentual] : plan) {
            // The choice is made once per order, so its instalments are either all dated or all
            // null. Every term key used in the plans needs an entry in diasFormaPagamento.
            const QDate data =
                semData ? QDate() : entrega.addDays(ctx.diasFormaPagamento.at(forma));
            // Instalments of an order under a process are keyed by process and supplier, the rest
            // by order number; no order gets rows in both tables.
            if (processo)
                pagamentoCompra.add({integer(ano), integer(numeroProcesso), integer(fornecedor.id),
                                     integer(forma), date(data), number(percentual)});
            else
                pagamentoOrdem.add({integer(ano), integer(numero), integer(forma), date(data),
                                    number(percentual)});
        }
    }
    // Sends the partial batches still queued, which would otherwise be lost with the writers.
    for (TableWriter* w : {&ordem, &item, &pagamentoOrdem, &pagamentoCompra})
        w->finish();
}

} // namespace demodb
