unit WSCargas
scope transporte
uses Transporte
rule transporte
classes pair

interface ICargas {84AE44A1-D31A-3469-0250-07F89224BC94} ns=servico encoding=utf-8 action={ns}ICargas/%operationName% style=document info=transporte
op GerarEncaixeRetira(carregamentoIntegracao: WebService.Carregamento.EncaixeRetira.Carregamento): RetornoOfArrayOfProtocolosVQbIXuKl
op AtualizarPLPeObejtoPostalCorreios(postagensCorreios: [PostagemCorreios]): RetornoOfboolean
op RecebimentoBooking(booking: Booking): RetornoOfboolean
op SolicitarPreCalculoCarga(cargaIntegracaoPreCalculo: CargaPreCalculoFrete): RetornoOfboolean
op InformarRotaCarga(rotaFrete: CargaRotaFrete): RetornoOfboolean
op IntegrarValePedagioCarga(integracaoValePedagio: WebService.Carga.ValePedagio): RetornoOfboolean
op InformarDadosTransporteCarga(dadosTransporte: DadosTransporte): RetornoOfboolean
op InformarEmbarqueContainer(embarqueContainer: EmbarqueContainer): RetornoOfboolean
op GerarCarregamento(carregamento: Dodovavavu.Carga.Carregamento): RetornoOfint
op AjustarDatasPedido(ajusteDatasPedido: AjusteDatasPedido): RetornoOfboolean
op CallbackIntegracaoBooking(retornoBooking: RetornoBooking): RetornoOfboolean
op SalvarDocumentoTransporte(documentoTransporte: DocumentoTransporte): RetornoOfint
op AdicionarCargaCompleta(cargaIntegracaoCompleta: CargaIntegracaoCompleta): RetornoOfint
op EnviarCancelamentoCarga(envioCancelamentoCarga: EnvioCancelamentoCarga): RetornoOfboolean
op EnviarCargaDocumentos(cargaDocumentos: CargaDocumentos): RetornoOfboolean
op ConfirmarFrete(protocolo: WebService.Carga.Protocolos): RetornoOfboolean
op InformarSeparacaoMercadoria(protocolo: int, percentualSeparacao: int, separacaoMercadoriaConfirmada: boolean): RetornoOfboolean
op SalvarNavioViagemDirecao(viagem: Viagem): RetornoOfboolean
op AlterarQuantidadeContainerBooking(novaQuantidade: int, numeroBooking: string): RetornoOfboolean
op BuscarCargasPorTransportador(): RetornoOfArrayOfCargaVQbIXuKl
op BuscarCargasPorTransportadorV2(naoRetornarCargasComplementares: boolean?): RetornoOfArrayOfCargaVQbIXuKl
op ConfirmarIntegracaoCargaTransportador(protocolo: int): RetornoOfstring
op EncerrarCarga(protocoloIntegracaoCarga: int, ObservacaoEncerramento: string): RetornoOfboolean
op BuscaTiposDeOperacao(inicio: int, limite: int): RetornoOfPaginacaoOfTipoOperacaoYCIsJlsP51p1vPsU
op BuscarModelosVeiculares(inicio: int, limite: int): RetornoOfPaginacaoOfModeloVeicularYCIsJlsP51p1vPsU
op BuscarTiposDeCargaDodovavavu(inicio: int, limite: int): RetornoOfPaginacaoOfTipoCargaDodovavavuYCIsJlsP51p1vPsU
op ConsultarCargaAtivaPorNumero(numeroCarga: string): RetornoOfProtocolosVQbIXuKl
op AtualizarPedido(dadosIntegracao: CargaIntegracao, protocoloCarga: int, protocoloPedido: int): RetornoOfboolean
op AdicionarCarga(cargaIntegracao: CargaIntegracao): RetornoOfProtocolosVQbIXuKl
op AdicionarAgrupamentoDeCargas(Agrupador: Agrupador): RetornoOfint
op AgruparCargas(ProtocoloCargas: [int]): RetornoOfint
op AtualizarCarga(cargaIntegracao: CargaIntegracao, protocolo: WebService.Carga.Protocolos): RetornoOfboolean
op AtualizarValorFrete(protocolo: WebService.Carga.Protocolos, valorFrete: FreteValor): RetornoOfboolean
op AtualizarStatusPreCarga(protocolo: WebService.Carga.Protocolos, etapas: [AtualizacaoStatusEtapa]): RetornoOfboolean
op AtualizarRolagemCarga(cargaAtualizacaoRolagem: CargaAtualizacaoRolagem, protocolo: WebService.Carga.Protocolos): RetornoOfboolean
op BuscarCarga(protocolo: WebService.Carga.Protocolos): RetornoOfArrayOfCargaIntegracaoVQbIXuKl
op BuscarCargasAgrupadasAguardandoIntegracao(): RetornoOfArrayOfCargaAgrupadaAguardandoIntegracaoVQbIXuKl
op ConfirmarIntegracaoCargasAgrupadas(ListaProtocoloCarga: [int]): RetornoOfboolean
op BuscarSituacaoCarga(protocolo: WebService.Carga.Protocolos): RetornoOfArrayOfCargaSituacaoVQbIXuKl
op BuscarDocumentacao(protocolo: Dodovavavu.Documentos.Protocolos): RetornoOfArrayOfDocumentacaooGuvdyq5
op BuscarDocumentacoesPendentesIntegracao(inicio: int, limite: int): RetornoOfPaginacaoOfProtocolosoGuvdyq551p1vPsU
op BuscarCargasPendentesIntegracao(inicio: int, limite: int, codigoIntegracaoTipoOperacao: string, codigoIntegracaoFilial: string): RetornoOfPaginacaoOfProtocolosVQbIXuKl51p1vPsU
op BuscarCargasRedespachoPendenteIntegracao(inicio: int, limite: int): RetornoOfPaginacaoOfProtocolosVQbIXuKl51p1vPsU
op AdicionarPedido(protocolo: WebService.Carga.Protocolos, cargaIntegracao: CargaIntegracao): RetornoOfProtocolosVQbIXuKl
op TransferirPedidoEntreCargas(protocoloOriginal: WebService.Carga.Protocolos, protocoloFinal: WebService.Carga.Protocolos): RetornoOfboolean
op RemoverPedido(protocolo: WebService.Carga.Protocolos): RetornoOfboolean
op ConfirmarIntegracaoCarga(protocolo: WebService.Carga.Protocolos): RetornoOfboolean
op FecharCarga(protocoloIntegracaoCarga: int): RetornoOfboolean
op AverbarCarga(protocoloIntegracaoCarga: int, codigoBooking: int, numeroBooking: string, codigoOrdemServico: int, numeroOrgemServico: string, forma: FormaAverbacaoCTE, novoValorMercadoria: decimal): RetornoOfboolean
op BloquearCancelamentoCarga(protocoloIntegracaoCarga: int, codigoBooking: int, numeroBooking: string, codigoOrdemServico: int, numeroOrgemServico: string): RetornoOfboolean
op InformarSinitroAvariaCarga(protocoloIntegracaoCarga: int, codigoBooking: int, numeroBooking: string, codigoOrdemServico: int, numeroOrgemServico: string, chaveCTe: string): RetornoOfboolean
op BuscarCargasAguardandoConfirmacaoCancelamento(inicio: int, limite: int): RetornoOfPaginacaoOfint51p1vPsU
op ConfirmarRecebimentoCancelamentoCarga(protocoloIntegracaoCarga: int): RetornoOfboolean
op SolicitarCancelamentoDaCarga(protocoloIntegracaoCarga: int, motivoDoCancelamento: string, usuarioERPSolicitouCancelamento: string): RetornoOfRetornoSolicitacaoCancelamentoTRAZTvlX
op SolicitarCancelamentoDosDocumentosDaCarga(protocoloIntegracaoCarga: int, motivoDoCancelamento: string, usuarioERPSolicitouCancelamento: string): RetornoOfRetornoSolicitacaoCancelamentoTRAZTvlX
op SolicitarCancelamentoDoPedido(protocoloIntegracaoPedido: int, motivoDoCancelamento: string): RetornoOfRetornoSolicitacaoCancelamentoTRAZTvlX
op ConsultarDetalhesCancelamentoDaCarga(protocoloIntegracaoCarga: int): RetornoOfCargaCancelamentoVQbIXuKl
op ConsultarDetalhesCancelamentoDocumentosDaCarga(protocoloIntegracaoCarga: int): RetornoOfCargaCancelamentoVQbIXuKl
op ConsultarRateioFreteProdutos(protocolo: WebService.Carga.Protocolos): RetornoOfArrayOfRateioFreteProdutoknUzgH84
op BuscarCargaPorCodigosIntegracao(codigosIntegracao: CodigosIntegracao): RetornoOfArrayOfCargaIntegracaoVQbIXuKl
op BuscarResumoCargaPorCodigosIntegracao(codigosIntegracao: CodigosIntegracao): RetornoOfCargapqvO6z3K
op BuscarCarregamentoEmMontagemPendenteIntegracao(inicio: int, limite: int): RetornoOfPaginacaoOfCarregamentoYCIsJlsP51p1vPsU
op BuscarCarregamentosPendentesIntegracao(inicio: int, limite: int): RetornoOfPaginacaoOfCarregamentoYCIsJlsP51p1vPsU
op BuscarPreCarga(protocoloPreCarga: int): RetornoOfCarregamentoPreCargaYCIsJlsP
op ConfirmarIntegracaoCarregamento(protocolo: int): RetornoOfboolean
op ConfirmarIntegracaoCarregamentoEmMontagem(protocolo: int): RetornoOfboolean
op VincularCargas(protocolos: [WebService.Carga.Protocolos]): RetornoOfboolean
op BloquearCargaFilaCarregamento(protocolo: int): RetornoOfboolean
op LiberarCargaFilaCarregamento(protocolo: int): RetornoOfboolean
op LiberarEmissaoSemNFe(protocoloIntegracaoCarga: int): RetornoOfboolean
op SolicitarEnvioEmailDocumentosDaCarga(protocoloIntegracaoCarga: int, emails: string): RetornoOfboolean
op ConfirmarImpressaoCarga(protocolo: int): RetornoOfboolean
op ConfirmarIntegracaoCargaComCanhotosDigitalizados(protocolo: int): RetornoOfboolean
op AlterarNumeroCarga(protocoloCarga: int, numeroCarga: string): RetornoOfboolean
op RemoverOutrosNumerosCarga(protocoloCarga: int, numeroCarga: string): RetornoOfboolean
op ConsultarCargaPedido(protocoloPedido: int): RetornoOfboolean
op InformarInicioViagemCarga(protocoloCarga: int, dataHora: string): RetornoOfboolean
op BuscarCargasCanceladasPorTransportador(): RetornoOfArrayOfCargaCancelamentog6I2ue_Sm
op ConfirmarIntegracaoCancelamentoTransportador(protocolo: int): RetornoOfstring
op BuscarDiarioBordo(protocoloCarga: int): RetornoOfstring
op AlterarPedido(alteracaoPedido: AlteracaoPedido): RetornoOfboolean
op AtualizarModeloVeicularCarga(modeloVeicular: ModeloVeicular, protocolo: WebService.Carga.Protocolos): RetornoOfboolean
op BuscarReciboValePedagio(protocoloCarga: int): RetornoOfstring
op BuscarListaReciboValePedagio(protocoloCarga: int): RetornoOfArrayOfstringuHEDJ7Dj
op BuscarDocumentoCIOT(protocoloCarga: int): RetornoOfstring
op ConsultarAlteracoesPedidosFinalizadas(inicio: int, limite: int): RetornoOfPaginacaoOfRetornoAlteracaoPedidoR2jBdO9H51p1vPsU
op BuscarCargasComCanhotosDigitalizados(inicio: int, limite: int): RetornoOfPaginacaoOfint51p1vPsU
op CriarFaixaTemperatura(codigoIntegracao: string, descricao: string, faixaInicial: decimal, faixaFinal: decimal): RetornoOfboolean
op AtualizarFaixaTemperatura(codigoIntegracao: string, descricao: string, faixaInicial: decimal?, faixaFinal: decimal?): RetornoOfboolean
op BuscarEDINotfisCargas(dataHoraInicio: string): RetornoOfArrayOfEDINotfisYCIsJlsP
op BuscarAgrupamentoCarga(protocoloCarga: int): RetornoOfAgrupamentoCargaYCIsJlsP
op ConfirmarConsultaAlteracoesPedidosFinalizadas(protocolosIntegracaoPedido: [int]): RetornoOfboolean
op BuscarCargaPedidoDestinado(): RetornoOfArrayOfCargaVQbIXuKl
op BuscarDetalhesValePedagio(protocoloCarga: int): RetornoOfPaginacaoOfValePedagioVQbIXuKl51p1vPsU
op ConfirmarIntegracaoCargaPedidoDestinado(protocolo: int): RetornoOfboolean
op DisponibilizarCargaPedidosDestinadoParaSeparacao(pedidos: [WebService.Carga.Pedido]): RetornoOfboolean
op BuscarCargaPorTransportador(protocoloCarga: int): RetornoOfCargaVQbIXuKl
op SalvarProduto(produto: Dodovavavu.Pedido.Produto): RetornoOfboolean
op IniciarViagem(chaveCTe: string, dataInicioViagem: string, nomeEmpurrador: string): RetornoOfboolean
op FinalizarViagem(chaveCTe: string, dataFinalViagem: string): RetornoOfboolean
op AtualizarPrevisaoEntrega(chaveCTe: string, dataPrevisaoEntrega: string): RetornoOfboolean

