/*
 * Keeps the state and rules that the parts of a run share: dates moved to working days, dollar
 * quotes, the weighted choice of a company, and the writing of payable and receivable titles. A
 * title writer takes the next key from the context, adds the title row, then draws from the
 * caller's generator what has happened to the title by the reference date. Payables due about that
 * date are also gathered in the context for the electronic payments. The shared table writers must
 * be open before a title is written.
 */
#include "context.h"

#include <algorithm>
#include <array>

namespace demodb
{

// The target is held by reference and must outlive the context, while options and progress are
// copies.
Context::Context(WriteTarget& writeTarget, const Options& opts, const ProgressFn& progressFn)
    : target(writeTarget), options(opts), progress(progressFn), volume{opts.escala},
      hoje(opts.dataReferencia)
{
}

QDate Context::workingDay(QDate d)
{
    // Qt numbers Monday 1 to Sunday 7, so a Saturday moves two days and a Sunday one. Public
    // holidays count as working days.
    while (d.dayOfWeek() > 5)
        d = d.addDays(1);
    return d;
}

void Context::phase(const QString& name)
{
    if (progress)
        progress(name, target.rowsWritten);
}

double Context::dolar(QDate d) const
{
    // Quotes run from 400 days ago at index 0 to the reference date at index 400, so a date 120
    // days back reads index 280. Dates outside that span take the nearest end, and the vector must
    // hold 401 quotes.
    const qint64 i = std::clamp<qint64>(hoje.daysTo(d) + historyDays, 0, historyDays);
    return cotacaoDolar[static_cast<std::size_t>(i)];
}

int Context::pickCompany(Rng& rng)
{
    static constexpr std::array companies = {code::matriz, code::filialNorte, code::filialSul,
                                             code::curtume, code::agropecuaria};
    return companies[static_cast<std::size_t>(rng.weighted({55, 20, 15, 8, 2}))];
}

int Context::localCompanyOf(Rng& rng, int empresa)
{
    if ((empresa == code::filialNorte || empresa == code::filialSul) && rng.chance(0.15))
        return code::matriz;
    return empresa;
}

int writePayable(Context& ctx, Rng& rng, const Payable& p, bool settle)
{
    const int id = ctx.nextTituloPagar++;
    ++ctx.titulosPagar;
    // The values follow the column order given in openSharedWriters, so a change in one needs the
    // same change in the other. An optional key of 0 is written as null.
    ctx.tituloPagar->add({integer(id), integer(p.empresa), integer(p.empresaLocal),
                          integer(p.fornecedor), integerOrNull(p.favorecido, p.favorecido != 0),
                          text(p.numero), integer(p.especie),
                          integerOrNull(p.notaEntrada, p.notaEntrada != 0), integer(p.indice),
                          text(QString(p.aprovacao)), text(QString(p.origem)), date(p.emissao),
                          date(p.vencimento), money(p.valor)});
    for (const auto& line : p.linhas)
        ctx.custoTituloPagar->add({integer(id), integer(line.empenho),
                                   line.valorPresent ? money(line.valor) : nullMoney()});

    // Such a title stays open: nothing is drawn from the generator and no electronic payment is
    // gathered.
    if (!settle || p.aprovacao != QLatin1Char('A') || p.emissao > ctx.hoje)
        return id;

    // Paid on the due day as a rule, some days late with interest and a fine, sometimes in part;
    // a few are still open past due, a few paid ahead.
    const QDate& hoje = ctx.hoje;
    auto pay = [&](QDate when, std::int64_t amount) {
        ctx.baixaTituloPagar->add({integer(id), date(when), money(amount)});
    };
    auto correct = [&](QDate when, std::int64_t amount) {
        ctx.correcaoTituloPagar->add({integer(id), date(when), money(amount)});
    };
    // True in the end only for titles not yet due and those paid in full on time; late, partial
    // and open ones stay out of the electronic payments.
    bool paidOrComing = p.vencimento >= hoje;
    if (p.vencimento < hoje) {
        const int fate = rng.weighted({80, 10, 4, 6});
        if (fate == 0) {
            // The working day after a weekend can lie past the reference date, hence the cap.
            pay(std::min(Context::workingDay(p.vencimento), hoje), p.valor);
            paidOrComing = true;
        } else if (fate == 1) {
            const QDate when = std::min(p.vencimento.addDays(rng.between(1, 15)), hoje);
            // A 2% fine plus 0.033% a day, in whole cents: 100000 cents paid 10 days late give
            // 2000 + 330 = 2330. Multiplying before dividing keeps fractions that would otherwise
            // be cut to zero.
            const std::int64_t juros =
                p.valor * 2 / 100 + p.valor * 33 * p.vencimento.daysTo(when) / 100000;
            correct(when, juros);
            pay(when, p.valor + juros);
        } else if (fate == 2) {
            pay(std::min(Context::workingDay(p.vencimento), hoje),
                p.valor * rng.between(30, 80) / 100);
        } else {
            correct(p.vencimento.addDays(1), p.valor * 2 / 100); // fine for the late payment
        }
    } else if (rng.chance(0.03)) {
        // The payment falls between the issue and the reference date. Returning here keeps a title
        // already paid out of the electronic payments.
        pay(p.emissao.addDays(rng.between(0, static_cast<int>(p.emissao.daysTo(hoje)))), p.valor);
        return id;
    }

    // Payables due about now go out in the day's electronic payment of one of the company's
    // accounts in reais.
    if (paidOrComing && p.indice == code::indiceReal && p.vencimento >= hoje.addDays(-30) &&
        p.vencimento <= hoje.addDays(10) && rng.chance(0.3)) {
        const auto it = ctx.contasPorEmpresa.find(p.empresaLocal);
        if (it != ctx.contasPorEmpresa.end()) {
            std::vector<int> reais;
            for (const BankAccount& a : it->second)
                if (a.indice == code::indiceReal && a.ativa && a.fluxo)
                    reais.push_back(a.id);
            // The first suitable account takes all of a company's titles, so those with the same
            // working day gather under one key.
            if (!reais.empty())
                ctx.pagamentosEletronicos[{reais.front(), Context::workingDay(p.vencimento)}]
                    .push_back({id, p.valor});
        }
    }
    return id;
}

} // namespace demodb

