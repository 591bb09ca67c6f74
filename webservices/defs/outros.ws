# The seven small services: each its own unit, classes registered under their own names without
# element classes, members without flags unless given (#flags).

unit WS_CEP
scope cep
rule plain
classes single
interface ISDMCep {FBC15975-7967-BAC4-3087-4AD43087F34B} ns=urn:U_RUR-ISDMCep encoding=utf-8 action=urn:U_RUR-ISDMCep#%operationName% style=rpc info=none
op AS_ApplyUpdates(ProviderName: string, Delta: anyType, MaxErrors: int, var OwnerData: anyType, out ErrorCount: int): anyType
op AS_GetRecords(ProviderName: string, Count: int, Options: int, CommandText: string, var Params: anyType, var OwnerData: anyType, out RecsOut: int): anyType
op AS_DataRequest(ProviderName: string, Data: anyType): anyType
op AS_GetProviderNames(): anyType
op AS_GetParams(ProviderName: string, var OwnerData: anyType): anyType
op AS_RowRequest(ProviderName: string, Row: anyType, RequestType: int, var OwnerData: anyType): anyType
op AS_Execute(ProviderName: string, CommandText: string, var Params: anyType, var OwnerData: anyType)
op ConsultaCep(pHashAut: string, cep: string, pInfo: string): CepStructArray
op ConsultaEndereco(pHashAut: string, endereco: string, bairro: string, nome_munic: string, uf: string, limit: int, pInfo: string): CepStructArray
@types
ns urn:ActionWebService
type CepStruct: cod_munic, cep, endereco, uf, nome_munic, bairro
array CepStructArray: CepStruct

unit WS_MDE
scope mde
rule plain
classes single
interface ISDM {6607CE3B-B9F4-6F4A-23F9-A2B5F01AC181} ns=urn:U_RUR-ISDM encoding=utf-8 action=urn:U_RUR-ISDM#%operationName% style=rpc info=none
derive ISDMCep same: AS_ApplyUpdates AS_GetRecords AS_DataRequest AS_GetProviderNames AS_GetParams AS_RowRequest AS_Execute
op XmlArmazenado(grupo: string, chave: string): unsignedByte
op ConsultaNotasDestinadas(grupo: string, cnpj: string, datainicial: string, datafinal: string, limit: int, customwhere: string): NFeStructArray
@types
ns urn:U_RUR
type NFeStruct: chave, situacao, serie, dtautorizacao, dtemissao, dtcancelamento, docdestinatario, nomedestinatario, cnpj, nnf: int, codnf: int, xmldestinatario, eventos: int, email
array NFeStructArray: NFeStruct

unit InvoiceCareServices1
scope invoicecare
rule plain
classes single
interface InvoiceCareServicesSoap {FD8528D2-28B5-6B58-DB7B-2B480F856475} ns=dadosnfe encoding=utf-8 action={ns}%operationName% style=document info=none
op ObterDadosNFe(userName: string, Password: string, chaveNFe: string): ObterDadosNFeResult
op ObterListagemNFe(userName: string, Password: string, tipoNfe: int, PeriodoMesAno: string): ObterListagemNFeResult
@types
ns dadosnfe
# Text returned as XML types of their own.
alias ObterDadosNFeResult: string
alias ObterListagemNFeResult: string

unit U_RoterizacaoVisilogWS
scope visilog
rule plain
classes single
interface VisiLog_Rotas_PRO_WSSoap {9077118E-58D1-808B-0617-66BCB229FBDB} ns=roteirizacao encoding=utf-8 action={ns}%operationName% style=document info=none
op getRotas(SeacAut: string, Lote: string, status: string, codRota: string, date: string): string
op deletePedidosLote(SeacAut: string, Lote: string, Justificativa: string): string
op getRotasPer(SeacAut: string, Lote: string, status: string, codRota: string, dateI: string, dateF: string): string

unit WSIntegracaoSafeTrace
scope safetrace
rule plain
classes single
interface LeitorCarnesWS {A48CE8A4-A109-2C0F-7C19-6F8A7CD753CD} ns=rastreabilidade encoding=UTF-8 action= style=document info=none
op xml(xml: string, codigoEmpresa: string, senha: string): string

unit WS_PamCard
scope pamcard
rule plain
classes single
interface WSTransacional {A6A849BF-5D18-B19D-674A-39B261FB9539} ns=cartaofrete encoding= action= style=document info=explicit
op execute(arg0: requestTO): responseTO
method execute attributes=[ReturnName="return"] flags=9
param execute arg0 flags=8
param execute return attributes=[ArrayItemName="fields"] flags=8
@types
ns cartaofrete
type requestTO: context#9, fields: [fieldTO]#15
type fieldTO: key#9, value#9
array responseTO: fieldTO

unit U_AverbacaoSeguroATM
scope atm
rule plain
classes single
interface ATMWebSvrPortType {7B838219-78E4-EEC2-9CDB-E58C0CBE8435} ns=urn:ATMWebSvr encoding=ISO-8859-1 action=urn:ATMWebSvr#%operationName% style=rpc info=none
op averbaCTe(usuario: string, senha: string, codatm: string, xmlCTe: string): string
op averbaCTe20(usuario: string, senha: string, codatm: string, xmlCTe: string): string
op averbaNFe(usuario: string, senha: string, codatm: string, xmlNFe: string): string
op averbaNFe20(usuario: string, senha: string, codatm: string, xmlNFe: string): string
op averbaATM(usuario: string, senha: string, codatm: string, Serie: string, Numero: string, UFOrigem: string, UFDestino: string, Urbano: string, TipoMercadoria: string, ValorMercadoria: string, Placa: string, CodigoLiberacao: string, CPFMotorista: string, CNPJEmissor: string, OCD: string, IC: string, RI: string, TranspProprio: string, DataEmissao: string, TipoDocto: string, TipoTransporte: string, TipoMovimento: string, TaxaRCFDC: string, PercursoComplementar: string, PercursoComplementarTransporte: string, PercursoComplementarUFOrigem: string, PercursoComplementarUFDestino: string, RGMotorista: string, Ramo: string, Filial: string, Rastreado: string, Escolta: string, Observacoes: string, ValorContainner: string, ValorAcessorios: string, MeiosProprios: string, DataEmbarque: string, ValorFrete: string, ValorDespesas: string, ValorImpostos: string, ValorLucrosEsperados: string, ValorAvarias: string, CodigoDaMercadoria: string, HoraEmbarque: string, CEPOrigem: string, CEPDestino: string, CNPJDDR: string, MercadoriaNova: string, TipoDeViagem: string): string
op listaErros(usuario: string, senha: string, codatm: string): string
op AddBackMail(usuario: string, senha: string, codatm: string, aplicacao: string, assunto: string, remetentes: string, destinatarios: string, corpo: string, chave: string, chaveresp: string): string