@types

ns Dodovavavu.Carga
type AgrupamentoCarga: ProtocoloCargaAgrupadora: int, ProtocoloCargasAgrupadas: [int]
type BlocoCarregamento: CodigoIntegracao, Descricao
type Carregamento: BlocosPedidosCarregamento: [BlocosPedidosCarregamento], CodigoIntegracaoFilial, CodigoIntegracaoTipoCarga, CodigoIntegracaoTipoOperacao, CodigoModeloVeicular, Motorista: Dodovavavu.Carga.Motorista, NumeroCarregamento, Observacao, ProtocoloCarregamento: int, ProtocoloIntegracaoCarga: int, ProtocoloPreCarga, ProtocolosPedidos: [int], Reboque1: Dodovavavu.Frota.Veiculo, Veiculo: Dodovavavu.Frota.Veiculo
type CarregamentoPreCarga: Motoristas: [Dodovavavu.Carga.Motorista], NumeroPreCarga, Transportador: Dodovavavu.Pessoas.Empresa, Veiculo: Dodovavavu.Frota.Veiculo
type Distribuicao: TipoOperacao: TipoOperacao, TransportadorDistribuidor: Dodovavavu.Pessoas.Empresa, Veiculo: Dodovavavu.Frota.Veiculo
type Doca: CodigoIntegracao
type EDINotfis: DataCriacaoEDI, EDI, ProtocoloCarga: int
type EmpresaResponsavel: CodigoIntegracao, Descricao
type FaixaTemperatura: CodigoIntegracao, Descricao
type FreteNegociado: Aprovadores: [FreteNegociadoAprovador], CPFOperador, NomeOperador
type FreteNegociadoAprovador: CPF, Nome
type Funcionario: CNPJ, CPF, CodigoIntegracao, Email, Login, Nome, PerfilAcesso: PerfilAcesso, RG, Telefone, TipoComercial: TipoComercial
type TipoDetalhe: CodigoIntegracao, Descricao

