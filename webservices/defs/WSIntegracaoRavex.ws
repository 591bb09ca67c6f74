# Vehicle-tracking provider. Strings, arrays and contracts are optional and never nil; numbers,
# booleans, decimals and date-times are required; ? marks the required ones that may be nil.
unit WSIntegracaoRavex
scope ravex
rule ravex
classes single

interface SiviraFullWebServiceSoap {E24CA0A5-92F0-51BF-1AA6-0E95E3A55D99} ns=rastreamento encoding=utf-8 action={ns}/%operationName% style=document info=none
op sgrImportarProgramacao(Login: string, Senha: string, CNPJUnidade: string, IdUnidade: int, programacao: programacao): sgrAdicionarProgramacaoResult
op sgrAdicionarProgramacao(Login: string, Senha: string, CNPJUnidade: string, IdUnidade: int, programacao: programacao): sgrAdicionarProgramacaoResult
op sgrCancelaProgramacao(Login: string, Senha: string, CNPJUnidade: string, IdUnidade: int, cdProgramacao: string, cdMotivoCancelaProg: string, dsDetalhamentoCancela: string, dsEmail: string): sgrCancelaProgramacaoResult
op sgrEditarProgramacao(Login: string, Senha: string, CNPJUnidade: string, IdUnidade: int, programacao: programacao): sgrEditarProgramacaoResult
op sgrRetornaReservasCliente(Login: string, Senha: string, CNPJUnidade: string, IdUnidade: int, dtInicial: dateTime, dtFinal: dateTime): sgrRetornaReservasClienteResult
op Autenticar(Login: string, Senha: string): Retorno
op ImportarViagem(Login: string, Senha: string, Viagem: Viagem): Retorno
op ImportarVendedor(Login: string, Senha: string, Vendedor: Pessoa): Retorno
op ImportarGerente(Login: string, Senha: string, Gerente: Pessoa): Retorno
op ImportarSupervisor(Login: string, Senha: string, Supervisor: Pessoa): Retorno
op ImportarPromotor(Login: string, Senha: string, Promotor: Pessoa): Retorno
op ImportarMotorista(Login: string, Senha: string, Motorista: Motorista): Retorno
op GravarLog(Login: string, Senha: string, Texto: string, Arquivo: string)
op ImportarCliente(Login: string, Senha: string, Cliente: Cliente): Retorno
op ImportarTransportadora(Login: string, Senha: string, Transportadora: Transportadora): Retorno
op ImportarProduto(Login: string, Senha: string, Produto: Produto): Retorno
op RetornarViagemDevolucao(Login: string, Senha: string, CNPJEmissor: string, viagemFechadas: boolean, viagensCanceladas: boolean, periodoHoras: int): [RetornoDevolucao]
op CancelarViagem(Login: string, Senha: string, IdViagem: int, Identificador: string, Cnpj: string, Anomalia: string): Retorno
op ConsultaIndicadores(Login: string, Senha: string, IdUnidade: int, TipoRetorno: string, CNPJTransportadora: string, InicioPeriodo: dateTime, FimPeriodo: dateTime): [Indicadores]
op ImportarRoteiroViagem(Login: string, Senha: string, Roteiro: RoteiroViagem): Retorno
op RetornarAnomalias(Login: string, Senha: string, CNPJEmissor: string, viagemFechadas: boolean, viagensCanceladas: boolean, periodoHoras: int): [Anomalia]
op RetornarNFsEntregues(Login: string, Senha: string, CNPJEmissor: string, viagemFechadas: boolean, periodoHoras: int): [NotaEntregue]
op RetornarStatusVeiculo(Login: string, Senha: string, Placa: string): StatusVeiculo
op ConsultarPlacaDisponivel(Login: string, Senha: string, Placa: string): StatusVeiculo
op ImportarViagemFaturada(Login: string, Senha: string, Viagem: Viagem): Retorno
op ImportarViagemPlanejada(Login: string, Senha: string, ViagemPlanejada: ViagemPlanejada): Retorno
op CancelarViagemPlanejada(Login: string, Senha: string, IdViagem: int, Identificador: string, Anomalia: string): Retorno
# The plain HTTP bindings: the same operations with every parameter sent as text.
interface SiviraFullWebServiceHttpGet {B967EE7D-5068-8102-A688-E873E4CF59D9} ns=rastreamento encoding=utf-8 action=none style=rpc info=none transport=http-get
derive SiviraFullWebServiceSoap strings: sgrCancelaProgramacao sgrRetornaReservasCliente Autenticar GravarLog RetornarViagemDevolucao CancelarViagem RetornarAnomalias RetornarNFsEntregues RetornarStatusVeiculo ConsultarPlacaDisponivel CancelarViagemPlanejada
interface SiviraFullWebServiceHttpPost {6C49A10C-1583-6431-6EDC-3E776CC236E0} ns=rastreamento encoding=utf-8 action=none style=rpc info=none transport=http-post
derive SiviraFullWebServiceSoap strings: sgrCancelaProgramacao sgrRetornaReservasCliente Autenticar GravarLog RetornarViagemDevolucao CancelarViagem RetornarAnomalias RetornarNFsEntregues RetornarStatusVeiculo ConsultarPlacaDisponivel CancelarViagemPlanejada

