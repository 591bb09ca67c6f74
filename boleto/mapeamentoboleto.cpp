/*
 * Builds and frees the five lists that pair row columns with boleto API fields and their JSON
 * types. The pairs live in static tables; criaListas copies them into heap lists behind the global
 * pointers, and liberaListas reaches those same pointers through todas to delete everything. The
 * title and print-type lists are keyed by column, the other three by API field. The lists can be
 * read only between the two calls, and liberaListas must come before criaListas is run again,
 * because that overwrites the pointers.
 */
#include "mapeamentoboleto.h"

namespace boleto
{

// Null until criaListas runs and again after liberaListas. Deleting a list directly would leak its
// entries, which it does not own.
ListaDeDados* ListaTitulo = nullptr;
ListaDeDados* ListaTipoImpressao = nullptr;
ListaDeDados* ListaCedente = nullptr;
ListaDeDados* ListaConta = nullptr;
ListaDeDados* ListaConvenio = nullptr;

namespace
{

using T = TJSONTipoCampo;

// In the title table only VALOR is tpMoney; the rest are tpString, so dates and rates are written
// as the text the row gives, with no check of their form.
struct Linha {
    const char* coluna; // nullptr: no column (an empty key)
    // Becomes the JSON field name as spelled here.
    const char* campo;
    T tipo;
};

// Column of the ERP's result set, field of the API, type.
const Linha titulo[] = {
    {"LOCAL_PAGAMENTO", "TituloLocalPagamento", T::tpString},
    {"CONTA_CORRENTE_DEFAULT", "CedenteContaNumero", T::tpString},
    {"DIGITO_CONTA_CORRENTE_DEFAULT", "CedenteContaNumeroDV", T::tpString},
    {"ID_ESPECIE_COBRANCA", "CedenteConvenioNumero", T::tpString},
    {"CODIGO_BANCO", "CedenteContaCodigoBanco", T::tpString},
    {"CNPJ_CLIENTE", "SacadoCPFCNPJ", T::tpString},
    {"EMAIL_FINANCEIRO", "SacadoEmail", T::tpString},
    {"ENDERECO_NUMERO_PLUGBOLETO", "SacadoEnderecoNumero", T::tpString},
    {"BAIRRO", "SacadoEnderecoBairro", T::tpString},
    {"CEP", "SacadoEnderecoCep", T::tpString},
    {"CIDADE", "SacadoEnderecoCidade", T::tpString},
    {"COMPLEMENTO_CEDENTE", "SacadoEnderecoComplemento", T::tpString},
    {"ENDERECO", "SacadoEnderecoLogradouro", T::tpString},
    {"SacadoEnderecoPais", "SacadoEnderecoPais", T::tpString},
    {"UF", "SacadoEnderecoUf", T::tpString},
    {"NOME_CLIENTE", "SacadoNome", T::tpString},
    {"SacadoTelefone", "SacadoTelefone", T::tpString},
    {"SacadoCelular", "SacadoCelular", T::tpString},
    {"DATA_EMISSAO", "TituloDataEmissao", T::tpString},
    {"DATA_VENCIMENTO", "TituloDataVencimento", T::tpString},
    {"NUMERO_TITULO_BANCO", "TituloNossoNumero", T::tpString},
    {"NUMERO_TITULO", "TituloNumeroDocumento", T::tpString},
    {"VALOR", "TituloValor", T::tpMoney},
    {"ACEITE_COBRANCA", "TituloAceite", T::tpString},
    {"TituloDocEspecie", "TituloDocEspecie", T::tpString},
    {nullptr, "TituloCodDesconto", T::tpString},
    {"DATA_DESCONTO", "TituloDataDesconto", T::tpString},
    {"DESCONTO", "TituloValorDescontoTaxa", T::tpString},
    {nullptr, "TituloCodDesconto2", T::tpString},
    {nullptr, "TituloDataDesconto2", T::tpString},
    {nullptr, "TituloValorDescontoTaxa2", T::tpString},
    {nullptr, "TituloCodigoJuros", T::tpString},
    {nullptr, "TituloDataJuros", T::tpString},
    {nullptr, "TituloValorJuros", T::tpString},
    {"TituloCodigoMulta", "TituloCodigoMulta", T::tpString},
    {"TituloDataMulta", "TituloDataMulta", T::tpString},
    {"MULTA", "TituloValorMultaTaxa", T::tpString},
    {"TituloCodProtesto", "TituloCodProtesto", T::tpString},
    {"DIAS_PROTESTO", "TituloPrazoProtesto", T::tpString},
    {nullptr, "TituloCodBaixaDevolucao", T::tpString},
    {nullptr, "TituloPrazoBaixa", T::tpString},
    {nullptr, "TituloSacadorAvalista", T::tpString},
    {nullptr, "TituloSacadorAvalistaEndereco", T::tpString},
    {nullptr, "TituloSacadorAvalistaCidade", T::tpString},
    {nullptr, "TituloSacadorAvalistaCEP", T::tpString},
    {nullptr, "TituloSacadorAvalistaUF", T::tpString},
    {nullptr, "TituloInscricaoSacadorAvalista", T::tpString},
    {nullptr, "TituloEmissaoBoleto", T::tpString},
    {nullptr, "TituloCategoria", T::tpString},
    {nullptr, "TituloPostagemBoleto", T::tpString},
    {nullptr, "TituloCodEmissaoBloqueto", T::tpString},
    {nullptr, "TituloOutrosAcrescimos", T::tpString},
    {nullptr, "TituloInformacoesAdicionais", T::tpString},
    {nullptr, "TituloInstrucoes", T::tpString},
    {nullptr, "TituloParcela", T::tpString},
    {nullptr, "TituloVariacaoCarteira", T::tpString},
    {nullptr, "TituloCodigoReferencia", T::tpString},
    {nullptr, "TituloTipoCobranca", T::tpString},
};

// Lists keyed by the API field: the field and its type; the entries carry no names.
struct Campo {
    // Serves as the list key, which converteLinha then uses both to find the value in the row and
    // to name the JSON field.
    const char* campo;
    T tipo;
};

const Campo cedente[] = {
    {"CedenteRazaoSocial", T::tpString},
    {"CedenteNomeFantasia", T::tpString},
    {"CedenteCPFCNPJ", T::tpString},
    {"CedenteEnderecoLogradouro", T::tpString},
    {"CedenteEnderecoNumero", T::tpString},
    {"CedenteEnderecoComplemento", T::tpString},
    {"CedenteEnderecoBairro", T::tpString},
    {"CedenteEnderecoCEP", T::tpString},
    {"CedenteEnderecoCidadeIBGE", T::tpString},
    {"CedenteTelefone", T::tpString},
    {"CedenteEmail", T::tpString},
};

// The two tpBoolean fields take S or N as well as true or false: "S" is written as true, unquoted.
const Campo conta[] = {
    {"ContaCodigoBanco", T::tpString},        {"ContaAgencia", T::tpString},
    {"ContaAgenciaDV", T::tpString},          {"ContaNumero", T::tpString},
    {"ContaNumeroDV", T::tpString},           {"ContaTipo", T::tpString},
    {"ContaCodigoBeneficiario", T::tpString}, {"ContaCodigoEmpresa", T::tpString},
    {"ContaValidacaoAtiva", T::tpBoolean},    {"ContaImpressaoAtualizada", T::tpBoolean},
};

// Numbers kept as tpString retain their leading zeros: a ConvenioNumero of "0012" goes out as
// "0012". The two tpInteger fields refuse text that is not a whole number.
const Campo convenio[] = {
    {"ConvenioNumero", T::tpString},
    {"ConvenioDescricao", T::tpString},
    {"ConvenioCarteira", T::tpString},
    {"ConvenioEspecie", T::tpString},
    {"ConvenioPadraoCNAB", T::tpString},
    {"ConvenioReiniciarDiariamente", T::tpBoolean},
    {"ConvenioNumeroRemessa", T::tpString},
    {"ConvenioUtilizaVan", T::tpBoolean},
    {"Conta", T::tpInteger},
    {"ConvenioDensidaDeRemessa", T::tpInteger},
    {"ConvenioApiId", T::tpString},
    {"ConvenioApiKey", T::tpString},
    {"ConvenioApiSecret", T::tpString},
    {"ConvenioEstacao", T::tpString},
    {"ConvenioNossoNumeroBanco", T::tpBoolean},
};

// N comes from the array, so a row added to a table enters its list with no count to update. The
// caller owns the list and its entries.
template <std::size_t N> ListaDeDados* porCampo(const Campo (&campos)[N])
{
    auto* lista = new ListaDeDados;
    for (const Campo& c : campos)
        lista->adiciona(QString::fromLatin1(c.campo),
                        new TDeDadosParaJSON(QString(), QString(), c.tipo));
    return lista;
}

// Takes the pointer by reference to reset the global itself, which makes a second call return at
// once.
void libera(ListaDeDados*& lista)
{
    if (!lista)
        return;
    // Entries go first: the list holds the only pointers to them and does not free them itself.
    for (qsizetype i = 0; i < lista->count(); ++i) {
        try {
            delete lista->objeto(i);
        } catch (...) {
            // An entry that cannot be fetched or freed does not keep the others from being freed.
        }
    }
    delete lista;
    lista = nullptr;
}

// Holds the addresses of the globals, not their values, which are still null when this table is
// set up. The rows must number quantidadeListas: a spare one would have a null lista, which
// liberaListas dereferences.
const Lista todas[quantidadeListas] = {
    {"titulo", &ListaTitulo},     {"tipo_impressao", &ListaTipoImpressao},
    {"cedente", &ListaCedente},   {"conta", &ListaConta},
    {"convenio", &ListaConvenio},
};

} // namespace

// Points to a static array of quantidadeListas elements, which the caller must not free.
const Lista* listas()
{
    return todas;
}

void criaListas()
{
    ListaTitulo = new ListaDeDados;
    for (const Linha& l : titulo) {
        // All fields without a column share the empty key, so indexOf with an empty string finds
        // just the first, TituloCodDesconto.
        const QString coluna = l.coluna ? QString::fromLatin1(l.coluna) : QString();
        // The column is stored twice, as key and in the entry; converteLinha reads the entry's
        // copy.
        ListaTitulo->adiciona(coluna,
                              new TDeDadosParaJSON(coluna, QString::fromLatin1(l.campo), l.tipo));
    }
    // Kept apart from the title list; the converteLinha that takes several lists can join both in
    // one object. Its value is a whole number: the text "1" is written as 1.
    ListaTipoImpressao = new ListaDeDados;
    ListaTipoImpressao->adiciona(QStringLiteral("TIPO_IMPRESSAO_PLUGBOLETO"),
                                 new TDeDadosParaJSON(QStringLiteral("TIPO_IMPRESSAO_PLUGBOLETO"),
                                                      QStringLiteral("TipoImpressao"),
                                                      T::tpInteger));
    // Entries from porCampo have both names empty, which is what makes converteLinha fall back on
    // the key.
    ListaCedente = porCampo(cedente);
    ListaConta = porCampo(conta);
    ListaConvenio = porCampo(convenio);
}

// Also works when criaListas never ran, as libera skips null pointers. Entry pointers taken from a
// list are invalid afterwards.
void liberaListas()
{
    for (const Lista& l : todas)
        libera(*l.lista);
}

} // namespace boleto