ns Dodovavavu.Carga.MontagemCarga
type BlocoCarregamento: Bloco, Codigo: int

ns Dodovavavu.Documentos
type Documentacao: CPFOperadorCarga, CargaIMO: boolean, DataGeracao, EmailOperadorCarga, EmailOperadorTrakingDocumentacao, NomeOperadorCarga, PortoDestino: Porto, PortoOrigem: Porto, Protocolo: long, SituacaoTrackingDocumentacao: SituacaoTrackingDocumentacao, TipoIMO: TipoIMO, TipoTrackingDocumentacao: TipoTrackingDocumentacao, Viagem: Viagem
type Protocolos: Protocolo: long

ns Dodovavavu.Financeiro
type Justificativa: Codigo: int, CodigoIntegradao, Descricao

ns Dodovavavu.Frete
type FreteRota: Codigo, DescricaoDestinos, Destino, ModeloVeicularCarga, Origem, Tabela, TipoCarga, ValorFrete: decimal, ValorFreteAPagar: decimal, ValorFreteLeilao: decimal, ValorFreteOperador: decimal, ValorFreteTabelaFrete: decimal, ValorPedagio: decimal, rotaSemFrete: anyType, situacao: SituacaoRetornoFreteRota, tabelas: anyType

ns Dodovavavu.Logistica
type Fronteira: CodigoFronteiraDodovavavu, CodigoIntegracao, Descricao, FronteiraOutroLado: Fronteira, Localidade: Localidade
type SubareaCliente: Area, Codigo: int, CodigoCliente: double, Descricao, TipoSubarea: TipoTipoSubareaCliente

ns Dodovavavu.Pedido
type BlocosPedidosCarregamento: BlocosCarregamento: [Dodovavavu.Carga.MontagemCarga.BlocoCarregamento], ProtocoloPedido: int
type CanalEntrega: CodigoIntegracao, Descricao, Filial: Dodovavavu.Filial.Filial
type CanalVenda: CodigoIntegracao, Descricao, Filial: Dodovavavu.Filial.Filial
type Deposito: CodigoIntegracao, Descricao
type RateioFreteProduto: ChaveNFe, CodigoProduto, DescricaoProduto, ListaRateioComponentes: [RateioFreteProdutoComponentes], NumeroCarga, NumeroPedido, ValorRateado: decimal, ValorRateadoFreteLiquido: decimal, ValorRateadoICMS: decimal, ValorRateadoValePedagio: decimal
type RateioFreteProdutoComponentes: CodigoIntegracaoComponente, DescricaoComponente, ValorRateadoComponete: decimal

ns Dodovavavu.Usuarios
type PerfilAcesso: CodigoIntegracao, Descricao, HorarioFinalAcesso, HorarioInicioAcesso, Protocolo: int, Situacao

