// Companies, charts of accounts, codes and the parties every document refers to.
#include "context.h"
#include "names.h"

#include <cmath>

namespace demodb
{

namespace
{

// One row of kalmo_fis.empresa. The literals are UTF-8 with accented letters, so writeCompanies
// decodes them with QString::fromUtf8; fromLatin1 would garble them.
struct CompanyDef {
    int code;
    const char* razaoSocial;
    const char* fantasia;
    const char* cnpj;
};

// A company added here gets its empresa row and its national holidays, since writeCompanies and
// writeHolidays both loop over this array. Branch rows, permitted companies, financial parameters,
// the local holiday and ctx.empresasOperacionais are listed by hand elsewhere and have to be
// extended separately.
const CompanyDef companies[] = {
    {code::matriz, "FRIGORÍFICO BOI DOURADO S.A.", "BOI DOURADO MATRIZ", "12.345.678/0001-90"},
    {code::filialNorte, "FRIGORÍFICO BOI DOURADO S.A. - FILIAL NAVIRAÍ", "BOI DOURADO NAVIRAÍ",
     "12.345.678/0002-71"},
    {code::filialSul, "FRIGORÍFICO BOI DOURADO S.A. - FILIAL TRÊS LAGOAS",
     "BOI DOURADO TRÊS LAGOAS", "12.345.678/0003-52"},
    {code::curtume, "CURTUME DOURADO LTDA", "CURTUME DOURADO", "23.456.789/0001-04"},
    {code::agropecuaria, "DOURADO AGROPECUÁRIA LTDA", "DOURADO AGRO", "34.567.890/0001-18"},
};

struct GroupDef {
    int code;
    const char* descricao;
};

// The codes are what EmpenhoDef::grupo refers to. Zero is not a group here: it marks an empenho
// without one.
const GroupDef groups[] = {
    {1, "RECEITAS DE VENDAS - MERCADO INTERNO"},
    {2, "RECEITAS DE EXPORTAÇÃO"},
    {3, "COMPRA DE GADO"},
    {4, "INSUMOS E EMBALAGENS"},
    {5, "PESSOAL E ENCARGOS"},
    {6, "IMPOSTOS E CONTRIBUIÇÕES"},
    {7, "FRETES"},
    {8, "COMISSÕES"},
    {9, "UTILIDADES E MANUTENÇÃO"},
    {10, "DESPESAS FINANCEIRAS"},
    {11, "RECEITAS FINANCEIRAS"},
};

// Where an empenho has an account: the head office's chart (shared by its branches and the
// tannery), the northern branch's own small chart, or none (such movements are listed under
// the plain labels of the group summary). The farming company keeps a chart of its own.
enum class Chart { Matriz, Filial, None };

// One empenho together with what decides its accounts. grupo 0 becomes null in the empenho table,
// but the account rows write the group as a plain integer, so an entry with a chart must also have
// a group. The two entries with group 0 meet this by using Chart::None.
struct EmpenhoDef {
    int code;
    const char* descricao;
    int fluxo;
    char coluna; // 0 = none
    int grupo;
    Chart chart;
};

// Order matters: account numbers are handed out while walking this array, so an entry inserted in
// the middle shifts the number of the accounts after it. The codes are also repeated as literals
// in the ctx.empenhos lists and in the contaMatriz lookups for 2502 and 2601, and nothing ties
// these together at compile time.
const EmpenhoDef empenhoDefs[] = {
    {1101, "VENDA DE CARNE BOVINA IN NATURA", 1, 0, 1, Chart::Matriz},
    {1102, "VENDA DE MIÚDOS E VÍSCERAS", 1, 0, 1, Chart::Matriz},
    {1103, "VENDA DE COURO", 1, 0, 1, Chart::Matriz},
    {1104, "VENDA DE SEBO E FARINHA DE OSSO", 1, 0, 1, Chart::Filial},
    {1201, "EXPORTAÇÃO DE CARNE BOVINA", 1, 0, 2, Chart::Matriz},
    {1301, "RENDIMENTOS DE APLICAÇÕES", 1, 0, 11, Chart::None},
    {1901, "TRANSFERÊNCIA ENTRE CONTAS - ENTRADA", 0, 0, 0, Chart::None},
    {2101, "COMPRA DE BOVINOS PARA ABATE", 1, 'P', 3, Chart::Matriz},
    {2102, "ADIANTAMENTO A PECUARISTAS", 1, 'P', 3, Chart::Matriz},
    {2103, "COMPLEMENTO DE ACERTO DE GADO", 1, 'P', 3, Chart::Matriz},
    {2201, "EMBALAGENS PLÁSTICAS", 1, 0, 4, Chart::Matriz},
    {2202, "CAIXAS DE PAPELÃO", 1, 0, 4, Chart::Matriz},
    {2203, "INSUMOS INDUSTRIAIS", 1, 0, 4, Chart::Filial},
    {2204, "SAL E CONDIMENTOS", 1, 0, 4, Chart::Matriz},
    {2301, "SALÁRIOS E ORDENADOS", 1, 0, 5, Chart::Matriz},
    {2302, "FGTS E INSS", 1, 0, 5, Chart::Matriz},
    {2303, "BENEFÍCIOS A EMPREGADOS", 1, 0, 5, Chart::Matriz},
    {2401, "ICMS A RECOLHER", 1, 0, 6, Chart::Matriz},
    {2402, "PIS E COFINS", 1, 0, 6, Chart::Matriz},
    {2403, "FUNRURAL", 1, 0, 6, Chart::Matriz},
    {2501, "FRETE SOBRE COMPRA DE GADO", 1, 'F', 7, Chart::Matriz},
    {2502, "FRETE SOBRE VENDAS", 1, 'F', 7, Chart::Matriz},
    {2601, "COMISSÃO DE REPRESENTANTES", 1, 'O', 8, Chart::Matriz},
    {2602, "COMISSÃO DE ASSESSORES PECUÁRIOS", 1, 'O', 8, Chart::Matriz},
    {2701, "ENERGIA ELÉTRICA", 1, 0, 9, Chart::Matriz},
    {2702, "ÁGUA E ESGOTO", 1, 0, 9, Chart::Matriz},
    {2703, "MANUTENÇÃO DE MÁQUINAS E EQUIPAMENTOS", 1, 0, 9, Chart::Matriz},
    {2704, "SERVIÇOS DE TERCEIROS", 1, 0, 9, Chart::None},
    {2801, "TARIFAS BANCÁRIAS", 1, 0, 10, Chart::Matriz},
    {2802, "JUROS E IOF", 1, 0, 10, Chart::Matriz},
    {2803, "LIQUIDAÇÃO DE CONTRATOS DE CÂMBIO", 1, 0, 10, Chart::Matriz},
    {2901, "TRANSFERÊNCIA ENTRE CONTAS - SAÍDA", 0, 0, 0, Chart::None},
};

// Added to the suppliers in full, whatever the volume, and ctx.servicos keeps this order, so a
// position in this array is also an index there.
const char* const serviceSuppliers[] = {
    "ENERGISA MATO GROSSO DO SUL - DISTRIBUIDORA DE ENERGIA S.A.",
    "ÁGUAS GUARIROBA S.A.",
    "RECEITA FEDERAL DO BRASIL",
    "SECRETARIA DE ESTADO DE FAZENDA DE MS",
    "CAIXA ECONÔMICA FEDERAL - FGTS",
    "FOLHA DE PAGAMENTO - EMPREGADOS",
    "BANCO DO BRASIL S.A.",
    "ITAÚ UNIBANCO S.A.",
    "BANCO BRADESCO S.A.",
    "TELEFÔNICA BRASIL S.A.",
    "MANSERV MANUTENÇÃO INDUSTRIAL LTDA",
    "ALELO BENEFÍCIOS S.A.",
    "FOMENTO MERCANTIL HORIZONTE LTDA",
    "SEGURADORA PANTANAL S.A.",
};

// Easter Sunday (anonymous Gregorian algorithm); carnival, Good Friday and Corpus Christi follow.
QDate easter(int y)
{
    // The initialisers run left to right and build on each other (h needs g, m needs h and l), so
    // they can't be reordered. For 2024: a=10, b=20, c=24, d=5, e=0, f=1, g=6, h=214%30=4, i=6,
    // k=0, l=40%7=5, m=0. The 32 in l keeps the left side of % from going negative, as h is at
    // most 29 and k at most 3.
    const int a = y % 19, b = y / 100, c = y % 100, d = b / 4, e = b % 4, f = (b + 8) / 25,
              g = (b - f + 1) / 3, h = (19 * a + b - d - g + 15) % 30, i = c / 4, k = c % 4,
              l = (32 + 2 * e + 2 * i - h - k) % 7, m = (a + 11 * h + 22 * l) / 451;
    // One sum yields both parts: the quotient by 31 is the month, the remainder plus one the day.
    // For 2024 the sum is 4+5-0+114=123, giving month 3 and day 30+1, so 31 March.
    return QDate(y, (h + l - 7 * m + 114) / 31, (h + l - 7 * m + 114) % 31 + 1);
}

// Besides its tables, this fills ctx.empresasOperacionais, which writeParties later walks to
// create the closing rules.
void writeCompanies(Context& ctx)
{
    // Values given to add line up by position with this column list, so adding or moving a column
    // means changing the add calls in the same way. The same holds for the other writers below.
    TableWriter empresa(ctx.target, QStringLiteral("kalmo_fis.empresa"),
                        {QStringLiteral("codigo_empresa"), QStringLiteral("razao_social"),
                         QStringLiteral("nome_fantasia"), QStringLiteral("cnpj")});
    for (const auto& c : companies)
        empresa.add({integer(c.code), text(QString::fromUtf8(c.razaoSocial)),
                     text(QString::fromUtf8(c.fantasia)), text(QString::fromUtf8(c.cnpj))});
    empresa.finish();

    // The branches post to the head office's chart (coligada 0); the tannery is an associated
    // company that keeps its books there too (coligada 1).
    TableWriter filial(ctx.target, QStringLiteral("kalmo_fis.filial"),
                       {QStringLiteral("id_filial"), QStringLiteral("codigo_empresa"),
                        QStringLiteral("codigo_empresa_filial"), QStringLiteral("codigo_filial"),
                        QStringLiteral("coligada")});
    // In each of the three rows codigo_empresa is the head office and codigo_empresa_filial the
    // dependent company. codigo_filial agrees with the branch part of the CNPJ: 2 for /0002, 3 for
    // /0003, and 1 for the tannery, which has a CNPJ root of its own. The farming company has no
    // row.
    filial.add(
        {integer(1), integer(code::matriz), integer(code::filialNorte), integer(2), integer(0)});
    filial.add(
        {integer(2), integer(code::matriz), integer(code::filialSul), integer(3), integer(0)});
    filial.add({integer(3), integer(code::matriz), integer(code::curtume), integer(1), integer(1)});
    filial.finish();

    // The farming company is outside what the demo users may see.
    TableWriter permitidas(ctx.target, QStringLiteral("kalmo.empresas_permitidas"),
                           {QStringLiteral("codigo_empresa")});
    for (int c : {code::matriz, code::filialNorte, code::filialSul, code::curtume})
        permitidas.add({integer(c)});
    permitidas.finish();

    // Payables with a favoured party show that party's name in the analytic report.
    TableWriter configuracao(ctx.target, QStringLiteral("kalmo.configuracao"),
                             {QStringLiteral("nome"), QStringLiteral("valor")});
    configuracao.add(
        {text(QStringLiteral("VISUALIZA_FORNECEDOR_FAVORECIDO")), text(QStringLiteral("1"))});
    configuracao.finish();

    // All five companies, including the farming company left out of empresas_permitidas, so there
    // are rows which a filter on permitted companies has to remove.
    ctx.empresasOperacionais = {code::matriz, code::filialNorte, code::filialSul, code::curtume,
                                code::agropecuaria};

    // Pending payables count as approved at the northern branch only; the tannery has no
    // financial parameters at all (the report then takes 0).
    TableWriter parametros(ctx.target, QStringLiteral("kalmo_fin.parametros"),
                           {QStringLiteral("codigo_empresa"),
                            QStringLiteral("incluir_titulo_pendente_fluxo"),
                            QStringLiteral("ocorrencia_adiantamento")});
    parametros.add(
        {integer(code::matriz), integer(0), integer(code::ocorrenciaAdiantamentoCompensado)});
    parametros.add(
        {integer(code::filialNorte), integer(1), integer(code::ocorrenciaAdiantamentoCompensado)});
    parametros.add(
        {integer(code::filialSul), integer(0), integer(code::ocorrenciaAdiantamentoCompensado)});
    // The advance occurrence is null here, unlike in the three rows above, so a query comparing
    // against this column gets no match for the farming company.
    parametros.add({integer(code::agropecuaria), integer(0), nullInteger()});
    parametros.finish();

    TableWriter fluxo(ctx.target, QStringLiteral("kalmo_fin.parametro_fluxo_caixa"),
                      {QStringLiteral("codigo_empresa"), QStringLiteral("floating_cheques")});
    // As in parametros, the tannery has no row, so an inner join on this table would drop it.
    fluxo.add({integer(code::matriz), integer(1)});
    fluxo.add({integer(code::filialNorte), integer(2)});
    fluxo.add({integer(code::filialSul), integer(1)});
    fluxo.add({integer(code::agropecuaria), integer(0)});
    fluxo.finish();
}

// Writes the empenhos and their accounts in a single pass, then sorts the codes by use into
// ctx.empenhos. It also fills ctx.contaMatriz, which writeParties reads with at(), so it has to
// run first.
void writeEmpenhosAndCharts(Context& ctx)
{
    TableWriter grupo(ctx.target, QStringLiteral("kalmo_ger.grupo_empenho"),
                      {QStringLiteral("codigo_grupo_empenho"), QStringLiteral("descricao")});
    for (const auto& g : groups)
        grupo.add({integer(g.code), text(QString::fromUtf8(g.descricao))});
    grupo.finish();

    TableWriter empenho(ctx.target, QStringLiteral("kalmo_ger.empenho"),
                        {QStringLiteral("codigo_empenho"), QStringLiteral("descricao"),
                         QStringLiteral("fluxo_caixa"), QStringLiteral("coluna_fluxo_caixa"),
                         QStringLiteral("codigo_grupo_empenho")});
    TableWriter conta(ctx.target, QStringLiteral("kalmo_fis.conta_contabil"),
                      {QStringLiteral("codigo_conta_contabil"), QStringLiteral("conta"),
                       QStringLiteral("codigo_empresa"), QStringLiteral("codigo_grupo_empenho"),
                       QStringLiteral("descricao")});
    // One counter serves all the charts, so an account number is unique across companies and not
    // just within one. 1101 takes 1 at the head office and 2 at the farming company; 1104 takes 7
    // at the northern branch and 8 at the farming company.
    int nextConta = 1;
    // Adds one account for an empenho in the given company's chart. The serial number goes to
    // codigo_conta_contabil and the empenho code to conta, which is how an account is traced back
    // to its empenho.
    auto addConta = [&](const EmpenhoDef& e, int empresa) {
        // Only head office accounts are remembered, and this must come before the add below, which
        // advances nextConta. 2502, for example, is stored as 39; its farming company twin, 40, is
        // not kept.
        if (empresa == code::matriz)
            ctx.contaMatriz[e.code] = nextConta;
        conta.add({integer(nextConta++), integer(e.code), integer(empresa), integer(e.grupo),
                   text(QString::fromUtf8(e.descricao))});
    };
    for (const auto& e : empenhoDefs) {
        // Both zero markers turn into nulls here: coluna 0 gives a null text instead of a string
        // holding a NUL character, and grupo 0 gives a null group instead of a reference to a
        // group that doesn't exist.
        empenho.add({integer(e.code), text(QString::fromUtf8(e.descricao)), integer(e.fluxo),
                     e.coluna ? text(QString(QLatin1Char(e.coluna))) : nullText(),
                     integerOrNull(e.grupo, e.grupo != 0)});
        if (e.chart == Chart::Matriz)
            addConta(e, code::matriz);
        else if (e.chart == Chart::Filial)
            addConta(e, code::filialNorte);
        // Deliberately not part of the else chain: an empenho with an account at the head office
        // or the northern branch gets a second one in the farming company's own chart. Chart::None
        // yields no account anywhere.
        if (e.chart != Chart::None)
            addConta(e, code::agropecuaria);
    }
    empenho.finish();
    conta.finish();

    auto& s = ctx.empenhos;
    // Repeated codes act as weights. In a uniform pick 1101 comes up 3 times in 6 and the other
    // three once each.
    s.vendasInternas = {1101, 1101, 1101, 1102, 1103, 1104};
    s.exportacao = 1201;
    // Weighted in the same way, 2101 at two in three. Advances to producers (2102) stay out of
    // this list and have a field of their own, so picking a cattle purchase can't yield an
    // advance.
    s.gado = {2101, 2101, 2103};
    s.adiantamentoPecuarista = 2102;
    s.insumos = {2201, 2202, 2203, 2204};
    s.fretes = {2501, 2502};
    s.comissoes = {2601, 2602};
    s.pessoal = {2301, 2302, 2303};
    s.impostos = {2401, 2402, 2403};
    s.utilidades = {2701, 2702, 2703, 2704};
    s.financeiras = {2801, 2802};
    s.cambio = 2803;
    // Both transfer codes have fluxo 0, no group and no account, unlike the other empenhos, so
    // they shouldn't be mixed into the lists above.
    s.transferenciaEnviada = 2901;
    s.transferenciaRecebida = 1901;
}

// Writes the small lookup tables. Only the payment terms at the end leave something in ctx; the
// other codes are either code:: constants or literal numbers that must be kept in step by hand
// with whatever refers to them.
void writeCodes(Context& ctx)
{
    TableWriter especie(ctx.target, QStringLiteral("kalmo_fin.especie_titulo"),
                        {QStringLiteral("sequencial_especie_titulo"), QStringLiteral("descricao")});
    const std::pair<int, const char*> especies[] = {
        {code::especieDuplicata, "DUPLICATA MERCANTIL"},
        {code::especieBoleto, "BOLETO BANCÁRIO"},
        {code::especieCartaoCredito, "CARTÃO DE CRÉDITO"},
        {code::especieCartaoDebito, "CARTÃO DE DÉBITO"},
        {code::especieChequePre, "CHEQUE PRÉ-DATADO"},
        {code::especieAdiantamento, "ADIANTAMENTO"},
        {code::especieContratoCambio, "CONTRATO DE CÂMBIO (ACC)"},
        {code::especieFaturaExportacao, "FATURA DE EXPORTAÇÃO"},
        {code::especieNotaProdutor, "NOTA FISCAL DE PRODUTOR"},
        {code::especieGuiaImposto, "GUIA DE RECOLHIMENTO"},
        {code::especieRecibo, "RECIBO"},
        {code::especieFolha, "FOLHA DE PAGAMENTO"},
    };
    for (const auto& [c, d] : especies)
        especie.add({integer(c), text(QString::fromUtf8(d))});
    especie.finish();

    // Discounted and vendor portfolios have already turned into cash: they leave the flow.
    TableWriter carteira(ctx.target, QStringLiteral("kalmo_fin.carteira"),
                         {QStringLiteral("codigo_carteira"), QStringLiteral("descricao"),
                          QStringLiteral("deduz_fluxo_caixa")});
    // Read the flag by its effect: 0 marks the portfolios that leave the flow (2 and 4), 1 those
    // that stay in it (1 and 3).
    carteira.add({integer(1), text(QStringLiteral("COBRANÇA SIMPLES")), integer(1)});
    carteira.add({integer(2), text(QStringLiteral("COBRANÇA DESCONTADA")), integer(0)});
    carteira.add({integer(3), text(QStringLiteral("COBRANÇA CAUCIONADA")), integer(1)});
    carteira.add({integer(4), text(QStringLiteral("VENDOR")), integer(0)});
    carteira.finish();

    TableWriter cobranca(ctx.target, QStringLiteral("kalmo_fin.especie_cobranca"),
                         {QStringLiteral("id_especie_cobranca"), QStringLiteral("descricao"),
                          QStringLiteral("floating")});
    cobranca.add({integer(1), text(QStringLiteral("CARTEIRA")), integer(0)});
    cobranca.add({integer(2), text(QStringLiteral("BOLETO BANCO DO BRASIL")), integer(1)});
    cobranca.add({integer(3), text(QStringLiteral("BOLETO ITAÚ")), integer(2)});
    cobranca.add({integer(4), text(QStringLiteral("COBRANÇA CAUCIONADA BRADESCO")), integer(3)});
    cobranca.add({integer(5), text(QStringLiteral("DEPÓSITO IDENTIFICADO")), integer(0)});
    cobranca.finish();

    // Debit and meal-voucher receipts settle when the sale is made; credit sales when due.
    TableWriter tarifa(ctx.target, QStringLiteral("kalmo_pdv.cartao_tarifa"),
                       {QStringLiteral("id_cartao_tarifa"), QStringLiteral("descricao"),
                        QStringLiteral("data_liquidacao_titulo")});
    // E stands for settlement at the sale and V for settlement when due, so the debit and
    // meal-voucher rows have E and both credit rows V.
    tarifa.add(
        {integer(1), text(QStringLiteral("DÉBITO - TAXA 1,19%")), text(QStringLiteral("E"))});
    tarifa.add({integer(2), text(QStringLiteral("CRÉDITO À VISTA - TAXA 2,89% - D+30")),
                text(QStringLiteral("V"))});
    tarifa.add({integer(3), text(QStringLiteral("CRÉDITO PARCELADO - TAXA 3,49%")),
                text(QStringLiteral("V"))});
    tarifa.add({integer(4), text(QStringLiteral("VALE-ALIMENTAÇÃO - TAXA 4,50%")),
                text(QStringLiteral("E"))});
    tarifa.finish();

    TableWriter movimento(ctx.target, QStringLiteral("kalmo_fin.especie_movimento"),
                          {QStringLiteral("codigo_especie_movimento"), QStringLiteral("descricao"),
                           QStringLiteral("tipo"), QStringLiteral("compensacao")});
    // tipo is D for money going out and C for money coming in. The issued pre-dated cheque is the
    // only kind with compensacao 1; the cheque paid at sight further down has 0.
    movimento.add({integer(code::movChequePreEmitido),
                   text(QStringLiteral("CHEQUE PRÉ-DATADO EMITIDO")), text(QStringLiteral("D")),
                   integer(1)});
    movimento.add({integer(code::movDeposito), text(QStringLiteral("DEPÓSITO")),
                   text(QStringLiteral("C")), integer(0)});
    movimento.add({integer(code::movTedRecebida), text(QStringLiteral("TED RECEBIDA")),
                   text(QStringLiteral("C")), integer(0)});
    movimento.add({integer(code::movTedEnviada), text(QStringLiteral("TED ENVIADA")),
                   text(QStringLiteral("D")), integer(0)});
    movimento.add({integer(code::movTarifa), text(QStringLiteral("TARIFA BANCÁRIA")),
                   text(QStringLiteral("D")), integer(0)});
    movimento.add({integer(code::movChequeCompensado), text(QStringLiteral("CHEQUE À VISTA")),
                   text(QStringLiteral("D")), integer(0)});
    movimento.finish();

    TableWriter forma(ctx.target, QStringLiteral("kalmo_mat.forma_pagamento"),
                      {QStringLiteral("codigo_forma_pagamento"), QStringLiteral("descricao"),
                       QStringLiteral("dias")});
    // The position in this array becomes the payment term's code, so inserting a term renumbers
    // those after it. Append new ones at the end to keep existing codes stable.
    const std::pair<const char*, int> formas[] = {
        {"À VISTA", 0},  {"7 DIAS", 7},   {"14 DIAS", 14}, {"21 DIAS", 21}, {"28 DIAS", 28},
        {"30 DIAS", 30}, {"45 DIAS", 45}, {"60 DIAS", 60}, {"90 DIAS", 90}};
    int n = 1;
    for (const auto& [d, dias] : formas) {
        forma.add({integer(n), text(QString::fromUtf8(d)), integer(dias)});
        // The list gives the codes to choose from and the map turns a code into its days: code 4
        // is 21 days. Both are filled from the same n that goes to the table, so they can't drift
        // apart from it.
        ctx.formasPagamento.push_back(n);
        ctx.diasFormaPagamento[n] = dias;
        ++n;
    }
    forma.finish();
}

// For each company and year, gathers national, Easter-based and local holidays, sorts them by date
// and writes one row per date. The years depend on ctx.hoje, which must be set before the call.
void writeHolidays(Context& ctx)
{
    TableWriter feriado(
        ctx.target, QStringLiteral("kalmo_fin.feriado"),
        {QStringLiteral("codigo_empresa"), QStringLiteral("data"), QStringLiteral("descricao")});
    // A municipal holiday on a fixed day, matched to its company by code. A company may have
    // several entries or none.
    struct Local {
        int empresa, month, dayOfMonth;
        const char* descricao;
    };
    const Local locals[] = {{code::matriz, 8, 26, "ANIVERSÁRIO DE CAMPO GRANDE"},
                            {code::filialNorte, 5, 11, "ANIVERSÁRIO DE NAVIRAÍ"},
                            {code::filialSul, 6, 15, "ANIVERSÁRIO DE TRÊS LAGOAS"},
                            {code::curtume, 8, 26, "ANIVERSÁRIO DE CAMPO GRANDE"},
                            {code::agropecuaria, 12, 20, "ANIVERSÁRIO DE DOURADOS"}};
    for (const auto& company : companies) {
        // Four calendar years, both ends included: with hoje in 2025, 2023 to 2026. The extra year
        // ahead covers due dates that fall after the turn of the year.
        for (int y = ctx.hoje.year() - 2; y <= ctx.hoje.year() + 1; ++y) {
            // The last four entries move with Easter. With Easter on 31 March 2024 they fall on 12
            // and 13 February (Monday and Tuesday of carnival), 29 March and 30 May.
            std::vector<std::pair<QDate, QString>> days = {
                {QDate(y, 1, 1), QStringLiteral("CONFRATERNIZAÇÃO UNIVERSAL")},
                {QDate(y, 4, 21), QStringLiteral("TIRADENTES")},
                {QDate(y, 5, 1), QStringLiteral("DIA DO TRABALHO")},
                {QDate(y, 9, 7), QStringLiteral("INDEPENDÊNCIA DO BRASIL")},
                {QDate(y, 10, 12), QStringLiteral("NOSSA SENHORA APARECIDA")},
                {QDate(y, 11, 2), QStringLiteral("FINADOS")},
                {QDate(y, 11, 15), QStringLiteral("PROCLAMAÇÃO DA REPÚBLICA")},
                {QDate(y, 12, 25), QStringLiteral("NATAL")},
                {easter(y).addDays(-48), QStringLiteral("CARNAVAL")},
                {easter(y).addDays(-47), QStringLiteral("CARNAVAL")},
                {easter(y).addDays(-2), QStringLiteral("SEXTA-FEIRA DA PAIXÃO")},
                {easter(y).addDays(60), QStringLiteral("CORPUS CHRISTI")},
            };
            // This day became a national holiday in Brazil only from 2024, so earlier years in the
            // range must go without it.
            if (y >= 2024)
                days.emplace_back(QDate(y, 11, 20), QStringLiteral("CONSCIÊNCIA NEGRA"));
            for (const auto& l : locals)
                if (l.empresa == company.code)
                    days.emplace_back(QDate(y, l.month, l.dayOfMonth),
                                      QString::fromUtf8(l.descricao));
            // The duplicate check below only looks at the previous date, so equal dates have to be
            // neighbours. The comparison ignores the name and std::sort isn't stable, so which of
            // two names on the same date survives is not defined.
            std::sort(days.begin(), days.end(),
                      [](const auto& a, const auto& b) { return a.first < b.first; });
            // Starts as a null date, which equals no real one, so the first holiday of the year is
            // written. Being declared inside the year loop, it starts afresh each year.
            QDate last;
            for (const auto& [d, name] : days) {
                // It does happen: in 2028 Easter is on 16 April, which puts Corpus Christi on 15
                // June, the local holiday of the southern branch. A second row would repeat the
                // same company and date.
                if (d == last) // a local holiday on a national one
                    continue;
                feriado.add({integer(company.code), date(d), text(name)});
                last = d;
            }
        }
    }
    feriado.finish();
}

// Daily quotes of the dollar and the euro over the whole history (working days only: the
// index value of a weekend is the Friday's); the real is worth one real.
void writeQuotes(Context& ctx)
{
    // The draws below are taken in sequence, so adding, removing or moving one changes the values
    // after it. writeParties asks for a generator of its own with a different argument.
    Rng rng = ctx.rng(0x51);
    TableWriter cotacao(
        ctx.target, QStringLiteral("kalmo_fin.cotacao_indice"),
        {QStringLiteral("codigo_indice"), QStringLiteral("data"), QStringLiteral("valor")});
    // A single row, dated the day the real came into use. A lookup for the latest quote up to a
    // date finds 1.0 for any later day.
    cotacao.add({integer(code::indiceReal), date(QDate(1994, 7, 1)), number(1.0)});
    double usd = 5.05 + rng.unit() * 0.4;
    double spread = 1.07 + rng.unit() * 0.04;
    // One entry more than historyDays because both ends of the range count. The entry for day
    // offset n, which runs from -historyDays to 0, is at index n + historyDays.
    ctx.cotacaoDolar.assign(Context::historyDays + 1, 0.0);
    for (int i = 0; i <= Context::historyDays; ++i) {
        const QDate d = ctx.day(i - Context::historyDays);
        // Qt counts Monday as 1 and Sunday as 7, so this keeps Monday to Friday. Holidays are not
        // skipped and do get a quote.
        if (d.dayOfWeek() <= 5) {
            // A random walk: with unit() between 0 and 1, a step is at most 0.8 percent either
            // way, and the clamp stops it from drifting out of 4.6 to 6.4. From 5.20 a draw of
            // 0.75 gives a factor of 1.004, so 5.2208.
            usd = std::clamp(usd * (1.0 + (rng.unit() - 0.5) * 0.016), 4.6, 6.4);
            spread = std::clamp(spread + (rng.unit() - 0.5) * 0.004, 1.04, 1.14);
            // Rounded before it is stored and carried on, so the table, ctx.cotacaoDolar and the
            // start of the next step all hold the same four-decimal value. Without this, amounts
            // converted through ctx could differ from those computed from the table.
            usd = std::round(usd * 10000.0) / 10000.0;
            cotacao.add({integer(code::indiceDolar), date(d), number(usd)});
            // The euro is the rounded dollar times the spread, rounded again: 5.2208 at a spread
            // of 1.08 is 5.638464, written as 5.6385. The spread itself is carried on unrounded.
            cotacao.add({integer(code::indiceEuro), date(d),
                         number(std::round(usd * spread * 10000.0) / 10000.0)});
        }
        // Outside the weekday test on purpose: Saturday and Sunday repeat Friday's value, so no
        // day is left at 0. Should the history begin on a weekend, those first days hold the
        // starting value, for which there is no row in the table.
        ctx.cotacaoDolar[static_cast<std::size_t>(i)] = usd;
    }
    cotacao.finish();
}

// Creates the parties kind by kind through one helper and keeps them in ctx for the documents
// generated later. The order of the sections fixes both the ids and the random draws, so moving
// one changes the data of those after it. Needs ctx.contaMatriz and ctx.empresasOperacionais to be
// filled already.
void writeParties(Context& ctx)
{
    Rng rng = ctx.rng(0x52);
    TableWriter tipo(ctx.target, QStringLiteral("kalmo_ven.tipo_entidade"),
                     {QStringLiteral("id_tipo_entidade"), QStringLiteral("codigo_tipo_entidade"),
                      QStringLiteral("descricao")});
    const std::pair<int, const char*> tipos[] = {{code::tipoCliente, "CLIENTE"},
                                                 {code::tipoFornecedor, "FORNECEDOR"},
                                                 {code::tipoProdutor, "PRODUTOR RURAL"},
                                                 {code::tipoTransportadora, "TRANSPORTADORA"},
                                                 {code::tipoRepresentante, "REPRESENTANTE"},
                                                 {code::tipoAssessor, "ASSESSOR PECUÁRIO"}};
    for (const auto& [c, d] : tipos)
        tipo.add({integer(c), integer(c), text(QString::fromUtf8(d))});
    tipo.finish();

    // One key space for every party: customers and suppliers are coded by their entity id, so
    // a producer's advances (payables to the supplier of that code) meet his cattle orders.
    TableWriter entidade(ctx.target, QStringLiteral("kalmo_ven.entidade"),
                         {QStringLiteral("id_entidade"), QStringLiteral("id_tipo_entidade"),
                          QStringLiteral("nome")});
    TableWriter cliente(ctx.target, QStringLiteral("kalmo_fin.cliente"),
                        {QStringLiteral("codigo_cliente"), QStringLiteral("razao_social"),
                         QStringLiteral("nome_fantasia")});
    TableWriter fornecedor(ctx.target, QStringLiteral("kalmo_mat.fornecedor"),
                           {QStringLiteral("codigo_fornecedor"), QStringLiteral("razao_social"),
                            QStringLiteral("nome_fantasia")});
    int nextId = 1;
    // Takes the next id and writes the entidade row, plus a customer or supplier row under that
    // same id when asked. Since it adds to three writers, those have to stay open until the last
    // party has been created.
    auto party = [&](int tipoEntidade, const QString& name, bool isCliente, bool isFornecedor) {
        const int id = nextId++;
        entidade.add({integer(id), integer(tipoEntidade), text(name)});
        // The trade name is the first three space-separated words, whatever they are: CONSUMIDOR
        // FINAL - LOJA DE FÁBRICA becomes CONSUMIDOR FINAL -. A name with fewer words is kept
        // whole.
        const QString fantasia = name.section(QLatin1Char(' '), 0, 2);
        if (isCliente)
            cliente.add({integer(id), text(name), text(fantasia)});
        if (isFornecedor)
            fornecedor.add({integer(id), text(name), text(fantasia)});
        return Party{id, name};
    };

    const Volume& v = ctx.volume;
    for (int i = 0; i < v.per(40); ++i)
        ctx.clientes.push_back(party(code::tipoCliente, customerName(rng), true, false));
    // A single party whatever the volume, kept out of ctx.clientes so that picking from the
    // ordinary customers never returns it.
    ctx.consumidorFinal =
        party(code::tipoCliente, QStringLiteral("CONSUMIDOR FINAL - LOJA DE FÁBRICA"), true, false);
    for (int i = 0; i < v.per(3); ++i)
        ctx.importadores.push_back(party(code::tipoCliente, importerName(rng), true, false));
    for (int i = 0; i < v.per(20); ++i)
        ctx.fornecedores.push_back(party(code::tipoFornecedor, supplierName(rng), false, true));
    for (const char* name : serviceSuppliers)
        ctx.servicos.push_back(party(code::tipoFornecedor, QString::fromUtf8(name), false, true));
    // Producers have their own entity type but still get a supplier row, which is what their
    // advances are booked against.
    for (int i = 0; i < v.per(25); ++i)
        ctx.produtores.push_back(party(code::tipoProdutor, producerName(rng), false, true));

    TableWriter transportadora(ctx.target, QStringLiteral("kalmo_ven.transportadora"),
                               {QStringLiteral("sequencial_transportadora"),
                                QStringLiteral("id_entidade"), QStringLiteral("razao_social"),
                                QStringLiteral("codigo_conta_contabil")});
    for (int i = 0; i < v.per(3); ++i) {
        const Party p = party(code::tipoTransportadora, carrierName(rng), false, true);
        const int seq = i + 1;
        // Most carriers post to the sales-freight account; a few have no account of their own.
        const bool hasConta = rng.chance(0.8);
        // The argument is evaluated even when hasConta is false, so 2502 must have a head office
        // account in any case; at() throws if it is missing.
        transportadora.add({integer(seq), integer(p.id), text(p.name),
                            integerOrNull(ctx.contaMatriz.at(2502), hasConta)});
        // The two lists are parallel: the same index gives a carrier's entity and its number in
        // the transportadora table. They must be appended to together.
        ctx.transportadoras.push_back(p);
        ctx.sequencialTransportadora.push_back(seq);
    }
    transportadora.finish();

    TableWriter representante(ctx.target, QStringLiteral("kalmo_fin.representante"),
                              {QStringLiteral("codigo_representante"),
                               QStringLiteral("id_entidade"), QStringLiteral("razao_social"),
                               QStringLiteral("codigo_conta_contabil")});
    for (int i = 0; i < v.per(4); ++i) {
        // Drawn once and kept, because the same name goes to the entity, the representante row and
        // ctx; calling personName again would draw another.
        const QString name = personName(rng) + QStringLiteral(" REPRESENTAÇÕES COMERCIAIS LTDA");
        const Party p = party(code::tipoRepresentante, name, false, true);
        const int codigo = i + 1;
        representante.add({integer(codigo), integer(p.id), text(name),
                           integerOrNull(ctx.contaMatriz.at(2601), rng.chance(0.85))});
        // Unlike the other party lists, this one holds the representative's own code in place of
        // the entity id, so the first entry has 1. The entity id is at the same index of
        // ctx.entidadeRepresentante; use that one to reach the supplier or entity rows.
        ctx.representantes.push_back(Party{codigo, name});
        ctx.entidadeRepresentante.push_back(p.id);
    }
    representante.finish();

    TableWriter assessor(ctx.target, QStringLiteral("kalmo_pec.assessor_pecuario"),
                         {QStringLiteral("id_entidade")});
    for (int i = 0; i < v.per(2); ++i) {
        const Party p =
            party(code::tipoAssessor, personName(rng) + QStringLiteral(" - ASSESSORIA PECUÁRIA"),
                  false, true);
        assessor.add({integer(p.id)});
        ctx.assessores.push_back(p);
    }
    assessor.finish();
    // These three can only be finished here, after the last call to party.
    entidade.finish();
    cliente.finish();
    fornecedor.finish();

    // Freight and commission closings: the month's balance is cut on a fixed day and paid some
    // days later; a few carriers negotiated their own day.
    TableWriter fechamento(ctx.target, QStringLiteral("kalmo_fin.fechamento_comissao_frete"),
                           {QStringLiteral("codigo_empresa"), QStringLiteral("tipo_fechamento"),
                            QStringLiteral("id_entidade"), QStringLiteral("dia_fechamento"),
                            QStringLiteral("dias_pagamento")});
    // Type, closing day and days until payment. FC closes on the 10th and is paid 5 days later, on
    // the 15th.
    const std::tuple<const char*, int, int> regras[] = {
        {"FC", 10, 5}, {"FV", 20, 10}, {"CC", 5, 10}, {"CV", 25, 15}};
    for (int empresa : ctx.empresasOperacionais) {
        // Rows with a null id_entidade are the company's general rules; a carrier's own row below
        // has the same type but carries its id. A query must tell the two apart or it will find
        // both for such a carrier.
        for (const auto& [tipoFech, dia, dias] : regras)
            fechamento.add({integer(empresa), text(QString::fromLatin1(tipoFech)), nullInteger(),
                            integer(dia), integer(dias)});
        for (const Party& t : ctx.transportadoras)
            if (rng.chance(0.3))
                fechamento.add({integer(empresa), text(QStringLiteral("FC")), integer(t.id),
                                integer(rng.between(1, 28)), integer(rng.between(0, 15))});
    }
    fechamento.finish();
}

} // namespace

// Entry point for the master data. writeParties must come after writeCompanies, whose company list
// it walks, and after writeEmpenhosAndCharts, whose account numbers it looks up; run earlier, it
// would write no closing rules or fail on a missing account. ctx needs its date, volume and target
// set beforehand.
void generateMasterData(Context& ctx)
{
    ctx.phase(QStringLiteral("cadastros"));
    writeCompanies(ctx);
    writeEmpenhosAndCharts(ctx);
    writeCodes(ctx);
    writeHolidays(ctx);
    writeQuotes(ctx);
    writeParties(ctx);
}

} // namespace demodb
