unit WSCTe
scope transporte
uses Transporte
rule transporte
classes pair

interface ICTe {34419398-8DEB-8BCA-3692-08ABF2F5E622} ns=servico encoding=utf-8 action={ns}ICTe/%operationName% style=document info=transporte
op BuscarAverbacaoCTes(protocolo: WebService.Carga.Protocolos, tipoDocumentoRetorno: TipoDocumentoRetorno, inicio: int, limite: int): RetornoOfPaginacaoOfCTeAverbacaopIzbOyUQ51p1vPsU
op BuscarCTes(protocolo: WebService.Carga.Protocolos, tipoDocumentoRetorno: TipoDocumentoRetorno, inicio: int, limite: int): RetornoOfPaginacaoOfCTepIzbOyUQ51p1vPsU
op BuscarCTesTk(protocolo: WebService.Carga.Protocolos, tipoDocumentoRetorno: TipoDocumentoRetorno, token: string, inicio: int, limite: int): RetornoOfPaginacaoOfCTepIzbOyUQ51p1vPsU
op BuscarCTesPorCarga(protocoloIntegracaoCarga: int, tipoDocumentoRetorno: TipoDocumentoRetorno, inicio: int, limite: int): RetornoOfPaginacaoOfCTepIzbOyUQ51p1vPsU
op BuscarCTesPorOcorrencia(protocoloIntegracaoOcorrencia: int, tipoDocumentoRetorno: TipoDocumentoRetorno, inicio: int, limite: int): RetornoOfPaginacaoOfCTepIzbOyUQ51p1vPsU
op BuscarCTesPorBoleto(nossoNumeroBoleto: string, numeroBanco: string, tipoDocumentoRetorno: TipoDocumentoRetorno, inicio: int, limite: int): RetornoOfPaginacaoOfCTepIzbOyUQ51p1vPsU
op BuscarCTesPorPeriodo(dataInicial: string, dataFinal: string, tipoDocumentoRetorno: TipoDocumentoRetorno, inicio: int, limite: int, codigoTipoOperacao: string, situacao: string): RetornoOfPaginacaoOfCTepIzbOyUQ51p1vPsU
op BuscarCTesPorPeriodoTk(dataInicial: string, dataFinal: string, tipoDocumentoRetorno: TipoDocumentoRetorno, inicio: int, limite: int, codigoTipoOperacao: string, situacao: string, token: string): RetornoOfPaginacaoOfCTepIzbOyUQ51p1vPsU
op BuscarCTesComplementaresAguardandoIntegracao(tipoDocumentoRetorno: TipoDocumentoRetorno, codificarUTF8: string, inicio: int, limite: int): RetornoOfPaginacaoOfCTeComplementarpIzbOyUQ51p1vPsU
op ConfirmarIntegracaoCTeComplementar(protocoloCTe: int): RetornoOfboolean
op GerarCCe(camposCCe: CamposCCe, protocoloCTe: int): RetornoOfboolean
op EnviarCCe(cce: CCe): RetornoOfboolean
op ConfirmarRecebimentoCancelamentoCTeComplementar(protocoloCTe: int): RetornoOfboolean
op BuscarCTePorProtocolo(protocoloCTe: int, tipoDocumentoRetorno: TipoDocumentoRetorno): RetornoOfCTepIzbOyUQ
op InformarPrevisaoPagamentoCTe(protocoloCTe: int, dataPrevisaoPagamento: string, observacao: string): RetornoOfboolean
op ConfirmarPagamentoCTe(protocoloCTe: int, dataPagamento: string, observacao: string): RetornoOfboolean
op BuscarProtocoloCTesCanceladosAguardandoConfirmacaoConsulta(inicio: int, limite: int): RetornoOfPaginacaoOfint51p1vPsU
op BuscarTitulosPorPeriodo(inicio: int, limite: int, dataInicial: string, dataFinal: string): RetornoOfPaginacaoOfTitulopIzbOyUQ51p1vPsU
op BuscarCTeCanceladoPorProtocolo(protocoloCTe: int, statusCTe: string): RetornoOfCTepIzbOyUQ
op ConfirmarConsultaCTeCancelado(protocoloCTe: int): RetornoOfboolean
op BuscarOutrosDocsPorPeriodo(dataInicial: string, dataFinal: string, tipoDocumentoRetorno: TipoDocumentoRetorno, inicio: int, limite: int): RetornoOfPaginacaoOfCTepIzbOyUQ51p1vPsU
op BuscarFaturaCTes(protocolo: WebService.Carga.Protocolos, tipoDocumentoRetorno: TipoDocumentoRetorno, inicio: int, limite: int): RetornoOfPaginacaoOfCTeFaturapIzbOyUQ51p1vPsU
op QuitarTituloCTe(codigoTitulo: int, dataPagamento: string, observacao: string, valorAcrescimo: decimal, valorDesconto: decimal): RetornoOfboolean
op BuscarFaturasCTePorProtocolo(protocoloCTe: int): RetornoOfFaturasCTepIzbOyUQ
op BuscarNotaFiscal(chaveNFe: string): RetornoOfDocumentosCTepIzbOyUQ
op BuscarCTesFaturadosPendenteDeIntegracao(inicio: int, limite: int): RetornoOfPaginacaoOfint51p1vPsU
op ConfirmarIntegracaoCTeFaturado(protocoloCTe: int): RetornoOfboolean
op VerificarSituacaoCTe(chavesCTe: [string]): RetornoOfArrayOfSituacaoCTepIzbOyUQ
op EnviarArquivoXMLCTe(arquivo: StreamBody): RetornoOfstring
op AnularCTe(protocoloCTe: int, dataEventoDesacordo: string, valorCTeSustituicao: decimal, cnpjTomador: string, observacaoCTeAnulacao: string, observacaoCTeSustituicao: string): RetornoOfboolean
op IntegrarDadosCTesAnteriores(protocolo: WebService.Carga.Protocolos, Ctes: [Dodovavavu.CTe.CTe]): RetornoOfboolean
op IntegrarCTesAnteriores(protocolo: WebService.Carga.Protocolos, TokensXMLCtes: [TokenCte]): RetornoOfboolean
op ReemitirCTesRejeitados(protocoloCarga: int): RetornoOfboolean
op RetornarIntegracaoPagamento(retornoIntegracaoPagamento: RetornoIntegracaoPagamento): RetornoOfboolean
op BuscarCTePorChave(chaveCTe: string): RetornoOfCTe_S2VakUsz
op EnviarCTeAnterior(cte: Dodovavavu.CTe.CTe, numeroCarga: string, numeroBooking: string, numeroOS: string): RetornoOfboolean
op EnviarDadosAverbacao(dadosAverbacao: DadosAverbacao, numeroCarga: string, numeroBooking: string, numeroOS: string): RetornoOfboolean
op BuscarDadosAverbacao(chaveCTe: string): RetornoOfArrayOfDadosAverbacao_S2VakUsz
op SalvarDadosDoMercante(dadosDoMercante: DadosDoMercante): RetornoOfboolean
op IntegrarDadosCTeAnteriores(dadosCtes: DadosCTes): RetornoOfboolean
op RealizarAnulacaoGerencial(requestAnulacao: RequestAnulacaoGerencial): RetornoOfboolean
op EnviarCTe(cte: Dodovavavu.CTe.CTe, protocoloCarga: int): RetornoOfboolean