ns ObjetosDeValor
type Cliente: Area, Bairro, CEP, CPFCNPJ, Cidade, Cidades: [anyType], ClassificacaoPessoaCor, Codigo: double, CodigoAtividade: int, CodigoIntegracao, CodigoPais: int, Complemento, DataCadastro, DescricaoAtividade, DescricaoPais, Emails, EmailsContador, EmailsContato, EmailsTransportador, Endereco, Exportacao: boolean, IM, InscricaoSuframa, Latitude: double, Localidade: int, Longitude: double, Nome, NomeFantasia, Numero, NumeroDocumentoExportacao, PontoTransbordo: boolean, RGIE, Raio: int, RazaoSocial, SalvarEndereco: boolean, SiglaPais, StatusEmails: boolean, StatusEmailsContador: boolean, StatusEmailsContato: boolean, StatusEmailsTransportador: boolean, Subareas: [SubareaCliente], Telefone1, Telefone2, Tipo, TipoArea: TipoArea, UF
type Filial: CNPJ, Codigo: int, NomeFantasia, RazaoSocial

ns RestCustomer
type Pedido: ProtocoloPedido, Stage: [Stage], TipoPercurso: TipoPercurso
type Stage: Agrupamento, CanalEntrega: CanalEntrega, CanalVenda: CanalVenda, Distancia: decimal, Expedidor: Cliente, ModeloVeicular: ModeloVeicular, NaoPossuiValePedagio: boolean, NumeroStage, NumeroVeiculo: int, OrdemEntrega: int, Recebedor: Cliente, RelevanciaCusto: boolean, TipoModal: TipoModal, TipoPercurso: Vazio

ns WebService
type InformacoesAdicionais: GlobalStatus
type TipoDT: CodigoIntegracao, Descricao
type TipoPercurso: Codigo: int, Descricao
type UnidadeNegocio: CodigoIntegracao, Descricao

