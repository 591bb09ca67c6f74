// Export sales: orders shipped in containers, each order under one invoice, its receivable
// titles in reais, and the exchange contracts (advances on export contracts) whose applications
// the invoices' proceeds settle.
#include "context.h"

#include <cmath>

namespace demodb
{

namespace
{

struct Invoice {
    int id;
    QDate embarque;
    std::int64_t dolares; // cents of a dollar
};

QString containerNumber(Rng& rng)
{
    static const char* const owners[] = {"MSKU", "MAEU", "CMAU", "HLXU", "MSCU", "SUDU"};
    return QString::fromLatin1(owners[rng.between(0, 5)]) +
           QStringLiteral("%1").arg(rng.between(1000000, 9999999));
}

} // namespace

void generateExports(Context& ctx)
{
    ctx.phase(QStringLiteral("exportação"));
    Rng rng = ctx.rng(0x81);
    TableWriter container(ctx.target, QStringLiteral("kalmo_ven.container"),
                          {QStringLiteral("sequencial_pedido"), QStringLiteral("id_invoice"),
                           QStringLiteral("numero_container")});
    TableWriter contrato(ctx.target, QStringLiteral("kalmo_fin.contrato_cambio"),
                         {QStringLiteral("id_contrato_cambio"),
                          QStringLiteral("sequencial_titulo_pagar"), QStringLiteral("moeda"),
                          QStringLiteral("valor_cambio")});
    TableWriter movimento(ctx.target, QStringLiteral("kalmo_fin.movimento_contrato_cambio"),
                          {QStringLiteral("id_contrato_cambio"), QStringLiteral("id_invoice"),
                           QStringLiteral("data_movimento"), QStringLiteral("valor")});

    // Contracts are closed with the bank ahead of the shipments they finance.
    const int contratos = ctx.volume.per(2);
    std::vector<std::vector<Invoice>> invoicesOf(static_cast<std::size_t>(contratos));
    const QDate& hoje = ctx.hoje;
    int invoiceSeq = 0;
    for (int i = 0; i < ctx.volume.per(6); ++i) {
        const int pedido = ctx.nextPedido++;
        ctx.pedido->add({integer(pedido), integer(code::matriz), nullInteger(), nullMoney()});
        const Invoice invoice{++invoiceSeq, ctx.day(-rng.between(0, 120)), 0};
        const int containers = rng.chance(0.8) ? 1 : 2;
        std::int64_t dolares = 0;
        for (int c = 0; c < containers; ++c) {
            container.add({integer(pedido), integer(invoice.id), text(containerNumber(rng))});
            dolares += rng.cents(85000, 165000);
        }
        const bool financiado = rng.chance(0.7);
        if (financiado)
            invoicesOf[static_cast<std::size_t>(rng.between(0, contratos - 1))].push_back(
                {invoice.id, invoice.embarque, dolares});

        // Cash against documents in one title, or a deposit on shipment and the balance later.
        const Party& importador = rng.pick(ctx.importadores);
        const double cambio = ctx.dolar(invoice.embarque);
        const bool duasParcelas = rng.chance(0.4);
        const std::int64_t reais = std::llround(static_cast<double>(dolares) * cambio);
        const std::int64_t sinal = duasParcelas ? reais * 30 / 100 : 0;
        for (int p = 1; p <= (duasParcelas ? 2 : 1); ++p) {
            Receivable r;
            r.empresa = r.empresaLocal = code::matriz;
            r.cliente = importador.id;
            r.numero = QStringLiteral("EXP-%1/%2").arg(invoice.id, 5, 10, QLatin1Char('0')).arg(p);
            r.especie = code::especieFaturaExportacao;
            r.empenho = ctx.empenhos.exportacao;
            r.cobranca = 5;
            r.origem = QLatin1Char('E');
            r.emissao = invoice.embarque;
            r.vencimento =
                invoice.embarque.addDays(duasParcelas && p == 1 ? 7 : rng.between(45, 90));
            r.valor = duasParcelas && p == 1 ? sinal : reais - sinal;
            // Financed invoices are settled through the contract, not paid in.
            r.settle = !financiado;
            const int titulo = writeReceivable(ctx, rng, r);
            ctx.relacionamentoTituloReceber->add({integer(titulo), integer(pedido)});
        }
    }
    container.finish();

    const Party* banco = nullptr;
    for (const Party& s : ctx.servicos)
        if (s.name.startsWith(QLatin1String("BANCO DO BRASIL")))
            banco = &s;
    for (int c = 0; c < contratos; ++c) {
        const auto& invoices = invoicesOf[static_cast<std::size_t>(c)];
        std::int64_t dolares = 0;
        QDate primeiro = hoje;
        for (const Invoice& inv : invoices) {
            dolares += inv.dolares;
            primeiro = std::min(primeiro, inv.embarque);
        }
        if (dolares == 0)
            dolares = rng.cents(150000, 400000);   // a contract still waiting for its shipments
        dolares = (dolares / 100000 + 1) * 100000; // closed in round thousands, above the shipments
        const QDate fechamento = Context::workingDay(primeiro.addDays(-rng.between(10, 60)));
        const double taxa = std::round(ctx.dolar(fechamento) * 1.004 * 10000.0) / 10000.0;

        Payable p;
        p.empresa = p.empresaLocal = code::matriz;
        p.fornecedor = banco->id;
        p.numero = QStringLiteral("ACC %1/%2").arg(c + 1).arg(fechamento.year());
        p.especie = code::especieContratoCambio;
        p.indice = code::indiceDolar;
        p.origem = QLatin1Char('C');
        p.emissao = fechamento;
        p.vencimento = fechamento.addDays(180);
        p.valor = dolares; // kept in the contract's currency; its index converts it
        p.linhas = {{ctx.empenhos.cambio, p.valor}};
        const int titulo = writePayable(ctx, rng, p, false);
        contrato.add({integer(c + 1), integer(titulo), integer(code::indiceDolar), number(taxa)});

        // The proceeds of a shipped invoice are applied to the contract some weeks later.
        for (const Invoice& inv : invoices) {
            const QDate aplicacao = Context::workingDay(inv.embarque.addDays(rng.between(20, 50)));
            if (aplicacao <= hoje)
                movimento.add(
                    {integer(c + 1), integer(inv.id), date(aplicacao), money(inv.dolares)});
        }
    }
    contrato.finish();
    movimento.finish();
}

} // namespace demodb
