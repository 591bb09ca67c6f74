/*
 * Turns the name tables of the layouts into the bindings they are checked against, and ticks the
 * option boxes by the same tables. Each binding lists pipelines first, then handlers, then
 * elements.
 */
#include "layoutsfluxo.h"

#include "parametros.h"
#include "report.h"

namespace cashflow
{

namespace
{

QStringList nomes(std::initializer_list<const char*> lista)
{
    QStringList s;
    for (const char* n : lista)
        s << QLatin1String(n);
    return s;
}

QStringList nomes(const CaixasDeOpcao& caixas)
{
    QStringList s;
    for (const char* n : caixas)
        s << QLatin1String(n);
    return s;
}

} // namespace

void marcaOpcoes(report::Report& r, const CaixasDeOpcao& caixas, const Parametros& p)
{
    // Matched to the boxes by position alone, so this order must be that of CaixasDeOpcao:
    // purchases, cattle, commissions, freight, overdue. Swapping two would tick the wrong box with
    // no error.
    const std::array<bool, 5> marcadas{p.previsaoCompras, p.previsaoGado, p.previsaoComissao,
                                       p.previsaoFrete, p.vencidos};
    for (size_t i = 0; i < caixas.size(); ++i)
        r.element(QLatin1String(caixas[i])).checked = marcadas[i];
}

report::Binding LayoutSintetico::vinculos() const
{
    // A name the code starts using must be added to the list of its kind here, or the check will
    // not cover it.
    return {nomes({linhas, kPpParametros, kPpAlerta, grafico, diferencas, comparacao}),
            nomes({inicio, resumo}),
            nomes(opcoes) << QLatin1String(elementoGrafico) << QLatin1String(saldoInicial)
                          << QLatin1String(elementoDiferencas)};
}

report::Binding LayoutAnalitico::vinculos() const
{
    QStringList elementos = nomes(opcoes);
    elementos << nomes({bandaDaEntidade, regioesDoResumo[0], regioesDoResumo[1], saldoAnterior,
                        saldoDoGrupo, saldoAtual});
    // Both the rule and the calc it underlines are bound, so each subtotal adds two element names.
    for (const Subtotal& s : subtotais)
        elementos << QLatin1String(s.linha) << QLatin1String(s.soma);
    return {nomes({linhas, kPpParametros, kPpAlerta, resumoDoGrupo, resumoFinal}),
            nomes({inicio, rodapeDoGrupo, rodapeDaEntidade, fim}), elementos};
}

std::vector<LayoutVinculado> layoutsDoFluxo()
{
    std::vector<LayoutVinculado> lista;
    // Both synthetic layouts share the static names and differ in file, start handler and option
    // boxes.
    for (const LayoutSintetico* l : {&kSinteticoComPendentes, &kSinteticoSemPendentes})
        lista.push_back({QLatin1String(l->arquivo), l->vinculos()});
    lista.push_back({QLatin1String(kAnalitico.arquivo), kAnalitico.vinculos()});
    return lista;
}

} // namespace cashflow