ns WebService.Carga
type AjusteDatasPedido: DataPrevisaoEntrega, DataValidade, ProtocoloPedido: int
type Booking: ProtocolReferenceIntegration!, ClientReference!, Reference!, ModeOfTransport: int!, TypeOfTransport: int!, Status: BookingStatus!, Portage: BookingPortage!, Container: BookingContainer!
type BookingContainer: ContainerDetails: BookingContainerDetails!
type BookingContainerDetails: EmptyGate: dateTime!, TerminalName!, ContainerAtCY: dateTime!, ContainerNumber!, SealNumber!, EmptyGateInDestination: dateTime!
type BookingPortage: Freight: BookingPortageFreight!, RoutingInformation: BookingPortageRoutingInformation!, CargoDetails: BookingPortageCargoDetails!
type BookingPortageCargoDetails: TotalNumberOfPackages: int!
type BookingPortageFreight: BookingDate: dateTime!, BookingNumber: int!, Despachante!, PortOfLoading!, PortOfLoadingETS: dateTime!, PortOfDischargeETA: dateTime!, RevisionOfDeparture: dateTime!, Departure: dateTime!, RevisionArrival: dateTime!, FinalArrival: dateTime!, GateOutDestination: dateTime!, ShippingLineSCACCode!, OceanBLNo!, VoyageNo!, VesselName!, ShipmentMovement: int!, CargoDeadline: dateTime!, DraftDeadline: dateTime!
type BookingPortageRoutingInformation: RoutingCode: int!, VoyageNo: int!, VesselName!, PortOfoadingLocation!, PortOfLoading: dateTime!, PortOfDischargLocation!, PortOfDischarge: dateTime!
type BookingStatus: ShipmentStatus: int!, StatusMaritme: BookingStatusMaritme!, StatusAir: BookingStatusAir!
type BookingStatusAir: StatusCode!, StatusDateTime: dateTime!, UTCTimeDifference!, StatusLocation!
type BookingStatusMaritme: StatusCode!, StatusDateTime: dateTime!, UTCTimeDifference!, StatusLocation!, StatusRemarks!
type Carga: CargaDePreCarga: boolean, DataCriacaoCarga, DataPrevisaoEntrega, Destino, FilialOrigem, Motoristas: [Dodovavavu.Carga.Motorista], NumeroCarga, Origem, Pedidos: [WebService.Carga.Pedido], Protocolo: int, TipoCarga: TipoCargaDodovavavu, Transportador: Dodovavavu.Pessoas.Empresa, Veiculo: Dodovavavu.Frota.Veiculo
type CargaAgrupadaAguardandoIntegracao: CargasFilhas: [CargaFilhaAguardandoIntegracao], ProtocoloCarga: int
type CargaAtualizacaoRolagem: Container: Container, Lacre1, Lacre2, Lacre3, NumeroCarga, PortoDestino: Porto, PortoOrigem: Porto, ProtocoloCarga: int, TerminalPortoDestino: TerminalPorto, TerminalPortoOrigem: TerminalPorto, Transbordo: [Transbordo], Viagem: Viagem
type CargaCancelamento: DataCancelamento, MotivoCancelamento, MotivoRejeicaoCancelamento, SituacaoCancelamento: RetornoSolicitacaoCancelamento, UsuarioERP, UsuarioZovivuroderuv
type CargaDocumentos: Conhecimentos: [WebService.CTe.CTe], PesoBruto: decimal, PesoLiquido: decimal, ProtocoloCarga: int, ValorFrete: decimal, ValorFreteAPagar: decimal, ValorFreteDodovavavu: decimal, ValorFreteLiquido: decimal, ValorICMS: decimal
type CargaFilhaAguardandoIntegracao: ProtocoloCarga: int
type CargaIntegracao: AcondicionamentoCarga: AcondicionamentoCarga?, Adicional1, Adicional2, Adicional3, Adicional4, Adicional5, Adicional6, Adicional7, AntecipacaoICMS: boolean, Averbacao: Averbacao, BlocosCarregamento: [Dodovavavu.Carga.BlocoCarregamento], CFOP: int, CNPJsDestinatariosNaoAutorizados: [string], CTes: [Dodovavavu.CTe.CTe], CanalEntrega: CanalEntrega, CanalVenda: CanalVenda, CargaDePreCarga: boolean, CargaPaletizada: boolean, CargaRefrigeradaPrecisaEnergia: boolean, CentroCusto: CentroCusto, ChavesCTes: [string], ClienteAdicional: Pessoa, ClienteDonoContainer: Pessoa, ClientePropostaComercial: Pessoa, ClusterRota, CodigoAgrupamento, CodigoAgrupamentoCarregamento, CodigoBooking: int, CodigoIntegracaoRota, CodigoOrdemServico: int, CodigoPedidoCliente, Companhia, CondicaoExpedicao, Container: Container, ContainerADefinir: boolean, ContemCargaPerigosa: boolean, ContemCargaRefrigerada: boolean, CubagemTotal: decimal, DadosTransporteMaritimo: DadosTransporteMaritimo, DataAgendamento, DataAnulacaoCarga, DataCancelamentoCarga, DataColeta, DataCriacaoCarga, DataCriacaoRemessa, DataCriacaoVenda, DataEstufagem, DataFinalAcerto, DataFinalCarregamento, DataInclusaoBooking, DataInclusaoPCP, DataInicialAcerto, DataInicioCarregamento, DataInicioViagem, DataPrevisaoChegadaDestinatario, DataPrevisaoEntrega, DataPrevisaoInicioViagem, DataSeparacaoMercadoria, DataTerminoCarregamento, DataUltimaLiberacao, DataValidade, DeliveryTerm, Deposito: Deposito, DescricaoCarrierNavioViagem, DescricaoRota, DescricaoTipoPropostaFeeder, Despachante: Despachante, Destinatario: Pessoa, Destino: Endereco, DetalheEntrega: TipoDetalhe, DiasItinerario: int, DiasRestricaoEntrega: [DiaSemana], DiasUteisPrazoTransportador: int, Distancia: decimal, Distribuicoes: [Distribuicao], Doca: Doca, ETA, ETS, Dodovavavu: Pessoa, Embarque, EmpresaResponsavel: EmpresaResponsavel, EntregaAgendada: boolean, Especie: Especie, ExecaoCab: boolean?, Expedidor: Pessoa, FaixaTemperatura: FaixaTemperatura, FecharCargaAutomaticamente: boolean, Filial: Dodovavavu.Filial.Filial, FilialVenda: Dodovavavu.Filial.Filial, FormaAverbacaoCTE: FormaAverbacaoCTE?, FreeDeten: int, FreteNegociado: FreteNegociado, FreteRota: FreteRota, Fronteira: Fronteira, FuncionarioGerente: Funcionario, FuncionarioSupervisor: Funcionario, FuncionarioVendedor: Funcionario, GrupoFreteMaterial, HoraPrevisaoEntrega, HorarioEntrega: TipoDetalhe, IDLoteTrizy: int, IDPropostaTrizy: int, IMOClasse, IMOSequencia, IMOUnidade, IdAutorizacao, IdentificacaoAdicional, ImpressoraNumero, InLand: InLand, IndicadorPOF, IndicativoColetaEntrega: IndicativoColetaEntrega, KMAsfaltoAteDestino: decimal, KMChaoAteDestino: decimal, Lacres: [string], MasterBL, ModeloVeicular: ModeloVeicular, Motoristas: [Dodovavavu.Carga.Motorista], NaoAtualizarDadosDoPedido: boolean, NaoGlobalizarPedido: boolean, Navio, NavioViagem: NavioViagem, NecessarioAjudante: boolean, NecessitaAverbacao: boolean, NotasFiscais: [Dodovavavu.NFe.NotaFiscal], NumeroAcerto: int, NumeroAutorizacaoColetaEntrega, NumeroBL, NumeroBooking, NumeroCE, NumeroCIOT, NumeroCarga, NumeroCombis: decimal, NumeroCombisPagas: decimal, NumeroControlePedido, NumeroDIEmbarque, NumeroEXP, NumeroEntregasFinais: int, NumeroLacre1, NumeroLacre2, NumeroLacre3, NumeroOSMae, NumeroOrdem, NumeroOrdemServico, NumeroPager, NumeroPaletes: int, NumeroPaletesFracionado: decimal, NumeroPaletesPagos: decimal, NumeroPedidoCliente, NumeroPedidoDevolucao, NumeroPedidoDodovavavu, NumeroPedidoICT, NumeroPedidoProvisorio, NumeroPedidoTrocaNota, NumeroPreCarga, NumeroRastreioCorreios, NumeroSemiPaletes: decimal, NumeroSemiPaletesPagos: decimal, Observacao, ObservacaoCTe, ObservacaoInterna, ObservacaoLocalEntrega, ObservacaoProposta, ObservacaoTransportador, Onda, OperadorCargaCPF, OperadorCargaEmail, OperadorCargaNome, Ordem, OrdemColeta: int, OrdemColetaProgramada: int, OrdemEntrega: int, Origem: Endereco, PagamentoMaritimo: PagamentoMaritimo?, ParametroIdentificacaoCliente, PedidoDeDevolucao: boolean, PedidoDeSVMTerceiro: boolean, PedidoPallet: boolean, PedidoTrocaNota: boolean, PercentualADValorem: decimal, PeriodoEntrega: TipoDetalhe, PermiteQuebraPedidoMultiplosCarregamentos: boolean, PesoBruto: decimal, PesoLiquido: decimal, PesoTotalPaletes: decimal, PontoPartida: Pessoa, PortoChegada, PortoDestino: Porto, PortoOrigem: Porto, PortoSaida, PortoViagemDestino: PortoViagem, PortoViagemOrigem: PortoViagem, PossuiGenset: boolean, PossuiPendenciaRoteirizacao: boolean, PrevisaoEntregaTransportador, ProcessamentoEspecial: TipoDetalhe, ProdutoPredominante: Dodovavavu.Pedido.Produto, ProdutoVolumoso: boolean, Produtos: [Dodovavavu.Pedido.Produto], PropostaComercial: PropostaComercial, ProtocoloCarga: int, ProtocoloCotacao: long, ProtocoloPedido: int, ProvedorOS: Pessoa, QuantidadeConhecimentosTaxaDocumentacao: int, QuantidadeContainerBooking: int, QuantidadeTipoContainerReserva: int, QuantidadeVolumes: int, RealizarCobrancaTaxaDocumentacao: boolean, Recebedor: Pessoa, RefEXPTransferencia, RegiaoDestino: Regiao, Remetente: Pessoa, Reserva, RestricaoEntrega, Resumo, RotaDodovavavu, SenhaAgendamentoEntrega, SituacaoCarga: SituacaoCarga, StatusEXP: StatusEXP?, StatusPedidoDodovavavu: StatusPedidoDodovavavu?, TaraContainer: int, Temperatura, TemperaturaObservacao, TerminalPortoDestino: TerminalPorto, TerminalPortoOrigem: TerminalPorto, TipoCalculoCargaFracionada: TipoCalculoCargaFracionada?, TipoCargaDodovavavu: TipoCargaDodovavavu, TipoContainerReserva: TipoContainer, TipoDocumentoAverbacao: TipoDocumentoAverbacao?, TipoEmbarque, TipoOperacao: TipoOperacao, TipoPagamento: TipoPagamento, TipoPedido: TipoPedido?, TipoProbe: TipoProbe?, TipoPropostaFeeder: TipoPropostaFeeder?, TipoRateioProdutos: TipoRateioProdutos, TipoSeguro, TipoServico, TipoServicoCarga: TipoServicoCarga?, TipoTomador: TipoTomador, Tomador: Pessoa, Transbordo: [Transbordo], TransportadoraEmitente: Dodovavavu.Pessoas.Empresa, UsarOutroEnderecoDestino: boolean, UsarOutroEnderecoOrigem: boolean, UsuarioCriacaoRemessa, UtilizarTipoTomadorInformado: boolean, ValidarNumeroContainer: boolean, ValorCusteioSVM: decimal, ValorCustoFrete: decimal, ValorDescarga: decimal, ValorFrete: FreteValor, ValorFreteCalculado: boolean, ValorFreteCobradoCliente: decimal, ValorFreteFilialEmissora: FreteValor, ValorFreteInformativo: decimal, ValorPedagio: decimal, ValorTaxaDocumento: decimal, ValorTaxaFeeder: decimal, ValorTotalPaletes: decimal, ValorTotalPedido: decimal, Veiculo: Dodovavavu.Frota.Veiculo, VeiculoDaNota: Dodovavavu.Frota.Veiculo, Vendedor, ViaTransporte: ViaTransporte, Viagem: Viagem, ViagemJaFoiFinalizada: boolean, ViagemLongoCurso: Viagem, ZonaTransporte: TipoDetalhe
type CargaIntegracaoCompleta: DataCriacaoCarga, FecharCargaAutomaticamente: boolean?, Filial: Dodovavavu.Filial.Filial, NumeroCarga, NumeroPreCarga, Pedidos: [WebService.Carga.Pedido]
type CargaPreCalculoFrete: DadosPedidos: [CargaPreCalculoFreteDadosPedido], ProtocoloCarga: int, ProtocoloTipoOperacao
type CargaPreCalculoFreteDadosPedido: PesoCargaPedido: decimal, ProtocoloPedido: int
type CargaRotaFrete: Polilinha, ProtocoloCarga: int, TempoViagemMinutos: int, TipoUltimoPontoRoteirizacao: TipoUltimoPontoRoteirizacao?
type CargaSituacao: Mensagem, NumeroCarga, ProtocoloCarga: int, SituacaoCarga: SituacaoCarga
type CodigosIntegracao: CodigoIntegracaoFilial, NumeroCarga, NumeroPedidoDodovavavu
type DadosTransporte: Motoristas: [Dodovavavu.Carga.Motorista], NumeroCarga, ProtocoloCarga: int, Reboque1: Dodovavavu.Frota.Veiculo, Reboque2: Dodovavavu.Frota.Veiculo, Transportador: Dodovavavu.Pessoas.Empresa, Veiculo: Dodovavavu.Frota.Veiculo
type DadosTransporteMaritimo: CodigoContratoFOB, CodigoIdentificacaoCarga, CodigoNCM, CodigoPortoCarregamentoTransbordo, CodigoPortoDestinoTransbordo, CodigoRota, CodigoViagem, DataBooking, DataDepositoContainer, DataETADestino, DataETADestinoFinal, DataETASegundaOrigem, DataETASegundoDestino, DataETATransbordo, DataETSTransbordo, DataRetiradaContainerDestino, DescricaoIdentificacaoCarga, DescricaoPortoCarregamentoTransbordo, DescricaoPortoDestinoTransbordo, FretePrepaid: FretePrepaid, Halal, Incoterm, MensagemTransbordo, MetragemCarga, NomeNavioTransbordo, NumeroBL, NumeroViagem, NumeroViagemTransbordo, SegundaDataDeadLineCarga, SegundaDataDeadLineDraf, TipoEnvio, Transbordo
type Despachante: Codigo, Descricao
type EmbarqueContainer: CodigoIntegracaoContainer, DataEmbarque, Descricao
type Especie: Codigo, Descricao
type InLand: Codigo, Descricao
type NavioViagem: Codigo, DataDeadLCarga, DataDeadLine, Nome
type PortoViagem: Codigo, Descricao, Pais, SiglaPais
type PostagemCorreios: NumeroEtiqueta, NumeroPedidoDodovavavu, PLP
type PracaValePedagio: CodigoPraca: int, ConcessionariaCodigo: int, ConcessionariaNome, NomePraca, NomeRodovia, Valor: decimal
type RetornoBooking: CodigoMensagem: int, Mensagem, ProtocoloReferencia, Status: boolean
type ValePedagio: CompraComEixosSuspensos: boolean, NumeroValePedagio, Observacao, PracasValePedagio: [PracaValePedagio], ProtocoloCarga: int, QuantidadeEixos: int, TipoIntegradora: TipoIntegracao, ValorTotalValePedagio: decimal
type ViaTransporte: Codigo, Descricao

