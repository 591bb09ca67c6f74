// Bank accounts with their daily balances, post-dated cheques issued and other bank movements.
#include "context.h"
#include "names.h"

#include <cmath>

namespace demodb
{

namespace
{

// One row per account. The amounts are in thousands, so they are multiplied by 1000 and then by
// 100 to get cents: a limiteMil of 800 at scale 1 is 80,000,000 cents, or 800,000.00.
struct AccountDef {
    int empresa;
    const char* descricao;
    int indice;
    bool fluxo;
    bool ativa;
    int limiteMil; // credit limit in thousands of the currency, per unit of scale
    int giroMil;   // typical daily turnover in thousands, per unit of scale
};

// Position in this table decides the account id, starting at 1. A row inserted in the middle
// renumbers the accounts after it and changes their random figures as well.
const AccountDef accountDefs[] = {
    {code::matriz, "BANCO DO BRASIL AG 1234-5 CC 45.678-9", code::indiceReal, true, true, 800, 90},
    {code::matriz, "ITAÚ AG 0456 CC 12.345-6", code::indiceReal, true, true, 500, 60},
    {code::matriz, "BRADESCO AG 0789 CC 98.765-0", code::indiceReal, true, true, 0, 35},
    {code::matriz, "BANCO DO BRASIL - CONTA EXPORTAÇÃO USD", code::indiceDolar, true, true, 0, 12},
    {code::matriz, "CAIXA GERAL - TESOURARIA", code::indiceReal, true, true, 0, 2},
    {code::matriz, "ITAÚ - APLICAÇÃO CDB", code::indiceReal, false, true, 0, 20},
    {code::matriz, "SANTANDER AG 3321 CC 13.000-1 (ENCERRADA)", code::indiceReal, true, false, 0,
     5},
    {code::filialNorte, "SICREDI AG 0912 CC 3.344-1", code::indiceReal, true, true, 150, 25},
    {code::filialNorte, "BANCO DO BRASIL AG 0334 CC 7.781-2", code::indiceReal, true, true, 0, 15},
    {code::filialSul, "BRADESCO AG 1520 CC 55.410-3", code::indiceReal, true, true, 200, 20},
    {code::filialSul, "CAIXA FILIAL TRÊS LAGOAS", code::indiceReal, true, true, 0, 1},
    {code::curtume, "ITAÚ AG 0456 CC 22.109-8", code::indiceReal, true, true, 100, 10},
    {code::agropecuaria, "BANCO DO BRASIL AG 1234-5 CC 90.001-1", code::indiceReal, true, true, 0,
     8},
};

// Writes each account followed by its daily balance rows, on weekdays only. The account row holds
// the opening balance, so any extra years of history have to be worked out before that row can be
// added.
void writeAccounts(Context& ctx)
{
    Rng rng = ctx.rng(0x61);
    TableWriter conta(ctx.target, QStringLiteral("kalmo_fin.conta_corrente"),
                      {QStringLiteral("sequencial_conta_corrente"),
                       QStringLiteral("codigo_empresa"), QStringLiteral("descricao"),
                       QStringLiteral("codigo_indice"), QStringLiteral("incide_fluxo"),
                       QStringLiteral("ativa"), QStringLiteral("valor_limite"),
                       QStringLiteral("saldo_inicial")});
    TableWriter saldo(ctx.target, QStringLiteral("kalmo_fin.saldo_conta"),
                      {QStringLiteral("sequencial_conta_corrente"), QStringLiteral("data"),
                       QStringLiteral("valor_debito"), QStringLiteral("valor_credito")});
    saldo.setParent(&conta);

    const int escala = ctx.volume.escala;
    int id = 1;
    for (const AccountDef& def : accountDefs) {
        // The flag passed as the last BankAccount field rests on the description alone, so
        // rewording a row that starts with CAIXA changes it.
        const bool caixa = QByteArray(def.descricao).startsWith("CAIXA");
        const BankAccount account{id++, def.empresa, def.indice, def.fluxo, def.ativa, !caixa};
        ctx.contasPorEmpresa[def.empresa].push_back(account);

        // The balance wanders around a level that suits the account's turnover; each day's
        // credits and debits pull it back when it strays.
        const std::int64_t giro = static_cast<std::int64_t>(def.giroMil) * 1000 * 100 * escala;
        const std::int64_t inicial = giro * rng.between(3, 12);
        // Years of history before the daily rows below: the account opened that much earlier,
        // with the balance that brings it to the same level where the usual rows start.
        std::vector<std::pair<QDate, std::pair<std::int64_t, std::int64_t>>> anteriores;
        // Without extra history the account simply opens with the balance at which the usual rows
        // start.
        std::int64_t abertura = inicial;
        if (ctx.options.anosHistorico > 0) {
            // A generator of its own per account, so that asking for more years does not use up
            // draws from rng and the usual rows stay the same.
            Rng hist = ctx.rng(0x1d00 + static_cast<std::uint64_t>(account.id));
            const int dias = 365 * ctx.options.anosHistorico;
            // Runs from the day before the usual rows back into the past, so anteriores ends up
            // with the newest day first and is written in that order.
            for (int i = -Context::historyDays - 1; i >= -Context::historyDays - dias; --i) {
                const QDate d = ctx.day(i);
                if (d.dayOfWeek() > 5)
                    continue;
                const std::int64_t credito = giro * hist.between(40, 160) / 100;
                std::int64_t debito = giro * hist.between(40, 160) / 100;
                // Walking backwards: the balance before the day drifts to the usual level.
                debito = std::max<std::int64_t>(0, debito + (giro * 6 - abertura) / 8);
                // Undoes the day: the balance before it is the balance after it, less the credit,
                // plus the debit.
                abertura -= credito - debito;
                anteriores.push_back({d, {debito, credito}});
            }
        }
        conta.add({integer(account.id), integer(def.empresa),
                   text(QString::fromUtf8(def.descricao)), integer(def.indice),
                   integer(def.fluxo ? 1 : 0),
                   text(def.ativa ? QStringLiteral("S") : QStringLiteral("N")),
                   money(static_cast<std::int64_t>(def.limiteMil) * 1000 * 100 * escala),
                   money(abertura)});
        for (const auto& [d, movimento] : anteriores)
            saldo.add(
                {integer(account.id), date(d), money(movimento.first), money(movimento.second)});
        std::int64_t balance = inicial;
        const QDate closed = ctx.day(-200);
        for (int i = -Context::historyDays; i <= 0; ++i) {
            const QDate d = ctx.day(i);
            if (d.dayOfWeek() > 5)
                continue;
            // An inactive account has no rows after its closing day; active ones run up to today.
            if (!def.ativa && d > closed)
                break;
            std::int64_t credito = giro * rng.between(40, 160) / 100;
            std::int64_t debito = giro * rng.between(40, 160) / 100;
            const std::int64_t target = giro * 6;
            // At twelve times the turnover this adds 6/8 of a day's turnover to the debit. Below
            // the target the term is negative and can exceed the debit itself, hence the floor at
            // zero further down.
            debito += (balance - target) / 8; // drift back to the usual level
            if (!def.ativa && d == closed)
                debito = balance + credito; // emptied and closed
            debito = std::max<std::int64_t>(0, debito);
            balance += credito - debito;
            // Today holds only the morning's movements.
            if (i == 0) {
                // Cuts only the row that is written. The balance was already updated with the full
                // amounts, but this is the last pass and it is not read again.
                credito /= 3;
                debito /= 3;
            }
            saldo.add({integer(account.id), date(d), money(debito), money(credito)});
        }
    }
    conta.finish();
    saldo.finish();
}

// Post-dated cheques issued to suppliers, and everyday movements that do not enter the flow.
void writeMovements(Context& ctx)
{
    // Separate from the generator in writeAccounts, so a draw added there does not shift the
    // movements.
    Rng rng = ctx.rng(0x62);
    TableWriter mov(ctx.target, QStringLiteral("kalmo_fin.movimento_bancario"),
                    movimentoBancarioColumns());
    const std::vector<BankAccount> contasDeCheque = chequeAccounts(ctx);

    const auto& e = ctx.empenhos;
    const std::vector<int> chequeEmpenhos = {e.insumos[0],   e.insumos[1], e.insumos[3],
                                             e.gado[0],      e.fretes[0],  e.utilidades[2],
                                             e.utilidades[3]};
    // Shared by both loops below, so ids run on from the cheques into the other movements without
    // repeating.
    int id = 1;
    int cheque = 850001;
    const QDate& hoje = ctx.hoje;
    for (int i = 0; i < ctx.volume.per(40); ++i) {
        const BankAccount& a = rng.pick(contasDeCheque);
        // Issue dates reach back 75 days and cheques fall due 5 to 60 days later, so due dates run
        // from 70 days ago to 60 days ahead. That gives both cleared and outstanding cheques.
        const QDate emissao = ctx.day(-rng.between(0, 75));
        const QDate vencimento = emissao.addDays(rng.between(5, 60));
        const bool gado = rng.chance(0.25);
        const QString nominal =
            gado ? rng.pick(ctx.produtores).name : rng.pick(ctx.fornecedores).name;
        const std::int64_t valor = gado ? rng.cents(8000, 120000) : rng.cents(600, 25000);
        // Cleared a day or two after falling due; the odd one bounced and is still pending.
        QDate conciliacao;
        QString situacao = QStringLiteral("A");
        // A cheque due today is not yet cleared. Situation and clearing date are set together: "A"
        // goes with a null date, "C" with a real one.
        if (vencimento < hoje && rng.chance(0.95)) {
            conciliacao =
                std::min(Context::workingDay(vencimento.addDays(rng.between(0, 2))), hoje);
            situacao = QStringLiteral("C");
        }
        mov.add({integer(id++), integer(a.id), integer(code::movChequePreEmitido),
                 integer(gado ? e.gado[0] : rng.pick(chequeEmpenhos)),
                 text(QString::number(cheque++)), text(nominal), date(emissao), date(vencimento),
                 text(situacao), date(conciliacao), money(valor)});
    }

    for (int i = 0; i < ctx.volume.per(60); ++i) {
        const BankAccount& a = rng.pick(contasDeCheque);
        const QDate d = Context::workingDay(ctx.day(-rng.between(1, 120)));
        // The weights add up to 100, so they read as percentages. The result indexes the array of
        // movement types and drives the choice of empenho and amount below, so all of these must
        // keep the same order; 3 is movTarifa, which gets the small amounts.
        const int kind = rng.weighted({30, 30, 25, 15});
        const int especie = std::array{code::movDeposito, code::movTedRecebida, code::movTedEnviada,
                                       code::movTarifa}[static_cast<std::size_t>(kind)];
        const int empenho = kind == 0   ? e.vendasInternas[0]
                            : kind == 1 ? e.transferenciaRecebida
                            : kind == 2 ? e.transferenciaEnviada
                                        : e.financeiras[0];
        const std::int64_t valor = kind == 3 ? rng.cents(12, 480) : rng.cents(1500, 90000);
        // These movements are complete from the start: the same day serves as issue, due and
        // clearing date, the situation is "C" and there is no payee.
        mov.add({integer(id++), integer(a.id), integer(especie), integer(empenho),
                 text(QString::number(700000 + i)), nullText(), date(d), date(d),
                 text(QStringLiteral("C")), date(d), money(valor)});
    }
    mov.finish();
}

} // namespace

void generateBanking(Context& ctx)
{
    ctx.phase(QStringLiteral("contas bancárias"));
    // Has to come first: it numbers the accounts and registers them in ctx, from which
    // writeMovements gets the accounts it refers to.
    writeAccounts(ctx);
    writeMovements(ctx);
}

} // namespace demodb