@types

ns Dodovavavu.CTe
type ApoliceSeguro: DataUltimoAlerta: dateTime?, Empresa: Dodovavavu.Pessoas.Empresa, FimVigencia: dateTime, GrupoPessoa: GrupoPessoa, InicioVigencia: dateTime, NumeroApolice, NumeroAverbacao, Observacao, Pessoa: Pessoa, Responsavel: ResponsavelSeguro, Seguradora: Seguradora, SeguradoraAverbacao: SeguradoraAverbacao, ValorLimiteApolice: decimal
type DadosAverbacao: Adicional: decimal, ApoliceSeguroAverbacao: ApoliceSeguro, Averbacao, CTe: Dodovavavu.CTe.CTe, ChaveCTe, ChaveNFe, CodigoIntegracao: int, CodigoRetorno, DataRetorno: dateTime?, Desconto: decimal, Forma: FormaAverbacaoCTE, IOF: decimal, MensagemRetorno, NumeroCarga, NumeroOS, NummeroBooking, Percentual: decimal?, Protocolo, SeguradoraAverbacao: IntegradoraAverbacao, SituacaoFechamento: SituacaoAverbacaoFechamento, Status: StatusAverbacaoCTe, Tipo: TipoAverbacaoCTe, tentativasIntegracao: int
type Seguradora: ClienteSeguradora: Pessoa, Nome, Observacao
type TokenCte: Token