ns WebService.Carga.Agrupamento
type Agrupador: CodigoAgrupador, DataPrevisaoInicioViagem, Pedidos: [PedidoAgrupamento], Roteirizacao: [Roteirizacao], TipoViagem, Transportadora: Dodovavavu.Pessoas.Empresa, Veiculo: Dodovavavu.Frota.Veiculo
type PedidoAgrupamento: DataCarregamento, DataPrevisaoEntrega, Expedidor: Pessoa, IDIntegracao: int, NotasFiscal: [Dodovavavu.NFe.NotaFiscal], NumeroCarga, NumeroPedido, PedidoDeEncaixe: boolean, Recebedor: Pessoa, Reentrega: boolean
type Roteirizacao: DataInicioDescarregamento, DataPrevisaoChegada, Destinatario: Pessoa, IdEntrega, JanelaDeRecebimento, Sequencia: int, TempoDescarregamentoMinutos: int

ns WebService.Carga.Resumo
type Carga: NumeroCarga, Pedidos: [WebService.Carga.Resumo.Pedido], Protocolo: int, Situacao
type Documento: ChaveCTe, CodigoMensagem, Mensagem, Status
type Pedido: CTe: [Documento], NFSe: [Documento], NumeroPedidoDodovavavu, Protocolo: int

