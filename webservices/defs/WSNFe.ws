unit WSNFe
scope transporte
uses Transporte
rule transporte
classes pair

interface INFe {962A44B6-80C1-3A54-84D7-09A893F36BCC} ns=servico encoding=utf-8 action={ns}INFe/%operationName% style=document info=transporte
op BuscarNotasFiscaisVinculadas(protocoloCarga: int, protocoloPedido: int, chaveCTe: string, inicio: int, limite: int): RetornoOfPaginacaoOfNotaFiscal6G1AQy_Sx51p1vPsU
op EnviarStreamImagemCanhoto(imagem: StreamBody): RetornoOfstring
op EnviarImagemCanhotoLeituraOCR(usuario: int, tokenImagem: string): RetornoOfboolean
op EnviarImagemCanhoto(latitude: string, longitude: string, usuario: int, canhoto: int, tokenImagem: string, dataEntregaNotaCliente: dateTime?, chaveNFe: string, numeroNota: int, serieNota: int, cnpjCpfEmissor: string): RetornoOfboolean
op BuscarCargasAguardandoNotasFiscais(inicio: int, limite: int, codigoTipoOperacao: string): RetornoOfPaginacaoOfProtocolosVQbIXuKl51p1vPsU
op ConfirmarRecebimentoCargaAguardandoNotasFiscais(protocolo: WebService.Carga.Protocolos): RetornoOfboolean
op EnviarArquivoXMLNFe(arquivo: StreamBody): RetornoOfstring
op IntegrarNotasFiscais(protocolo: WebService.Carga.Protocolos, TokensXMLNotasFiscais: [TokenNF]): RetornoOfboolean
op IntegrarNotasFiscaisComAverbacaoeValePedagio(protocolo: WebService.Carga.Protocolos, TokensXMLNotasFiscais: [TokenNF], Averbacao: Averbacao, ValePedagio: MDFe.ValePedagio): RetornoOfboolean
op IntegrarNotaFiscal(tokenXML: TokenNF): RetornoOfint
op InformarCancelamentoNotaFiscal(protocoloNFe: int): RetornoOfboolean
op IntegrarNotaFiscalPorPedido(Pedido: WebService.Carga.Pedido, TokenXMLNotaFiscal: TokenNF): RetornoOfboolean
op SolicitarNotasFiscais(protocoloCarga: int): RetornoOfboolean
op BuscarCanhotosAvulsos(protocoloIntegracaoCarga: int, inicio: int, limite: int): RetornoOfPaginacaoOfCanhotoAvulso6G1AQy_Sx51p1vPsU
op BuscarNotasFiscaisComRecebimentoConfirmadoNoDestinatario(inicio: int, limite: int): RetornoOfPaginacaoOfNotaFiscal6G1AQy_Sx51p1vPsU
op ConfirmarRecebimentoNotaFiscalComRecebimentoConfirmadoNoDestinatario(protocoloNFe: int): RetornoOfboolean
op ExcluirNotaFiscalPorChave(protocolo: WebService.Carga.Protocolos, chaveNFe: string): RetornoOfboolean
op ExcluirNotaFiscal(protocolo: WebService.Carga.Protocolos, protocoloNotaFiscal: int): RetornoOfboolean
op RemoverNotaFiscal(notaFiscal: WebService.Carga.NotaFiscal): RetornoOfboolean
op InformarNotasFiscaisPorNumeroControle(notasFiscais: [Dodovavavu.NFe.NotaFiscal], NumeroControle: string): RetornoOfboolean
op InformarDadosContabeisNotaFiscal(notasFiscais: [Dodovavavu.NFe.NotaFiscal]): RetornoOfboolean
op IntegrarDadosNotasFiscais(protocolo: WebService.Carga.Protocolos, notasFiscais: [Dodovavavu.NFe.NotaFiscal]): RetornoOfboolean
op EnviarStreamImagemOcorrencia(imagem: StreamBody): RetornoOfstring
op EnviarDigitalizacaoCanhoto(canhotoIntegracao: Canhoto): RetornoOfboolean
op EnviarImagemOcorrencia(usuario: int, ocorrencia: int, tokenImagem: string): RetornoOfboolean
op BuscarCanhotosNotasFiscaisDigitalizados(inicio: int, limite: int): RetornoOfPaginacaoOfCanhoto6G1AQy_Sx51p1vPsU
op ConfirmarIntegracaoDigitalizacaoCanhotoNotasFiscais(protocolo: int): RetornoOfboolean
op BuscarCanhoto(protocolo: int): RetornoOfCanhotoNotaFiscal6G1AQy_Sx
op BuscarCanhotoPorChaveNFe(chaveNFe: string): RetornoOfCanhotoNotaFiscal6G1AQy_Sx
op SolicitarCancelamentoDoPedido(protocoloIntegracaoPedido: int, motivoDoCancelamento: string): RetornoOfRetornoSolicitacaoCancelamentoTRAZTvlX
op EnvioNFeColeta(numeroOS: string, numeroContainer: string, taraContainer: decimal, listaLacres: [string], listaChaves: [string]): RetornoOfboolean
op BuscarNotasPorNumeroCarga(numerosCarga: [string], dataCriacaoCargaInicial: string, dataCriacaoCargaFinal: string, codigoIntegracaoFilial: string, destinatario: string, codigoTipoOperacao: string): RetornoOfPaginacaoOfDadosNotaFiscalgj5B5PAD51p1vPsU
op EnviarXMLNotaFiscal(arquivo: StreamBody): RetornoOfstring
op VincularNotaFiscal(protocolo: WebService.Carga.Protocolos, listaNotasFiscaisChaves: [NotaFiscalChave]): RetornoOfboolean