namespace demodb
{

int writeReceivable(Context& ctx, Rng& rng, const Receivable& r, bool settledAtIssue)
{
    const int id = ctx.nextTituloReceber++;
    ++ctx.titulosReceber;
    ctx.tituloReceber->add({integer(id), integer(r.empresa), integer(r.empresaLocal),
                            integer(r.cliente), text(r.numero), integer(r.especie),
                            integer(r.empenho), integerOrNull(r.bordero, r.bordero != 0),
                            integerOrNull(r.cobranca, r.cobranca != 0),
                            integerOrNull(r.cupom, r.cupom != 0), text(QString(r.origem)),
                            date(r.emissao), date(r.vencimento), money(r.valor)});

    const QDate& hoje = ctx.hoje;
    if (r.emissao > hoje || !r.settle)
        return id;
    // The cap covers a late payment drawn past the reference date, so the calls below need not
    // check for it.
    auto pay = [&](QDate when, std::int64_t amount) {
        ctx.baixaTituloReceber->add({integer(id), date(std::min(when, hoje)), money(amount)});
    };
    if (settledAtIssue) {
        pay(r.emissao, r.valor);
        return id;
    }
    // The bank credits a collected title `floating` days after it falls due. Most customers
    // pay on time, some late, some in part, and a tenth of what is past due is still open.
    const QDate credito = Context::workingDay(r.vencimento.addDays(r.floating));
    // A credit falling on the reference date itself takes the other branch, where the title
    // usually stays open.
    if (credito < hoje) {
        // The last outcome, 10 in 100, has no branch and leaves the title without a settlement.
        const int fate = rng.weighted({78, 8, 4, 10});
        if (fate == 0)
            pay(credito, r.valor);
        else if (fate == 1)
            pay(credito.addDays(rng.between(1, 20)), r.valor);
        else if (fate == 2)
            pay(credito, r.valor * rng.between(20, 70) / 100);
    } else if (rng.chance(0.04)) {
        pay(r.emissao.addDays(rng.between(0, static_cast<int>(r.emissao.daysTo(hoje)))), r.valor);
    }
    return id;
}

QStringList chequePreColumns()
{
    return {QStringLiteral("sequencial_cheque_pre"),
            QStringLiteral("codigo_empresa"),
            QStringLiteral("codigo_empresa_local"),
            QStringLiteral("codigo_cliente"),
            QStringLiteral("sequencial_especie_titulo"),
            QStringLiteral("codigo_empenho"),
            QStringLiteral("numero_cheque"),
            QStringLiteral("data"),
            QStringLiteral("vencimento"),
            QStringLiteral("valor")};
}

QStringList baixaChequePreColumns()
{
    return {QStringLiteral("sequencial_cheque_pre"), QStringLiteral("data_baixa"),
            QStringLiteral("valor_baixa")};
}

QStringList movimentoBancarioColumns()
{
    return {QStringLiteral("sequencial_movimento_bancario"),
            QStringLiteral("sequencial_conta_corrente"),
            QStringLiteral("codigo_especie_movimento"),
            QStringLiteral("codigo_empenho"),
            QStringLiteral("documento"),
            QStringLiteral("nominal"),
            QStringLiteral("data"),
            QStringLiteral("data_vencimento"),
            QStringLiteral("situacao"),
            QStringLiteral("data_conciliacao"),
            QStringLiteral("valor")};
}

std::vector<BankAccount> chequeAccounts(const Context& ctx)
{
    std::vector<BankAccount> contas;
    for (const auto& [empresa, accounts] : ctx.contasPorEmpresa)
        for (const BankAccount& a : accounts)
            if (a.ativa && a.fluxo && a.indice == code::indiceReal && a.cheques)
                contas.push_back(a);
    return contas;
}

} // namespace demodb