ns WebService.CargaCancelamento
type CargaCancelamento: DataCancelamento: dateTime?, MotivoCancelamento, PossuiDocumentoCancelado: boolean, ProtocoloCancelamento: int, ProtocoloCarga: int
type EnvioCancelamentoAverbacaoCTe: ChaveCTe, CodigoIntegracao: int, CodigoRetorno, DataRetorno: dateTime?, MensagemRetorno, Protocolo, Status: StatusAverbacaoCTe, Tipo: TipoAverbacaoCTe
type EnvioCancelamentoCTe: Cancelado, ChaveCTe, DataAnulacao: dateTime?, DataCancelamento: dateTime?, DataRetornoSefaz: dateTime?, MensagemRetornoSefaz, ObservacaoCancelamento, ProtocoloCancelamentoInutilizacao, Status
type EnvioCancelamentoCarga: AverbacaoCTes: [EnvioCancelamentoAverbacaoCTe], CTes: [EnvioCancelamentoCTe], CancelarDocumentosEmitidosNoDodovavavu: boolean, DataCancelamento: dateTime?, DuplicarCarga: boolean, EnviouAverbacoesCTesParaCancelamento: boolean, Justificativa: Justificativa, JustificativaCancelamento: JustificativaCancelamento, LiberarPedidosParaMontagemCarga: boolean, MotivoCancelamento, OperadorResponsavel, ProtocoloCarga: int, Situacao: SituacaoCancelamentoCarga, SituacaoCargaNoCancelamento: SituacaoCarga, Tipo: TipoCancelamentoCarga, Usuario
type JustificativaCancelamento: Codigo: int, CodigoIntegradao, Descricao

ns WebService.Carregamento.EncaixeRetira
type Carregamento: DataHoraEncaixe, Filial: Dodovavavu.Filial.Filial, ModeloVeicular: ModeloVeicular, Motorista: Dodovavavu.Carga.Motorista, Pedidos: [WebService.Carregamento.EncaixeRetira.Pedido], TipoCarga: TipoCargaDodovavavu, TipoOperacao: TipoOperacao, Transportador: Dodovavavu.Pessoas.Empresa, Veiculo: Dodovavavu.Frota.Veiculo
type Pedido: CodigoIntegracao: int, IdLote: int, IdProposta: int, Produtos: [WebService.Carregamento.EncaixeRetira.Produto]
type Produto: CodigoIntegracao, Peso: decimal, Quantidade: decimal

ns WebService.GestaoPatio
type AtualizacaoStatusEtapa: Data, Hora, Status

ns WebService.Pedido
type AlteracaoPedido: Companhia, DataPrevisaoEntrega, Destinatario: Pessoa, ETA, Navio, Ordem, PesoBrutoTotal: decimal, PortoChegada, PortoSaida, ProtocoloIntegracaoPedido: int, Recebedor: Pessoa, Remetente: Pessoa, Reserva, Resumo, Temperatura, TipoEmbarque, Vendedor
type RetornoAlteracaoPedido: MotivoRejeicao, ProtocoloIntegracaoPedido: int, Situacao: SituacaoAlteracaoPedido

ns WebService.Rest
type DocumentoTransporte: DataCriacaoCarga, DataInicioCarregamento, DataTerminoCarregamento, DocumentoGlobalizado: boolean, ExternalID1, ExternalID2, Filial: ObjetosDeValor.Filial, InformacoesAdicionais: InformacoesAdicionais, Lacres: [string], Motoristas: [WebService.Rest.Motorista], NumeroCarga, Pedido: [RestCustomer.Pedido], TipoCargaDodovavavu: TipoCargaDodovavavu, TipoDT: TipoDT, TipoOperacao: TipoOperacao, TransportadoraEmitente: Dodovavavu.Pessoas.Empresa, UnidadeNegocio: UnidadeNegocio, Veiculo: WebService.Rest.Veiculo
type Motorista: CPF, Nome
type Veiculo: Placa, Reboques: [WebService.Rest.Veiculo]

