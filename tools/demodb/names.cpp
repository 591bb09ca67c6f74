/*
 * Builds company and person names by drawing words from fixed lists and joining them with fixed
 * separators. Each word goes through any(), so the only state involved is the caller's Rng, which
 * moves forward as names are made. Customers, suppliers and carriers share the trade names and
 * legal forms, and producers reuse the person names, so editing one list can change several kinds
 * of party. Nothing remembers the names already handed out, so a caller can get the same one
 * twice.
 */
#include "names.h"

#include <array>

namespace demodb
{

namespace
{

// Takes the list length from the array type, so a list can grow or shrink without touching the
// callers. The list must have at least one entry: for an empty one between(0, -1) still returns 0,
// and index 0 would not exist.
template <std::size_t N> QString any(Rng& rng, const std::array<const char*, N>& items)
{
    // between() includes both ends, hence N - 1: the 12 customer kinds give indices 0 to 11. The
    // literals hold accented letters, so they are decoded as UTF-8.
    return QString::fromUtf8(items[static_cast<std::size_t>(rng.between(0, int(N) - 1))]);
}

// The sizes of these lists are written by hand. One literal too many does not compile, but one too
// few leaves a null pointer at the end, which fromUtf8 turns into an empty string and so into a
// name with a gap.
const std::array<const char*, 12> customerKinds = {"Supermercado",
                                                   "Açougue",
                                                   "Casa de Carnes",
                                                   "Distribuidora de Carnes",
                                                   "Churrascaria",
                                                   "Atacadão",
                                                   "Frigorífico Varejista",
                                                   "Mercado",
                                                   "Restaurante",
                                                   "Boutique de Carnes",
                                                   "Comercial de Alimentos",
                                                   "Rede de Supermercados"};
// Used for customers, suppliers and carriers alike, so the entries must make sense after a kind of
// shop, a line of supplies or the word Transportes.
const std::array<const char*, 30> tradeNames = {
    "São Jorge",    "Bom Preço",   "Rio Verde",   "Primavera",
    "Santa Luzia",  "Pantanal",    "Dois Irmãos", "Nossa Senhora Aparecida",
    "Estrela",      "Ipê",         "Cerrado",     "Boa Vista",
    "Progresso",    "Bandeirante", "Tropical",    "Serra Azul",
    "Vale Verde",   "Central",     "Popular",     "Nova Era",
    "Jardim",       "Três Lagoas", "Aliança",     "União",
    "Sol Nascente", "Araguaia",    "Guanabara",   "Paraíso",
    "Real",         "Pioneiro"};
// Appears only in brackets at the end of customer and carrier names. Rio Verde and Três Lagoas are
// trade names too, so a name can hold the same words twice.
const std::array<const char*, 20> cities = {"Campo Grande",
                                            "Dourados",
                                            "Três Lagoas",
                                            "Cuiabá",
                                            "Rondonópolis",
                                            "Goiânia",
                                            "Anápolis",
                                            "Rio Verde",
                                            "Uberlândia",
                                            "Ribeirão Preto",
                                            "Presidente Prudente",
                                            "Araçatuba",
                                            "Londrina",
                                            "Maringá",
                                            "São Paulo",
                                            "Campinas",
                                            "Brasília",
                                            "Belo Horizonte",
                                            "Corumbá",
                                            "Naviraí"};
// Legal forms, placed after the trade name and without a leading space, which the callers add.
const std::array<const char*, 5> suffixes = {"Ltda", "S.A.", "Ltda ME", "EIRELI", "Ltda EPP"};

// Complete names that already carry their legal form, so importerName() adds nothing to them.
const std::array<const char*, 14> importers = {"Hong Kong Prime Meat Trading Ltd",
                                               "Shanghai Golden Beef Co. Ltd",
                                               "Al Rawabi Foods LLC",
                                               "Cairo Fresh Meat Import SAE",
                                               "Santiago Carnes Importadora SpA",
                                               "Manila Cold Storage Inc.",
                                               "Qingdao Ocean Food Co. Ltd",
                                               "Riyadh Quality Meats Co.",
                                               "Jebel Ali Frozen Foods FZE",
                                               "Moscow Meat Import LLC",
                                               "Tehran Protein Trading Co.",
                                               "Singapore Reefer Foods Pte Ltd",
                                               "Hanoi Beef Distribution JSC",
                                               "Tel Aviv Kosher Meats Ltd"};

// Each entry must read well directly before a trade name, as in "Embalagens Pantanal Ltda".
const std::array<const char*, 16> supplierKinds = {"Embalagens",
                                                   "Plásticos",
                                                   "Papelão Ondulado",
                                                   "Química Industrial",
                                                   "Condimentos",
                                                   "Refrigeração",
                                                   "Manutenção Industrial",
                                                   "Uniformes",
                                                   "EPI e Segurança",
                                                   "Sal e Insumos",
                                                   "Caldeiras",
                                                   "Facas e Cutelaria",
                                                   "Etiquetas",
                                                   "Tripas e Envoltórios",
                                                   "Gás Industrial",
                                                   "Elétrica Industrial"};

const std::array<const char*, 24> firstNames = {
    "João",    "José",   "Antônio", "Francisco", "Carlos",    "Paulo",   "Pedro",   "Lucas",
    "Luiz",    "Marcos", "Luís",    "Gabriel",   "Rafael",    "Daniel",  "Marcelo", "Bruno",
    "Eduardo", "Felipe", "Maria",   "Ana",       "Francisca", "Antônia", "Adriana", "Juliana"};
// Particles such as "da" and "dos" belong to the entry, so personName() needs to add just one
// space.
const std::array<const char*, 24> surnames = {
    "da Silva", "dos Santos", "Oliveira", "Souza", "Rodrigues",  "Ferreira",
    "Alves",    "Pereira",    "Lima",     "Gomes", "Costa",      "Ribeiro",
    "Martins",  "Carvalho",   "Almeida",  "Lopes", "Soares",     "Fernandes",
    "Vieira",   "Barbosa",    "Rocha",    "Dias",  "Nascimento", "Andrade"};
// Entries leave out the word Fazenda because producerName() puts it in front.
const std::array<const char*, 20> farms = {
    "Santa Rita",   "Boa Esperança",    "São João",    "Três Marias",  "Santa Fé",
    "Bela Vista",   "Água Limpa",       "Sete Lagoas", "Campo Alegre", "Recanto",
    "Santa Helena", "Barreiro",         "Ouro Verde",  "Cachoeira",    "São Bento",
    "Rio Claro",    "Estância Paraíso", "Palmeiras",   "Retiro",       "Brejão"};

} // namespace

// 24 first names times 24 surnames give 576 combinations, so repeats must be expected in larger
// sets.
QString personName(Rng& rng)
{
    return any(rng, firstNames) + QLatin1Char(' ') + any(rng, surnames);
}

// Gives, for example, "Mercado Boa Vista Ltda (Dourados)". 12 kinds, 30 trade names, 5 legal forms
// and 20 cities make 36,000 combinations.
QString customerName(Rng& rng)
{
    return any(rng, customerKinds) + QLatin1Char(' ') + any(rng, tradeNames) + QLatin1Char(' ') +
           any(rng, suffixes) + QStringLiteral(" (") + any(rng, cities) + QLatin1Char(')');
}

// There are just 14 results, so asking for more than 14 importers must repeat some.
QString importerName(Rng& rng)
{
    return any(rng, importers);
}

// Built like a customer name but without a city, which leaves 16 x 30 x 5 = 2,400 combinations.
QString supplierName(Rng& rng)
{
    return any(rng, supplierKinds) + QLatin1Char(' ') + any(rng, tradeNames) + QLatin1Char(' ') +
           any(rng, suffixes);
}

// Producers are people with a farm, as in "Maria Lima - Fazenda Retiro", so a change to
// personName() shows up here too.
QString producerName(Rng& rng)
{
    return personName(rng) + QStringLiteral(" - Fazenda ") + any(rng, farms);
}

// The fixed first word sets carriers apart from customers that draw the same trade name, legal
// form and city.
QString carrierName(Rng& rng)
{
    return QStringLiteral("Transportes ") + any(rng, tradeNames) + QLatin1Char(' ') +
           any(rng, suffixes) + QStringLiteral(" (") + any(rng, cities) + QLatin1Char(')');
}

} // namespace demodb
