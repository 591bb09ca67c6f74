unit WSMDFe
scope transporte
uses Transporte
rule transporte
classes pair

interface IMDFe {5C66A51F-2581-396D-29FE-2EF0CA825275} ns=servico encoding=utf-8 action={ns}IMDFe/%operationName% style=document info=transporte
op BuscarMDFes(protocoloIntegracaoCarga: int, tipoDocumentoRetorno: TipoDocumentoRetorno, inicio: int, limite: int): RetornoOfPaginacaoOfMDFeUBGeyIFJ51p1vPsU
op BuscarMDFesPorCarga(protocoloIntegracaoCarga: int, tipoDocumentoRetorno: TipoDocumentoRetorno, inicio: int, limite: int): RetornoOfPaginacaoOfMDFeUBGeyIFJ51p1vPsU
op BuscarMDFesPorPeriodo(dataInicial: string, dataFinal: string, tipoDocumentoRetorno: TipoDocumentoRetorno, inicio: int, limite: int): RetornoOfPaginacaoOfMDFeUBGeyIFJ51p1vPsU
op BuscarMDFePorProtocolo(protocoloMDFe: int, tipoDocumentoRetorno: TipoDocumentoRetorno): RetornoOfMDFeUBGeyIFJ
op SolicitarEncerramentoMDFePorChaveCTe(chaveCTe: string): RetornoOfboolean
op EnviarArquivoXMLMDFe(arquivo: StreamBody): RetornoOfstring
op ConsultaStatusMDFePorChaveCTe(chaveCTe: string): RetornoOfStatusMDFeCgwIm_SdB
op SolicitarEmissaoMDFe(mdfeManual: MDFeManual): RetornoOfProtocoloMDFeManualUBGeyIFJ
op BuscarMDFesPorMDFeManual(protocoloIntegracaoMDFeManual: int, tipoDocumentoRetorno: TipoDocumentoRetorno, inicio: int, limite: int): RetornoOfPaginacaoOfMDFeUBGeyIFJ51p1vPsU
op EnviarMDFeAquaviario(mdfeAquaviario: MDFeAquaviario): RetornoOfboolean
op AtualizarSituacaoMDFeAquaviario(chaveMDFe: string, statusMDFe: StatusMDFe, protocolo: string, dataEvento: dateTime, mensagemRetornoSefaz: string, motivo: string): RetornoOfboolean

@types

ns MDFe
type CIOT: CNPJCPFResponsavel, Numero

ns WebService.MDFe
type MDFe: Chave, ChavesDeCTe: [string], DataAutorizacao: dateTime, DataEmissao, Numero: int, PDF, Protocolo: int, ProtocoloAutorizacao, ProtocolosDeCTe: [int], Serie: int, StatusMDFe: StatusMDFe, TransportadoraEmitente: Dodovavavu.Pessoas.Empresa, UFDestino, UFOrigem, XML, XMLAutorizacao
type MDFeAquaviario: Destino: Localidade, MDFe: MDFe, Origem: Localidade, PortoDesembarque: Porto, PortoEmbarque: Porto, TerminaisDestino: [TerminalPorto], TerminaisOrigem: [TerminalPorto], TipoModalMDFe: TipoModalMDFe, TransportadoraEmitente: ObjetosDeValor.Empresa, UsarDadosCTe: boolean, UsarSeguroCTe: boolean, Viagem: Viagem
type MDFeManual: ListaCIOT: [CIOT], ListaValePedagio: [MDFe.ValePedagio], Motoristas: [Dodovavavu.Carga.Motorista], ProtocolosDasCargas: [int], Veiculo: Dodovavavu.Frota.Veiculo
type ProtocoloMDFeManual: protocoloMDFeManual: int

ns VOZ.WebService
wrapper PaginacaoOfMDFeUBGeyIFJ = PaginacaoOf MDFe
wrapper RetornoOfMDFeUBGeyIFJ = RetornoOf MDFe
wrapper RetornoOfPaginacaoOfMDFeUBGeyIFJ51p1vPsU = RetornoOf PaginacaoOfMDFeUBGeyIFJ
wrapper RetornoOfProtocoloMDFeManualUBGeyIFJ = RetornoOf ProtocoloMDFeManual
wrapper RetornoOfStatusMDFeCgwIm_SdB = RetornoOf StatusMDFe

ns Dodovavavu.Enumeradores
enum TipoModalMDFe: Todos, Rodoviario, Aquaviario