ns VOZ.WebService
wrapper PaginacaoOfCarregamentoYCIsJlsP = PaginacaoOf Dodovavavu.Carga.Carregamento
wrapper PaginacaoOfModeloVeicularYCIsJlsP = PaginacaoOf ModeloVeicular
wrapper PaginacaoOfProtocolosoGuvdyq5 = PaginacaoOf Dodovavavu.Documentos.Protocolos
wrapper PaginacaoOfRetornoAlteracaoPedidoR2jBdO9H = PaginacaoOf RetornoAlteracaoPedido
wrapper PaginacaoOfTipoCargaDodovavavuYCIsJlsP = PaginacaoOf TipoCargaDodovavavu
wrapper PaginacaoOfTipoOperacaoYCIsJlsP = PaginacaoOf TipoOperacao
wrapper PaginacaoOfValePedagioVQbIXuKl = PaginacaoOf WebService.Carga.ValePedagio
wrapper RetornoOfAgrupamentoCargaYCIsJlsP = RetornoOf AgrupamentoCarga
wrapper RetornoOfArrayOfCargaAgrupadaAguardandoIntegracaoVQbIXuKl = RetornoOf [CargaAgrupadaAguardandoIntegracao]
wrapper RetornoOfArrayOfCargaCancelamentog6I2ue_Sm = RetornoOf [WebService.CargaCancelamento.CargaCancelamento]
wrapper RetornoOfArrayOfCargaIntegracaoVQbIXuKl = RetornoOf [CargaIntegracao]
wrapper RetornoOfArrayOfCargaSituacaoVQbIXuKl = RetornoOf [CargaSituacao]
wrapper RetornoOfArrayOfCargaVQbIXuKl = RetornoOf [WebService.Carga.Carga]
wrapper RetornoOfArrayOfDocumentacaooGuvdyq5 = RetornoOf [Documentacao]
wrapper RetornoOfArrayOfEDINotfisYCIsJlsP = RetornoOf [EDINotfis]
wrapper RetornoOfArrayOfProtocolosVQbIXuKl = RetornoOf [WebService.Carga.Protocolos]
wrapper RetornoOfArrayOfRateioFreteProdutoknUzgH84 = RetornoOf [RateioFreteProduto]
wrapper RetornoOfArrayOfstringuHEDJ7Dj = RetornoOf [string]
wrapper RetornoOfCargaCancelamentoVQbIXuKl = RetornoOf WebService.Carga.CargaCancelamento
wrapper RetornoOfCargaVQbIXuKl = RetornoOf WebService.Carga.Carga
wrapper RetornoOfCargapqvO6z3K = RetornoOf WebService.Carga.Resumo.Carga
wrapper RetornoOfCarregamentoPreCargaYCIsJlsP = RetornoOf CarregamentoPreCarga
wrapper RetornoOfPaginacaoOfCarregamentoYCIsJlsP51p1vPsU = RetornoOf PaginacaoOfCarregamentoYCIsJlsP
wrapper RetornoOfPaginacaoOfModeloVeicularYCIsJlsP51p1vPsU = RetornoOf PaginacaoOfModeloVeicularYCIsJlsP
wrapper RetornoOfPaginacaoOfProtocolosoGuvdyq551p1vPsU = RetornoOf PaginacaoOfProtocolosoGuvdyq5
wrapper RetornoOfPaginacaoOfRetornoAlteracaoPedidoR2jBdO9H51p1vPsU = RetornoOf PaginacaoOfRetornoAlteracaoPedidoR2jBdO9H
wrapper RetornoOfPaginacaoOfTipoCargaDodovavavuYCIsJlsP51p1vPsU = RetornoOf PaginacaoOfTipoCargaDodovavavuYCIsJlsP
wrapper RetornoOfPaginacaoOfTipoOperacaoYCIsJlsP51p1vPsU = RetornoOf PaginacaoOfTipoOperacaoYCIsJlsP
wrapper RetornoOfPaginacaoOfValePedagioVQbIXuKl51p1vPsU = RetornoOf PaginacaoOfValePedagioVQbIXuKl
wrapper RetornoOfProtocolosVQbIXuKl = RetornoOf WebService.Carga.Protocolos

ns Dominio.Enumeradores
enum TipoRateioProdutos: Nenhum, Peso, Valor

ns Dodovavavu.Enumeradores
enum AcondicionamentoCarga: NaoDefinido, Paletizado, Estivado, Pendurado, Granel, Outros
enum DiaSemana: Domingo, Segunda, Terca, Quarta, Quinta, Sexta, Sabado
enum FretePrepaid: Collect, Prepaid, PrepaidAbroad
enum IndicativoColetaEntrega: NaoInformado, Coleta, Entrega
enum PagamentoMaritimo: NaoDefinido, Collect, Prepaid, PrepaidAbroad
enum SituacaoAlteracaoPedido: AguardandoAprovacao, AguardandoAprovacaoTransportador, Aprovada, Reprovada
enum SituacaoCancelamentoCarga: AgConfirmacao, EmCancelamento, Cancelada, RejeicaoCancelamento, Anulada, Reprovada, AgCancelamentoMDFe, AgCancelamentoAverbacaoMDFe, AgCancelamentoCTe, AgCancelamentoAverbacaoCTe, AgIntegracao, FinalizandoCancelamento, AgAprovacaoSolicitacao, SolicitacaoReprovada
enum SituacaoCarga: NaLogistica, Nova, CalculoFrete, AgTransportador, AgNFe, PendeciaDocumentos, AgImpressaoDocumentos, ProntoTransporte, EmTransporte, LiberadoPagamento, Encerrada, Cancelada, AgIntegracao, EmTransbordo, Anulada, Todas, PermiteCTeManual
enum SituacaoRetornoFreteRota: Todos, FreteValido, TabelaNaoEncontrada, NaoEncontrouTipoCarga, NaoEncontrouModeloVeicularCarga, MaisQueUmaTabelaParaRota
enum SituacaoTrackingDocumentacao: Todos, SemRegistros, TodosRegistros
enum StatusEXP: NaoDefinido, AguardandoDistrib, PEGerado, EXPCancelada, PEParcialGerado, EXPEXPParcialDistrib, Distrib, PVGerado
enum StatusPedidoDodovavavu: Todos, NaoDefinido, Aberto, BloqueadoPorRegra, BloqueadoPorVerba, AguardandoSalesForce, Liberado, Encerrado
enum TipoArea: Raio, Poligono, Ponto
enum TipoCalculoCargaFracionada: Nenhum, Tonelada, MetroCubito
enum TipoCancelamentoCarga: Cancelamento, Anulacao
# A ninth member (a supervisor role named after one of the service's customers) is given only by the
# service's own description, which we do not have: it is left out until that description arrives.
enum TipoComercial: NaoComercial, Vendedor, Gerente, Supervisor, GerenteNacional, GerenteRede, GerenteArea, Promotor
enum TipoIMO: Todos, ApenasIMO, TodosDocumentos
# 117 members in the service; only the first two are known here (the rest come from the service's
# description, which we do not have).
enum TipoIntegracao: NaoInformada, NaoPossuiIntegracao
enum TipoPedido: Entrega, Coleta, Reentrega
enum TipoProbe: NaoDefinido, Probe, Termografo
enum TipoTipoSubareaCliente: Portaria, Patio, Estacionamento, Balanca, Carregamento, Descarregamento
enum TipoTrackingDocumentacao: Todos, Cabotagem, Feeder
enum TipoUltimoPontoRoteirizacao: Todos, Retornando, AteOrigem, PontoMaisDistante
enum Vazio: Todos, Ida, Volta