ns Dodovavavu.Escrituracao
type RetornoIntegracaoPagamento: MensagemRetorno, ProcessadoSucesso: boolean, ProtolocoIntegracao: int

ns WebService.CTe
type CCe: CampoCCe: [CampoCCe], ChaveCTe, CodigoErroSefaz: int, CodigoIntegrador: int, DataEmissao: dateTime?, DataRetornoSefaz: dateTime?, Log, MensagemRetornoSefaz, NumeroSequencialEvento: int, Protocolo, Status: StatusCCe
type CTeAverbacao: Chave, Numero: int, NumeroControle, Protocolo: int, XMLAverbacaoDefinitiva, XMLAverbacaoProvisoria
type CTeComplementar: CTe: WebService.CTe.CTe, Ocorrencia: Ocorrencia, ProtocoloCTeComplementado: int
type CTeFatura: Banco, Chave, DataEmissao, DataEmissaoFatura: dateTime?, DataEmissaoFaturaFormatado, DataEmissaoFormatado, DataVencimento, DataVencimentoFormatado, Desconto: decimal, Empresa: Dodovavavu.Pessoas.Empresa, Favorecido: Pessoa, Numero: int, NumeroBoleto, NumeroControle, NumeroFaturaAgrupado: int, NumeroFaturaIndividual: int, PDFBoleto, PDFCTe, PDFFatura, Protocolo: int, SituacaoFatura: SituacaoFatura?, ValorAgrupado: decimal, ValorIndividual: decimal, ValorTotal: decimal, Viagem: Viagem
type CampoCCe: Descricao, GrupoCampo, IndicadorRepeticao: boolean, NomeCampo, NumeroItemAlterado: int, QuantidadeCaracteres: int, QuantidadeDecimais: int, QuantidadeInteiros: int, TipoCampo: TipoCampoCCe, ValorAlterado
type CamposCCe: CampoCCe: [CampoCCe]
type DadosCTes: ListaCte: [Dodovavavu.CTe.CTe], ProtocoloDaCarga: int
type DadosDoMercante: ChaveCte, NumeroCe, NumeroManifesto, NumeroManifestoTransbordo
type Faturas: DataEmissaoFatura: dateTime?, DataEmissaoFaturaFormatado, NumeroFaturaAgrupado: int, PDFFatura, SituacaoFatura: SituacaoFatura?, ValorAgrupado: decimal
type FaturasCTe: Banco, Chave, DataEmissao, DataEmissaoFormatado, DataVencimento, DataVencimentoFormatado, Desconto: decimal, Empresa: Dodovavavu.Pessoas.Empresa, Faturas: [Faturas], Favorecido: Pessoa, Numero: int, NumeroBoleto, NumeroControle, NumeroFaturaIndividual: int, PDFBoleto, PDFCTe, Protocolo: int, ValorIndividual: decimal, ValorTotal: decimal, Viagem: Viagem
type RequestAnulacaoGerencial: ChaveCte, Motivo, ProtocoloCarga: int
type SituacaoCTe: ChaveCTe, ProtocoloCTe: int, SituacaoDocumento: SituacaoDocumento
type Titulo: CTe: WebService.CTe.CTe, DataPagamento, DataVencimento, StatusPagamento: StatusTitulo, ValorTitulo: decimal

