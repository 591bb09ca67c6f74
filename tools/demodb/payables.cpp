// The everyday payables that are not born in the cattle, freight or export parts: supplies,
// payroll, taxes, utilities, bank charges, transfers. Their allocation lines spread the value
// over empenhos; approval states, favoured parties and late payments as they come.
#include "context.h"

namespace demodb
{

namespace
{

// Each value needs a row in kinds and a case in the switch of generatePayables(), which chooses
// the supplier, the terms and the empenhos.
enum class Kind {
    Gado,
    Insumos,
    Fretes,
    Comissoes,
    Pessoal,
    Impostos,
    Utilidades,
    Financeiras,
    Transferencia
};

// weight is a share out of 100. The value limits are in whole currency units, and Rng::cents()
// turns them into cents.
struct KindDef {
    Kind kind;
    int weight;
    double minValue, maxValue;
};

// The weights must add up to 100, because the roll below runs from 0 to 99 and the search for its
// row has no other end.
const KindDef kinds[] = {
    {Kind::Gado, 14, 15000, 380000},         {Kind::Insumos, 34, 400, 60000},
    {Kind::Fretes, 6, 800, 14000},           {Kind::Comissoes, 3, 1500, 22000},
    {Kind::Pessoal, 8, 3000, 450000},        {Kind::Impostos, 9, 1200, 320000},
    {Kind::Utilidades, 17, 300, 95000},      {Kind::Financeiras, 5, 15, 9000},
    {Kind::Transferencia, 4, 10000, 500000},
};

// Finds the first service whose name starts with the prefix, case included, so the order of
// ctx.servicos decides between several matches. The result refers into that list.
const Party& serviceNamed(const Context& ctx, const char* prefix)
{
    for (const Party& p : ctx.servicos)
        if (p.name.startsWith(QString::fromUtf8(prefix)))
            return p;
    // An unknown prefix falls back to the first service, so the list must not be empty.
    return ctx.servicos.front();
}

} // namespace

void generatePayables(Context& ctx)
{
    ctx.phase(QStringLiteral("títulos a pagar"));
    Rng rng = ctx.rng(0xc1);
    const auto& e = ctx.empenhos;
    const Party& factoring = serviceNamed(ctx, "FOMENTO");
    // Titles already counted in ctx.titulosPagar come off the target, so this fills up what the
    // earlier parts left. When they have reached the target, the loop does not run.
    const qint64 budget = payableTitlesFor(ctx.volume.escala) - ctx.titulosPagar;
    int numeroDoc = 10000;
    for (qint64 i = 0; i < budget; ++i) {
        int weights[std::size(kinds)];
        for (std::size_t k = 0; k < std::size(kinds); ++k)
            weights[k] = kinds[k].weight;
        int roll = rng.between(0, 99);
        std::size_t k = 0;
        // Walks down the weights: a roll of 50 becomes 36 after Gado and 2 after Insumos, which is
        // below 6, so it lands on Fretes.
        while (roll >= weights[k])
            roll -= weights[k++];
        const KindDef& def = kinds[k];

        Payable p;
        static constexpr std::array empresas = {code::matriz, code::filialNorte, code::filialSul,
                                                code::curtume, code::agropecuaria};
        // The five weights line up with the five entries of empresas by position.
        p.empresa = empresas[std::size_t(rng.weighted({55, 20, 15, 8, 2}))];
        // Only the two branches can have a title placed at the head office, in 15 of 100 cases.
        // Elsewhere both companies are the same.
        p.empresaLocal =
            (p.empresa == code::filialNorte || p.empresa == code::filialSul) && rng.chance(0.15)
                ? code::matriz
                : p.empresa;
        p.emissao = ctx.day(-rng.between(0, 150));
        p.valor = rng.cents(def.minValue, def.maxValue);
        p.numero = QString::number(++numeroDoc);
        // Drawn for every kind, even those that set their own terms below.
        int prazo = std::array{0, 7, 14, 21, 28, 30, 45}[std::size_t(rng.between(0, 6))];
        // Order matters here: a title with a single line uses the first empenho, and a split takes
        // them from the front.
        std::vector<int> empenhos;
        switch (def.kind) {
        case Kind::Gado:
            p.fornecedor = Context::pickSkewed(rng, ctx.produtores).id;
            p.especie = code::especieNotaProdutor;
            p.origem = QLatin1Char('G');
            empenhos = {rng.pick(e.gado)};
            break;
        case Kind::Insumos:
            p.fornecedor = Context::pickSkewed(rng, ctx.fornecedores).id;
            // The freight empenho stands last, so it gets a share of the value only when the title
            // is split in three.
            empenhos = {rng.pick(e.insumos), rng.pick(e.insumos), e.fretes[0]};
            break;
        case Kind::Fretes:
            p.fornecedor = rng.pick(ctx.transportadoras).id;
            p.origem = QLatin1Char('F');
            empenhos = {rng.pick(e.fretes), e.financeiras[1]};
            break;
        case Kind::Comissoes:
            p.fornecedor = rng.chance(0.6) ? ctx.entidadeRepresentante[std::size_t(rng.between(
                                                 0, int(ctx.entidadeRepresentante.size()) - 1))]
                                           : rng.pick(ctx.assessores).id;
            p.origem = QLatin1Char('C');
            empenhos = {rng.pick(e.comissoes)};
            break;
        case Kind::Pessoal:
            p.fornecedor = rng.chance(0.6) ? serviceNamed(ctx, "FOLHA").id
                                           : serviceNamed(ctx, "CAIXA ECON").id;
            p.especie = code::especieFolha;
            // Payroll is issued at the start of the month: a date of 17 May goes back to 1 May
            // before workingDay() is applied.
            p.emissao = Context::workingDay(QDate(p.emissao.year(), p.emissao.month(), 1));
            prazo = 4;
            empenhos = {e.pessoal[0], e.pessoal[1], e.pessoal[2]};
            break;
        case Kind::Impostos:
            p.fornecedor = rng.chance(0.5) ? serviceNamed(ctx, "RECEITA").id
                                           : serviceNamed(ctx, "SECRETARIA").id;
            p.especie = code::especieGuiaImposto;
            prazo = 20;
            empenhos = {rng.pick(e.impostos)};
            break;
        case Kind::Utilidades:
            p.fornecedor = rng.pick(ctx.servicos).id;
            empenhos = {rng.pick(e.utilidades), rng.pick(e.utilidades)};
            break;
        case Kind::Financeiras:
            p.fornecedor = serviceNamed(ctx, rng.chance(0.5) ? "BANCO DO BRASIL" : "ITA").id;
            p.especie = code::especieRecibo;
            prazo = 0;
            empenhos = {rng.pick(e.financeiras)};
            break;
        case Kind::Transferencia:
            p.fornecedor = serviceNamed(ctx, "BANCO BRADESCO").id;
            p.especie = code::especieRecibo;
            prazo = 1;
            empenhos = {e.transferenciaEnviada};
            break;
        }
        // Computed after the switch because several kinds replace the issue date or the terms
        // there.
        p.vencimento = Context::workingDay(p.emissao.addDays(prazo));

        // Allocation: none on old imported titles, usually one line, sometimes the value split
        // over two or three empenhos. Now and then a line was saved without a value.
        const int shape = rng.weighted({12, 62, 24, 1, 1});
        if (shape == 1) {
            p.linhas = {{empenhos[0], p.valor}};
        } else if (shape == 2) {
            // Kinds with one empenho end up with n = 1, and the whole value stays on that line.
            const std::size_t n =
                std::min<std::size_t>(empenhos.size(), std::size_t(rng.between(2, 3)));
            std::int64_t rest = p.valor;
            for (std::size_t l = 0; l < n; ++l) {
                // The last line takes what is left, so the lines add up to the title despite the
                // rounding down. 10001 cents at 40 and then 50 percent give 4000, 3000 and 3001.
                const std::int64_t v = l + 1 == n ? rest : rest * rng.between(30, 70) / 100;
                p.linhas.push_back({empenhos[l], v});
                rest -= v;
            }
        } else if (shape == 3) {
            // The second line carries zero. With one empenho in the list, both lines name the same
            // one.
            p.linhas = {{empenhos[0], p.valor}, {empenhos.back(), 0}};
        } else if (shape == 4) {
            p.linhas = {{empenhos[0], 0, false}};
        }

        // Recent titles may still wait for approval; a few were refused.
        const bool recente = p.emissao > ctx.hoje.addDays(-20);
        // Weights need not add up to 100 here: the recent set totals 98, so about a quarter of
        // those titles get N. A title exactly 20 days old counts as old.
        const int estado = rng.weighted({recente ? 70 : 93, recente ? 25 : 4, 3});
        p.aprovacao = estado == 0   ? QLatin1Char('A')
                      : estado == 1 ? QLatin1Char('N')
                                    : QLatin1Char('R');
        // Only supplies can be paid to someone else: half of these go to the factoring firm, the
        // rest to a drawn supplier.
        if (def.kind == Kind::Insumos && rng.chance(0.08))
            p.favorecido =
                rng.chance(0.5) ? factoring.id : Context::pickSkewed(rng, ctx.fornecedores).id;
        writePayable(ctx, rng, p);
    }
}

} // namespace demodb