@types

ns Dodovavavu.NFe
type CanhotoAvulso: DataEmissao, Destinatario: Pessoa, Numero: int, PDF, SituacaoCanhoto: SituacaoCanhoto
type CanhotoNotaFiscal: Arquivo, Extensao
type NotaFiscalChave: ChaveNFe, NumeroFatura, Status: StatusNfe, TipoNotaFiscalIntegrada: TipoNotaFiscalIntegrada
type TokenNF: AverbacaoNF: Averbacao, TipoNotaFiscalIntegrada: TipoNotaFiscalIntegrada, Token

ns WebService.NFe
type DadosNotaFiscal: Chave, CodigoIntegracaoDestinatario, CodigoIntegracaoEmitente, Numero: int, NumeroCarga, Serie

ns VOZ.WebService
wrapper PaginacaoOfCanhoto6G1AQy_Sx = PaginacaoOf Canhoto
wrapper PaginacaoOfCanhotoAvulso6G1AQy_Sx = PaginacaoOf CanhotoAvulso
wrapper PaginacaoOfDadosNotaFiscalgj5B5PAD = PaginacaoOf DadosNotaFiscal
wrapper PaginacaoOfNotaFiscal6G1AQy_Sx = PaginacaoOf Dodovavavu.NFe.NotaFiscal
wrapper RetornoOfCanhotoNotaFiscal6G1AQy_Sx = RetornoOf CanhotoNotaFiscal
wrapper RetornoOfPaginacaoOfCanhoto6G1AQy_Sx51p1vPsU = RetornoOf PaginacaoOfCanhoto6G1AQy_Sx
wrapper RetornoOfPaginacaoOfCanhotoAvulso6G1AQy_Sx51p1vPsU = RetornoOf PaginacaoOfCanhotoAvulso6G1AQy_Sx
wrapper RetornoOfPaginacaoOfDadosNotaFiscalgj5B5PAD51p1vPsU = RetornoOf PaginacaoOfDadosNotaFiscalgj5B5PAD
wrapper RetornoOfPaginacaoOfNotaFiscal6G1AQy_Sx51p1vPsU = RetornoOf PaginacaoOfNotaFiscal6G1AQy_Sx

ns Dodovavavu.Enumeradores
enum StatusNfe: Autorizado, Cancelado
enum TipoNotaFiscalIntegrada: Faturamento, RemessaPallet
