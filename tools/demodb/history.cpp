// Years of documents before the usual window (--anos-historico): sales and supplier titles,
// cheques received and issued, everyday bank movements, cattle purchase orders and the freight
// and commission accounts at the usual daily volume, settled as customers and suppliers settle.
// Nearly all of it is settled long before today; a few were settled late, and a few never paid:
// those are written off (settled in full) a year after falling due, as a ledger closes its bad
// debts, so the ones still open (overdue, in the overdue values) are those of the last year however
// long the history.
//
// It runs after every other part with generators of its own and keys after theirs, so the rows
// of the usual window are the same with history and without.
#include "context.h"

#include <array>

namespace demodb
{

namespace
{

// The usual window's documents are issued in the last 150 days; history ends the day before.
constexpr int janelaAtual = 150;

// What a document still owed a year after falling due is written off then: a settlement of the
// rest on that day. One not a year overdue by today stays open.
constexpr int diasBaixaPerda = 365;

// Days of history, oldest first: day offsets relative to the reference date.
struct Janela {
    int primeiro, ultimo;
    int dias() const { return ultimo - primeiro + 1; }
};

Janela janela(const Context& ctx, int antes)
{
    const int ultimo = -antes - 1;
    return {ultimo - 365 * ctx.options.anosHistorico + 1, ultimo};
}

void receivables(Context& ctx)
{
    Rng rng = ctx.rng(0x1e01);
    const Janela j = janela(ctx, janelaAtual);
    // The usual window's 1,200 titles a unit of scale over 150 days.
    const qint64 titulos = qint64(j.dias()) * 8 * ctx.volume.escala;
    static constexpr std::array<std::pair<int, int>, 5> cobrancas = {
        std::pair{1, 0}, std::pair{2, 1}, std::pair{3, 2}, std::pair{4, 3}, std::pair{5, 0}};
    int numero = 0;
    for (qint64 feitos = 0; feitos < titulos;) {
        const int empresa = Context::pickCompany(rng);
        const QDate emissao = ctx.day(rng.between(j.primeiro, j.ultimo));
        const int parcelas =
            int(std::min<qint64>(titulos - feitos, rng.weighted({45, 30, 15, 10}) + 1));
        const std::int64_t total =
            rng.chance(0.15) ? rng.cents(40000, 260000) : rng.cents(900, 40000);
        const int prazo = std::array{7, 14, 21, 28, 30}[std::size_t(rng.between(0, 4))];
        const int empenho = empresa == code::curtume ? 1103 : rng.pick(ctx.empenhos.vendasInternas);
        const auto [cobranca, floating] =
            cobrancas[std::size_t(rng.weighted({10, 35, 25, 10, 20}))];
        const Party& cliente = Context::pickSkewed(rng, ctx.clientes);
        ++numero;
        std::int64_t rest = total;
        for (int p = 1; p <= parcelas; ++p, ++feitos) {
            const std::int64_t valor = p == parcelas ? rest : total / parcelas;
            rest -= valor;
            const int id = ctx.nextTituloReceber++;
            ++ctx.titulosReceber;
            const QDate vencimento = emissao.addDays(prazo * p);
            ctx.tituloReceber->add(
                {integer(id), integer(empresa), integer(Context::localCompanyOf(rng, empresa)),
                 integer(cliente.id),
                 text(QStringLiteral("H%1/%2").arg(numero, 7, 10, QLatin1Char('0')).arg(p)),
                 integer(cobranca == 2 || cobranca == 3 ? code::especieBoleto
                                                        : code::especieDuplicata),
                 integer(empenho), nullInteger(), integer(cobranca), nullInteger(),
                 text(QStringLiteral("N")), date(emissao), date(vencimento), money(valor)});
            // Paid on the bank's credit day, some late; a few in part, a few never.
            const QDate credito = Context::workingDay(vencimento.addDays(floating));
            auto pay = [&](QDate when, std::int64_t amount) {
                ctx.baixaTituloReceber->add(
                    {integer(id), date(std::min(when, ctx.hoje)), money(amount)});
            };
            const int fate = rng.weighted({930, 60, 7, 3});
            const QDate perda = vencimento.addDays(diasBaixaPerda);
            if (fate == 0) {
                pay(credito, valor);
            } else if (fate == 1) {
                pay(credito.addDays(rng.between(1, 45)), valor);
            } else if (fate == 2) {
                const std::int64_t parte = valor * rng.between(20, 70) / 100;
                pay(credito, parte);
                if (perda <= ctx.hoje)
                    pay(perda, valor - parte);
            } else if (perda <= ctx.hoje) {
                pay(perda, valor);
            }
        }
    }
}

// Paid on the due day, some late with interest and a fine, a few never (written off).
void settleOldPayable(Context& ctx, Rng& rng, int id, QDate vencimento, std::int64_t valor)
{
    auto pay = [&](QDate when, std::int64_t amount) {
        ctx.baixaTituloPagar->add({integer(id), date(std::min(when, ctx.hoje)), money(amount)});
    };
    const int fate = rng.weighted({935, 60, 5});
    if (fate == 2) {
        if (vencimento.addDays(diasBaixaPerda) <= ctx.hoje)
            pay(vencimento.addDays(diasBaixaPerda), valor);
    } else if (fate == 0) {
        pay(vencimento, valor);
    } else if (fate == 1) {
        const QDate when = vencimento.addDays(rng.between(1, 30));
        const std::int64_t juros = valor * 2 / 100 + valor * 33 * vencimento.daysTo(when) / 100000;
        ctx.correcaoTituloPagar->add({integer(id), date(std::min(when, ctx.hoje)), money(juros)});
        pay(when, valor + juros);
    }
}

// A payable of the cattle, freight and commission parts' own, settled as the history settles.
int writeOldPayable(Context& ctx, Rng& rng, const Payable& p)
{
    const int id = writePayable(ctx, rng, p, false);
    settleOldPayable(ctx, rng, id, p.vencimento, p.valor);
    return id;
}

void payables(Context& ctx)
{
    Rng rng = ctx.rng(0x1e02);
    const Janela j = janela(ctx, janelaAtual);
    // The usual window's 800 titles a unit of scale over 150 days.
    const qint64 titulos = qint64(j.dias()) * 16 * ctx.volume.escala / 3;
    const auto& e = ctx.empenhos;
    for (qint64 i = 0; i < titulos; ++i) {
        const int id = ctx.nextTituloPagar++;
        ++ctx.titulosPagar;
        const int empresa = Context::pickCompany(rng);
        const QDate emissao = ctx.day(rng.between(j.primeiro, j.ultimo));
        const QDate vencimento = Context::workingDay(
            emissao.addDays(std::array{0, 7, 14, 21, 28, 30, 45}[std::size_t(rng.between(0, 6))]));
        const bool gado = rng.chance(0.15);
        const int fornecedor = gado ? Context::pickSkewed(rng, ctx.produtores).id
                                    : Context::pickSkewed(rng, ctx.fornecedores).id;
        const int empenho =
            gado ? rng.pick(e.gado) : rng.pick(rng.chance(0.6) ? e.insumos : e.utilidades);
        const std::int64_t valor = gado ? rng.cents(15000, 380000) : rng.cents(300, 60000);
        const bool recusado = rng.chance(0.03);
        ctx.tituloPagar->add(
            {integer(id), integer(empresa), integer(Context::localCompanyOf(rng, empresa)),
             integer(fornecedor), nullInteger(), text(QStringLiteral("H%1").arg(id)),
             integer(gado ? code::especieNotaProdutor : code::especieDuplicata), nullInteger(),
             integer(code::indiceReal), text(recusado ? QStringLiteral("R") : QStringLiteral("A")),
             text(gado ? QStringLiteral("G") : QStringLiteral("N")), date(emissao),
             date(vencimento), money(valor)});
        if (rng.chance(0.88))
            ctx.custoTituloPagar->add({integer(id), integer(empenho), money(valor)});
        if (!recusado)
            settleOldPayable(ctx, rng, id, vencimento, valor);
    }
}

void cheques(Context& ctx)
{
    Rng rng = ctx.rng(0x1e03);
    const Janela j = janela(ctx, 60);
    TableWriter cheque(ctx.target, QStringLiteral("kalmo_fin.cheque_pre"), chequePreColumns());
    TableWriter baixa(ctx.target, QStringLiteral("kalmo_fin.baixa_cheque_pre"),
                      baixaChequePreColumns());
    baixa.setParent(&cheque);
    // The usual window's 50 cheques a unit of scale over 60 days, keys after theirs.
    const qint64 n = qint64(j.dias()) * 50 * ctx.volume.escala / 60;
    for (qint64 i = 1; i <= n; ++i) {
        const qint64 id = ctx.volume.per(50) + i;
        const int empresa = Context::pickCompany(rng);
        const QDate data = ctx.day(rng.between(j.primeiro, j.ultimo));
        const QDate vencimento = data.addDays(rng.between(10, 90));
        const std::int64_t valor = rng.cents(450, 32000);
        cheque.add({integer(id), integer(empresa), integer(Context::localCompanyOf(rng, empresa)),
                    integer(Context::pickSkewed(rng, ctx.clientes).id),
                    integer(code::especieChequePre), integer(rng.pick(ctx.empenhos.vendasInternas)),
                    integer(rng.between(100000, 999999)), date(data), date(vencimento),
                    money(valor)});
        if (rng.chance(0.995))
            baixa.add({integer(id),
                       date(std::min(Context::workingDay(vencimento.addDays(1)), ctx.hoje)),
                       money(valor)});
        else if (vencimento.addDays(diasBaixaPerda) <= ctx.hoje)
            baixa.add({integer(id), date(vencimento.addDays(diasBaixaPerda)), money(valor)});
    }
    cheque.finish();
    baixa.finish();
}

void bankMovements(Context& ctx)
{
    Rng rng = ctx.rng(0x1e04);
    TableWriter mov(ctx.target, QStringLiteral("kalmo_fin.movimento_bancario"),
                    movimentoBancarioColumns());
    const std::vector<BankAccount> contas = chequeAccounts(ctx);
    const auto& e = ctx.empenhos;
    qint64 id = 1 + ctx.volume.per(40) + ctx.volume.per(60);
    // Post-dated cheques issued (40 a unit of scale over 75 days), cleared a day or two after
    // falling due; the odd one bounced and is still pending.
    const Janela jc = janela(ctx, 75);
    const qint64 emitidos = qint64(jc.dias()) * 40 * ctx.volume.escala / 75;
    for (qint64 i = 0; i < emitidos; ++i) {
        const QDate emissao = ctx.day(rng.between(jc.primeiro, jc.ultimo));
        const QDate vencimento = emissao.addDays(rng.between(5, 60));
        const bool compensado = rng.chance(0.997);
        mov.add({integer(id++), integer(rng.pick(contas).id), integer(code::movChequePreEmitido),
                 integer(rng.pick(e.insumos)), text(QStringLiteral("H%1").arg(i + 1)),
                 text(rng.pick(ctx.fornecedores).name), date(emissao), date(vencimento),
                 text(compensado ? QStringLiteral("C") : QStringLiteral("A")),
                 compensado
                     ? date(std::min(Context::workingDay(vencimento.addDays(rng.between(0, 2))),
                                     ctx.hoje))
                     : nullDate(),
                 money(rng.cents(600, 25000))});
    }
    // Deposits, transfers and fees (60 a unit of scale over 120 days).
    const Janela jm = janela(ctx, 120);
    const qint64 outros = qint64(jm.dias()) * 60 * ctx.volume.escala / 120;
    for (qint64 i = 0; i < outros; ++i) {
        const QDate d = Context::workingDay(ctx.day(rng.between(jm.primeiro, jm.ultimo)));
        const bool tarifa = rng.chance(0.15);
        mov.add({integer(id++), integer(rng.pick(contas).id),
                 integer(tarifa ? code::movTarifa : code::movDeposito),
                 integer(tarifa ? e.financeiras[0] : e.vendasInternas[0]),
                 text(QStringLiteral("H%1").arg(i + 1)), nullText(), date(d), date(d),
                 text(QStringLiteral("C")), date(d),
                 money(tarifa ? rng.cents(12, 480) : rng.cents(1500, 90000))});
    }
    mov.finish();
}

// Cattle purchase orders of the slaughter days before the usual window's (20 a unit of scale over
// 75 days, keys after its orders'): settled a few days after slaughter with the producer's invoice
// and payables, some weeks late, a few cancelled. None is still open, so none enters the cattle
// forecast; no advances (an advance not yet set against a settlement counts in the forecast
// however old).
void cattle(Context& ctx)
{
    Rng rng = ctx.rng(0x1e05);
    const Janela j = janela(ctx, 45);
    const qint64 n = qint64(j.dias()) * 20 * ctx.volume.escala / 75;
    CattleOrders ordens(ctx);
    const PayableFn pagar = [&](const Payable& p) { return writeOldPayable(ctx, rng, p); };
    for (qint64 i = 1; i <= n; ++i) {
        const int id = ctx.ordensGado + int(i);
        static constexpr std::array empresas = {code::matriz, code::filialNorte, code::filialSul,
                                                code::agropecuaria};
        const int empresa = empresas[std::size_t(rng.weighted({60, 25, 13, 2}))];
        const Party& dono = Context::pickSkewed(rng, ctx.produtores);
        const QDate abate = ctx.day(rng.between(j.primeiro, j.ultimo));
        const int fate = rng.weighted({90, 6, 4});
        const QChar tipoAbate = rng.chance(0.85) ? QLatin1Char('P') : QLatin1Char('T');
        const std::int64_t valor =
            ordens.order(rng, id, empresa, dono.id, abate,
                         fate == 2 ? QStringLiteral("CA") : QStringLiteral("FE"), tipoAbate);
        if (fate != 2)
            ordens.settle(rng, id, empresa, dono.id, abate,
                          abate.addDays(fate == 0 ? rng.between(1, 3) : rng.between(10, 40)), valor,
                          QStringLiteral("H"), pagar);
    }
    ctx.ordensGado += int(n);
    ordens.finish();
}

// The freight and commission accounts' entries, all billed and paid, so the accounts' balances
// are those of the usual window.
void freightAndCommissions(Context& ctx)
{
    Rng rng = ctx.rng(0x1e06);
    writeOldFreightAndCommissions(ctx, rng, ctx.options.anosHistorico,
                                  [&](const Payable& p) { return writeOldPayable(ctx, rng, p); });
}

} // namespace

void generateHistory(Context& ctx)
{
    if (ctx.options.anosHistorico <= 0)
        return;
    ctx.phase(QStringLiteral("histórico"));
    receivables(ctx);
    payables(ctx);
    cheques(ctx);
    bankMovements(ctx);
    cattle(ctx);
    freightAndCommissions(ctx);
}

} // namespace demodb
