#pragma once

// The report's choices of format and ordering, one set for the form, kalmo-fluxo and the core:
// each value with the word the command line takes for it, the caption and value of the form's
// item (the items are in the order of the tables) and, for an ordering, the analytic query's
// block.
#include <QString>
#include <optional>

namespace cashflow
{

enum class Formato { Sintetico, Analitico };
// The analytic report's orderings.
enum class Ordenacao { Documento, Entidade, DataEntidade };

template <class Valor> struct Opcao {
    Valor valor;
    const char* palavra; // kalmo-fluxo's --formato / --ordenacao
    const char* rotulo;  // the form's item (UTF-8)
    const char* item;    // the value the form's item holds
    const char* bloco;   // the analytic query's ordering block (orderings only)
};

inline constexpr Opcao<Formato> kFormatos[] = {
    {Formato::Sintetico, "sintetico", "Sintético", "0", nullptr},
    {Formato::Analitico, "analitico", "Analítico", "1", nullptr},
};

inline constexpr Opcao<Ordenacao> kOrdenacoes[] = {
    {Ordenacao::Documento, "documento", "Documento", "D", "DOCUMENTO"},
    {Ordenacao::Entidade, "entidade", "Entidade", "E", "ENTIDADE"},
    {Ordenacao::DataEntidade, "data", "Data, Entidade", "DE", "DATA"},
};

// The entry of a value, of a form's item (by position) and of a command-line word.
template <class Valor, size_t N>
constexpr const Opcao<Valor>& opcao(const Opcao<Valor> (&tabela)[N], Valor valor)
{
    for (const Opcao<Valor>& o : tabela)
        if (o.valor == valor)
            return o;
    return tabela[0];
}

template <class Valor, size_t N> Valor opcaoDoItem(const Opcao<Valor> (&tabela)[N], int item)
{
    return item >= 0 && item < static_cast<int>(N) ? tabela[item].valor : tabela[0].valor;
}

template <class Valor, size_t N>
std::optional<Valor> opcaoDaPalavra(const Opcao<Valor> (&tabela)[N], const QString& palavra)
{
    for (const Opcao<Valor>& o : tabela)
        if (palavra == QLatin1String(o.palavra))
            return o.valor;
    return std::nullopt;
}

// "sintetico ou analitico", "documento, entidade ou data": the words a value may be.
template <class Valor, size_t N> QString palavrasDe(const Opcao<Valor> (&tabela)[N])
{
    QString texto;
    for (size_t i = 0; i < N; ++i) {
        if (i > 0)
            texto += i + 1 == N ? QStringLiteral(" ou ") : QStringLiteral(", ");
        texto += QLatin1String(tabela[i].palavra);
    }
    return texto;
}

} // namespace cashflow