@types
ns rastreamento
type sgrRetornaReservasClienteResult [pair]: sgrRetornaReservasCliente: sgrRetornaReservasCliente
type ReturnDataset [also=ReturnDataset2]: schema: XML#128
type sgrRetornaReservasCliente: Table: [Table1]^
type sgrAdicionarProgramacaoResult: ReturnID: int, ReturnDescription, ReturnDataset: ReturnDataset
type Retorno [pair]: Id: int, Mensagem, Identificador
type Table1: CDMONIT, CDPROGRAMACAO, NRPLACA, CARRETA1, NRCPFMOT, DSMOT, FLSITUACAO, DSFLSITUACAO, CDCIDORIG, DSNOMECIDORIG, CDCIDDEST, DSNOMECIDDEST, NRCONTROLEPROGRAMACAO1, NRCONTROLEPROGRAMACAO2, NRCONTROLEPROGRAMACAO3, NRCONTROLEPROGRAMACAO4, NRCONTROLEPROGRAMACAO6, DTINCL: dateTime, CARACTERISTICAVEICULO, DSNOMEDESTINATARIO, DTPREVORIG: dateTime, DTPREVCHEGADA: dateTime, DTULTPOS: dateTime, PROGRAMADORINCLUSAO
type sgrCancelaProgramacaoResult [pair]: Codigo: int, Mensagem
type sgrEditarProgramacaoResult: ReturnID: int, ReturnDescription, ReturnDataset: ReturnDataset
type programacao: nrProgramacao, cdProduto, vlPeso: decimal?, cdTipoCarga, nrCGCCPFLocalCarregamento, dtPrevIniCarreg: dateTime, dtPrevFimCarreg: dateTime, dtConfirmacao: dateTime, destinatarios: [DestinatarioProgramacao]^
type DestinatarioProgramacao: nrCGCCPFLocalDescarga, dsCliDestino, cdCidDestino, dtPrevChegada: dateTime, cdProdutoDestinatario, vlProdutoDestinatario: decimal?, nrControleProgramacao1, Observacao, flTrocaNota
type Viagem: Identificador, EstimativaInicio: dateTime, EstimativaFim: dateTime, IdCliente: int?, IdDodovavavu: int?, IdUnidade: int?, CNPJUnidade, IdCooperativa: int?, IdTransportadora: int?, CodigoOrigem, Origem, CodigoDestino, Destino, TemperaturaMinima: int?, TemperaturaMaxima: int?, Produto, Observacoes, Motorista, Placa, FoneMotorista, Tipo, Peso: decimal?, Valor: decimal?, Cubagem: decimal?, ViagemPrioritaria: int, Entregas: [Entrega], NumeroOrdemCarregamento, QtdCaixas: int, PossuiOrdemEspecial: boolean, InicioCarregamento: dateTime?, FimCarregamento: dateTime?, InicioPreFrio: dateTime?
type Anomalia: TipoRetorno: int, SenhaControle, CodigoMotivo, Motivo, IdSetor: int, Setor, IdArea: int, Area, Observacao, IdUsuario: int, IdOperador: int, LoginUsuario, Operador, NumeroViagem, CNPJUnidade, NumeroNF, SerieNF, Placa, IdViagem: int, DevolucaoContabil: boolean, ItensDevolvidos: [ItemAnomalia]^
type CoordenadaRoteiro: Latitude: decimal, Longitude: decimal, Orderm: int
type Indicadores: TripId: int, EfetividadeNF: decimal, Devolucao: decimal, Reentrega: decimal, ViagensAprovadasFrio: decimal, Homologacao: decimal, Largada: decimal, Motivo
type RoteiroViagem: Identificador, Placa, Coordenadas: [CoordenadaRoteiro]^, Observacoes
type ViagemPlanejada: Id: int, Identificador, DataCriacao: dateTime, DataEstimada: dateTime, CodigoRota, IdVeiculo: int, PesoTotal: decimal, PesoLiquidoTotal: decimal, CubagemTotal: decimal, ValorTotal: decimal, QtdCaixas: int, QtdEntregas: int, DataConfirmacao: dateTime?, Observacoes, IdDodovavavu: int?, IdUnidade: int?, IdCooperativa: int?, IdTransportadora: int?, Status: int, Placa, CNPJUnidade, OrdemEmbarque, Doca, Entregas: [EntregaPlanejada]^
type EntregaPlanejada: Id: int, DataCriacao: dateTime, CodigoCliente, IdReferencia: int, PesoTotal: decimal, PesoLiquidoTotal: decimal, CubagemTotal: decimal, ValorTotal: decimal, QtdCaixas: int, Sequencia: int, Observacoes, Status: int, EstimativaInicio: dateTime, EstimativaFim: dateTime
type StatusVeiculo [pair]: Placa, Status, CodigoStatus: int
type ItemAnomalia: Codigo, QtdeDevolvida: decimal?, PesoBrutoDevolvido: decimal?, PesoLiquidoDevolvido: decimal?, NFDevolucao, SerieNFDevolucao, CodigoMotivo, Motivo, IdSetor: int, Setor, IdArea: int, Area
type NotaEntregue: Identificador, IdViagem: int, Placa, NotaFiscal, Serie: int, InicioEntrega: dateTime, ConclusaoEntrega: dateTime, EntregaManual: boolean, IdOperador: int, Operador
type Pessoa: Cargo, Celular, Codigo, Email, Fone, Nome
type Motorista: Apelido, Nome, Endereco, Complemento, Cep, Cidade, Estado, RG, CPF, CNH, Categoria, TelefoneCasa, Celular, Email, DataAdmissao: dateTime?, DataDemissao: dateTime?, Ativo: boolean, LicencaMotoristaVencimento: dateTime?, DataLicenca: dateTime?, NomePai, NomeMae, TempoServico: int, DataValidadeCNH: dateTime?, TelefoneTrabalho
type Item: Sequencia: unsignedByte, Codigo, Descricao, Unidade, Quantidade: decimal, ValorUnitario: decimal, PesoUnitario: decimal, PesoTotalBruto: decimal, PesoTotalLiquido: decimal, PesoLiquidoUnitario: decimal, CubagemUnitaria: decimal, Lote, ValidoAte: dateTime?, FabricadoEm: dateTime?, DiasValidade: int
type Entrega: Sequencia: short, Codigo, Referencia, Latitude: decimal?, Longitude: decimal?, EstimativaInicio: dateTime, EstimativaFim: dateTime, Peso: decimal?, Cubagem: decimal?, Valor: decimal?, Endereco, Bairro, Cidade, TipoCliente, NotasFiscais: [NotaFiscal], QtdCaixas: int, TempoEntrega: int?, IniRecebManha, FimRecebManha, IniRecebTarde, FimRecebTarde
type NotaFiscal: Sequencia: short, Numero, Serie: int?, TipoOperacao, Referencia, EstimativaInicio: dateTime, EstimativaFim: dateTime, Peso: decimal?, PesoLiquido: decimal?, Cubagem: decimal?, Valor: decimal?, Observacoes, CodigoVendedor, CodigoPromotor, CodigoSupervisor, CodigoGerente, IdVendedor, NomeVendedor, FoneVendedor, EmailVendedor, NomeSupervisor, FoneSupervisor, EmailSupervisor, IdPromotor, NomePromotor, FonePromotor, EmailPromotor, IdGerente, NomeGerente, FoneGerente, EmailGerente, Itens: [Item], DivisaoEmpresarial: int?, NumeroOrdem, QtdCaixas: int, OrdemEspecial: boolean, NumeroPedido: int?
type RetornoDevolucao: TipoRetorno: int, SenhaControle, CodigoMotivo, Motivo, NumeroViagem, CNPJUnidade, NumeroNF, Placa, IdViagem: int, ItensDevolvidos: [ItemDevolucao]^
type ItemDevolucao: Codigo, QtdeDevolvida: decimal?, ValorDevolvido: decimal?, PesoBrutoDevolvido: decimal?, PesoLiquidoDevolvido: decimal?, CubagemDevolida: decimal?, NFDevolucao, SerieNFDevolucao
type Cliente: Latitude: decimal, Longitude: decimal, Nome, Cidade, Codigo, Endereco, Email, Telefone, Cep, Bairro
type Transportadora: Nome, NomeFantasia, CNPJ, Endereco, Complemento, CEP, Cidade, Estado, Fone, Fax, Celular, Fone2, Email, Skype, Email2, EmailsPanico, Observacoes, Website, Unidade: boolean, Cooperativa: boolean
type Produto: Codigo, Descricao, Peso: decimal?, Cubagem: decimal?, Valor: decimal?, Unidade, Status: int

array ArrayOfEntrega: Entrega
array ArrayOfTable1: Table1
array ArrayOfDestinatarioProgramacao: DestinatarioProgramacao
array ArrayOfAnomalia [element]: Anomalia
array ArrayOfItemAnomalia: ItemAnomalia
array ArrayOfCoordenadaRoteiro: CoordenadaRoteiro
array ArrayOfEntregaPlanejada: EntregaPlanejada
array ArrayOfNotaEntregue [element]: NotaEntregue
array ArrayOfIndicadores: Indicadores
array ArrayOfNotaFiscal: NotaFiscal
array ArrayOfItem: Item
array ArrayOfItemDevolucao: ItemDevolucao
array ArrayOfRetornoDevolucao [element]: RetornoDevolucao