ns WebService.Ocorrencia
type Ocorrencia: CPFResponsavel, CodigoIntegracao, Descricao, NomeResponsavel, NumeroCargaDodovavavu, NumeroOcorrencia: int, Pedidos: [WebService.Ocorrencia.Pedido], Protocolo: int, ProtocoloCarga: int
type Pedido: NumeroDodovavavu, Protocolo: int

ns VOZ.WebService
wrapper PaginacaoOfCTeAverbacaopIzbOyUQ = PaginacaoOf CTeAverbacao
wrapper PaginacaoOfCTeComplementarpIzbOyUQ = PaginacaoOf WebService.CTe.CTeComplementar
wrapper PaginacaoOfCTeFaturapIzbOyUQ = PaginacaoOf CTeFatura
wrapper PaginacaoOfCTepIzbOyUQ = PaginacaoOf WebService.CTe.CTe
wrapper PaginacaoOfTitulopIzbOyUQ = PaginacaoOf Titulo
wrapper RetornoOfArrayOfDadosAverbacao_S2VakUsz = RetornoOf [DadosAverbacao]
wrapper RetornoOfArrayOfSituacaoCTepIzbOyUQ = RetornoOf [SituacaoCTe]
wrapper RetornoOfCTe_S2VakUsz = RetornoOf Dodovavavu.CTe.CTe
wrapper RetornoOfCTepIzbOyUQ = RetornoOf WebService.CTe.CTe
wrapper RetornoOfDocumentosCTepIzbOyUQ = RetornoOf DocumentosCTe
wrapper RetornoOfFaturasCTepIzbOyUQ = RetornoOf FaturasCTe
wrapper RetornoOfPaginacaoOfCTeAverbacaopIzbOyUQ51p1vPsU = RetornoOf PaginacaoOfCTeAverbacaopIzbOyUQ
wrapper RetornoOfPaginacaoOfCTeComplementarpIzbOyUQ51p1vPsU = RetornoOf PaginacaoOfCTeComplementarpIzbOyUQ
wrapper RetornoOfPaginacaoOfCTeFaturapIzbOyUQ51p1vPsU = RetornoOf PaginacaoOfCTeFaturapIzbOyUQ
wrapper RetornoOfPaginacaoOfCTepIzbOyUQ51p1vPsU = RetornoOf PaginacaoOfCTepIzbOyUQ
wrapper RetornoOfPaginacaoOfTitulopIzbOyUQ51p1vPsU = RetornoOf PaginacaoOfTitulopIzbOyUQ

ns Dominio.Enumeradores
enum IntegradoraAverbacao: NaoDefinido, ATM, Quorum, PortoSeguro, ELT, Senig
enum StatusCCe: EmDigitacao, Pendente, Enviado, Autorizado, Rejeicao
enum TipoCampoCCe: Texto, Inteiro, Decimal, Selecao, Data

ns Dodovavavu.Enumeradores
enum ResponsavelSeguro: Transportador, Dodovavavu
enum SeguradoraAverbacao: NaoDefinido, ATM, Bradesco, PortoSeguro, ELT, Senig
enum SituacaoAverbacaoFechamento: Todas, EmAberto, EmFechamento, Finalizada
enum SituacaoDocumento: NaoLocalizado, Aprovado, Rejeitado, Inconsistente
enum SituacaoFatura: EmAntamento, Fechado, Cancelado, Liquidado, EmFechamento, EmCancelamento, SemRegraAprovacao, AguardandoAprovacao, AprovacaoRejeitada
enum StatusTitulo: Todos, EmAberto, Atrazada, Quitada, Cancelado, EmNegociacao, Bloqueado
