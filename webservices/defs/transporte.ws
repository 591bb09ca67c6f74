# Data contracts shared by the four transport-management services: one set of classes serves
# them all and is registered once, before the first of them.

unit Transporte
scope transporte
rule transporte
classes pair

@types

ns CTe
type Observacao: Descricao, Identificador

ns Dodovavavu.CTe
type CTe: CFOP: int, CTeAnulacao: CTeAnulacao, CTeComplementar: Dodovavavu.CTe.CTeComplementar, CTeSubstituicao: CTeSubstituicao, Chave, ChaveCTEReferenciado, ChaveCTeComplementado, Codigo: int, CodigoDuplicado: int, Containers: [ModalAquaviarioContainer], DataCancelamento: dateTime?, DataEmissao: dateTime, Destinatario: Pessoa, DetalhesRetira, DocumentosAnteriores: [DocumentoAnterior], DocumentosAnterioresDePapel: [DocumentoAnteriorPapel], Duplicata: Duplicata, Emitente: Dodovavavu.Pessoas.Empresa, Expedidor: Pessoa, IndicadorGlobalizado: OpcaoSimNao, IndicadorIETomador: IndicadorIE?, InformacaoAdicionalContribuinte, InformacaoAdicionalFisco, InformacaoCarga: InformacaoCarga, InformacaoModal: InformacaoModal, LocalidadeFimPrestacao: Localidade, LocalidadeInicioPrestacao: Localidade, MensagemRetornoSefaz, ModalAereo: ModalAereo, ModalAquaviario: ModalAquaviario, ModalDutoviario: ModalDutoviario, ModalFerroviario: ModalFerroviario, ModalMultimodal: ModalMultimodal, ModalRodoviario: ModalRodoviario, NFEs: [NFe], NaturezaOP, NotasFiscais: [Dodovavavu.CTe.NotaFiscal], Numero: int, NumeroPedido, NumeroRomaneio, NumeroViagem, ObservacoesContribuinte: [Dodovavavu.CTe.Observacao], ObservacoesFisco: [Dodovavavu.CTe.Observacao], ObservacoesGeral: Dodovavavu.CTe.Observacao, OutrosDocumentos: [OutroDocumento], PesoTotal: decimal, ProdutosPerigosos: [ProdutoPerigoso], Protocolo, ProtocoloCancelamentoInutilizacao, QuantidadesCarga: [QuantidadeCarga], Recebedor: Pessoa, Remetente: Pessoa, Retira: boolean, Seguros: [Seguro], Serie, SituacaoCTeSefaz: SituacaoCTeSefaz, TipoAmbiente: TipoAmbiente, TipoCTE: TipoCTE, TipoImpressao: TipoImpressao, TipoModal: TipoModal, TipoPagamento: TipoPagamento, TipoServico: TipoServico, TipoTomador: TipoTomador, Tomador: Pessoa, ValorFrete: FreteValor, Versao, Xml
type CTeAnulacao: ChaveCTeAnulado, DataAnulacao: dateTime
type CTeComplementar: ChaveCTeComplementado
type CTeSubstituicao: Chave, ChaveCTeSubstituido, ContribuinteICMS: OpcaoSimNao, DataEmissao: dateTime, Emitente: double, ModeloDocumentoFiscal: int, Numero, Serie, Subserie, Tipo: TipoDocumentoAnulacao, Valor: decimal
type DocumentoAnterior: ChaveAcesso, Emitente: Pessoa
type DocumentoAnteriorPapel: DataEmissao: dateTime, Emitente: Pessoa, Numero, Serie, TipoDocumentoTransportaAnteriorPapel
type Duplicata: DataDuplicata: dateTime, Parcela: int, ValorDuplicata: decimal
type InformacaoCarga: CaracteristicaServico, CaracteristicaTransporte, Container, DataEntregaContainer: dateTime, NumeroLacreContainer, OutrasCaracteristicas, ProdutoPredominante, ValorCargaAverbacao: decimal, ValorTotalCarga: decimal
type InformacaoModal: CodigoDocumentacaoPortoDestino, CodigoDocumentacaoPortoOrigem, CodigoDocumentacaoPortoPassagemCinco, CodigoDocumentacaoPortoPassagemDois, CodigoDocumentacaoPortoPassagemQuatro, CodigoDocumentacaoPortoPassagemTres, CodigoDocumentacaoPortoPassagemUm, CodigoDocumentacaoTerminalDestino, CodigoDocumentacaoTerminalOrigem, DescricaoCarrier, DescricaoViagem, NumeroBooking, NumeroControle, OcorreuSinistroAvaria: boolean, PortoDestino: int, PortoOrigem: int, PortoPassagemCinco: int, PortoPassagemDois: int, PortoPassagemQuatro: int, PortoPassagemTres: int, PortoPassagemUm: int, TerminalDestino: int, TerminalOrigem: int, TipoPropostaFeeder: TipoPropostaFeeder, Viagem: int
type ModalAereo: ClasseTarifa, CodigoTarifa, DataPrevistaEntrega: dateTime, Dimensao, Manuseios: [ModalAereoManuseio], NumeroMinuta: long?, NumeroOperacionalConhecimentoAereo: long?, ValorTarifa: decimal?
type ModalAereoManuseio: InformacaoManuseio: InformacaoManuseio
type ModalAquaviario: Balsas: [ModalAquaviarioBalsa], Direcao, Navio: int, NumeroViagem, ValorAdicionalAfrmm: decimal?, ValorPrestacaoAfrmm: decimal?
type ModalAquaviarioBalsa: Balsa
type ModalAquaviarioContainer: Container: int, Documentos: [ModalAquaviarioContainerDocumento], Lacre1, Lacre2, Lacre3, NumeroContainer
type ModalAquaviarioContainerDocumento: Chave, Numero, Serie, TipoDocumento: TipoDocumentoCTe, UnidadeMedidaRateada: decimal
type ModalDutoviario: DataFimPrestacaoServico: dateTime?, DataInicioPrestacaoServico: dateTime?, ValorTarifa: decimal?
type ModalFerroviario: ChaveCTeFerroviaOrigem, FerroviaEmitente: FerroviaResponsavel?, Ferrovias: [ModalFerroviarioFerrovia], NumeroFluxoFerroviario, ResponsavelFaturamento: FerroviaResponsavel?, TipoTrafego: TipoTrafego, ValorFrete: decimal
type ModalFerroviarioFerrovia: Ferrovia: double
type ModalMultimodal: Containers: [ModalMultimodalContainer], IndicadorNegociavel: OpcaoSimNao?, NumeroCOTM
type ModalMultimodalContainer: Container: int, Documentos: [ModalMultimodalContainerDocumento], Lacre1, Lacre2, Lacre3
type ModalMultimodalContainerDocumento: Chave, Numero, Serie, TipoDocumento: TipoDocumentoCTe, UnidadeMedidaRateada: decimal
type ModalRodoviario: CIOT, DataEntrega, Lotacao: boolean, Motoristas: [ObjetosDeValor.Motorista], RNTRC, Veiculos: [Dodovavavu.Frota.Veiculo]
type NFe: CFOP, Chave, DataEmissao: dateTime, NCMPredominante, Numero: int, NumeroControleCliente, NumeroPedido, NumeroReferenciaEDI, NumeroRomaneio, PINSuframa, Peso: decimal, PesoCubado: decimal, Protocolo, Transportador: Dodovavavu.Pessoas.Empresa, Valor: decimal, Volumes: decimal
type NotaFiscal: BaseCalculoICMS: decimal, BaseCalculoICMSST: decimal, CFOP, DataEmissao: dateTime, ModeloNotaFiscal: ModeloNotaFiscal, NCMPredominante, Numero, NumeroControleCliente, NumeroReferenciaEDI, PIN, PINSuframa, Peso: decimal, Serie, Valor: decimal, ValorICMS: decimal, ValorICMSST: decimal, ValorProdutos: decimal
type Observacao: Campo, Texto
type OutroDocumento: CFOP, DataEmissao: dateTime, Descricao, NCMPredominante, Numero, NumeroControleCliente, NumeroReferenciaEDI, PINSuframa, Peso: decimal, Tipo: TipoOutroDocumento, Valor: decimal
type ProdutoPerigoso: ClasseRisco, Grupo, NomeApropriado, NumeroONU: int, PontoFulgor, Quantidade, QuantidadeTotal: decimal?, UnidadeDeMedida: UnidadeDeMedidaCTeAereo?, Volumes
type QuantidadeCarga: Medida, Quantidade: decimal, Unidade: Dominio.Enumeradores.UnidadeMedida, UnidadeMedida: Dodovavavu.CTe.UnidadeMedida
type Seguro: Apolice, Averbacao, CNPJSeguradora, ResponsavelSeguro: TipoSeguro, Seguradora, Valor: decimal
type UnidadeMedida: Codigo: int, Descricao

ns Dodovavavu.Carga
type Anexo: Arquivo, Extensao, Nome
type Averbacao: CNPJResponsavel, CNPJSeguradora, NomeSeguradora, NumeroApolice, NumeroAverbacao
type CargaPedidoProduto: NumeroLotePedidoProdutoLote, PesoTotalEmbalagem: decimal, PesoUnitario: decimal, Produto, Quantidade: decimal, QuantidadePlanejada: decimal, Valor: decimal, ValorUnitario: decimal
type CentroCusto: CodigoIntegracao, Descricao
type Container: Atualizar: boolean, Codigo: int, CodigoIntegracao: int, DencidadeProduto: decimal, Descricao, InativarCadastro: boolean, Lacre1, Lacre2, Lacre3, Numero, PesoLiquido: decimal, Tara: int, TipoContainer: TipoContainer, TipoPropriedade: TipoPropriedadeContainer, Volume: decimal
type DivisaoCapacidadeModeloVeicular: Capacidade: decimal, Codigo: int, Coluna: int?, Descricao, Piso: int?, UnidadeDeMedida: UnidadeDeMedida
type ModeloVeicular: CodigoAgrupamentoCarga, CodigoIntegracao, CodigoInterno: int, Descricao, DivisaoCapacidade: [DivisaoCapacidadeModeloVeicular], QuantidadeExtraExcedenteTolerado: decimal, TipoModeloVeicular: TipoModeloVeicularCarga
type Motorista: Ativo: boolean?, CPF, CategoriaCNH, Codigo: int, CodigoIntegracao, DadosBancarios: DadosBancarios, DataAdmissao, DataEmissaoRG, DataHabilitacao, DataNascimento, DataSuspensaoFim, DataSuspensaoInicio, DataValidadeGR, DataVencimentoHabilitacao, Email, Endereco: Endereco, Escolaridade: Escolaridade?, EstadoCivil: EstadoCivil?, EstadoRG, ListaContatos: [MotoristaContato], ListaDadosBancarios: [DadosBancarios], MotivoBloqueio, Nome, NumeroCartao, NumeroHabilitacao, NumeroPISPASEP, OrgaoEmissorRG: OrgaoEmissorRG?, RG, Transportador: Dodovavavu.Pessoas.Empresa, tipoMotorista: TipoMotorista
type MotoristaContato: CPF, DataNascimento, Email, Nome, Telefone, TipoParentesco: TipoParentesco
type Navio: Atualizar: boolean, Codigo: int, CodigoDocumento, CodigoEmbarcacao, CodigoIMO, CodigoIRIN, CodigoIntegracao: int, Descricao, InativarCadastro: boolean, TipoEmbarcacao: TipoEmbarcacao
type Porto: AtivarDespachanteComoConsignatario: boolean, Atualizar: boolean, Codigo: int, CodigoDocumento, CodigoIATA, CodigoIntegracao: int, CodigoMercante, Descricao, DiasAntesDoPodParaEnvioDaDocumentacao: int?, Empresa: Dodovavavu.Pessoas.Empresa, InativarCadastro: boolean, Localidade: Endereco, QuantidadeHorasFaturamentoAutomatico: int
type PropostaComercial: CodigoIntegracao: int, Descricao
type Schedule: Atualizar: boolean, DataDeadLine, DataPrevisaoChegadaNavio, DataPrevisaoSaidaNavio, ETAConfirmado: boolean, ETSConfirmado: boolean, InativarCadastro: boolean, PortoAtracacao: Porto, TerminalAtracacao: TerminalPorto
type TerminalPorto: Atualizar: boolean, Codigo: int, CodigoDocumento, CodigoIntegracao: int, CodigoMercante, CodigoObservacaoContribuinte, CodigoTerminal, Descricao, InativarCadastro: boolean, Porto: Porto, QuantidadeDiasEnvioDocumentacao: int, Terminal: Pessoa
type TipoCargaDodovavavu: CNPJsDoTipoCargaNoDodovavavu: [string], ClasseONU, CodigoIntegracao, CodigoPSNONU, Descricao, ObservacaoONU, SequenciaONU
type TipoContainer: Atualizar: boolean, Codigo: int, CodigoDocumento, CodigoIntegracao: int, Descricao, FFE, InativarCadastro: boolean, MetrosCubicos: decimal, PesoLiquido: decimal, PesoMaximo: decimal, TEU, Tara: decimal, Valor: decimal
type TipoOperacao: Atualizar: boolean, BloquearEmissaoDeEntidadeSemCadastro: boolean, BloquearEmissaoDosDestinatario: boolean, CNPJsDaOperacao: [string], CNPJsDestinatariosNaoAutorizados: [string], CodigoIntegracao, Descricao, ModalPropostaMultimodal: ModalPropostaMultimodal, TipoCobrancaMultimodal: TipoCobrancaMultimodal, TipoPropostaMultimodal: TipoPropostaMultimodal, TipoServicoMultimodal: TipoServicoMultimodal
type Transbordo: CodigoIntegracao: int, Navio: Navio, Porto: Porto, Sequencia: int, Terminal: TerminalPorto, Viagem: Viagem
type UnidadeDeMedida: Codigo: int, Descricao, UnidadeMedida: Dominio.Enumeradores.UnidadeMedida
type Viagem: Atualizar: boolean, Codigo: int, CodigoIntegracao: int, DataDeadLine, DataPrevisaoChegadaNavio, DataPrevisaoSaidaNavio, Descricao, Direcao: DirecaoViagemMultimodal, ETAConfirmado: boolean, ETSConfirmado: boolean, InativarCadastro: boolean, Navio: Navio, NumeroViagem: int, PortoAtracacao: Porto, Schedules: [Schedule], TerminalAtracacao: TerminalPorto

ns Dodovavavu.ConfiguracaoContabil
type CentroResultado: CodigoIntegracao, Valor: decimal
type ContaContabil: CodigoIntegracao

ns Dodovavavu.Filial
type Filial: Ativo: boolean, CNPJ, CodigoAtividade: int, CodigoIntegracao, Descricao, Endereco: Endereco, TipoFilial: TipoFilial

ns Dodovavavu.Financeiro
type CentroResultado: Codigo: int, Descricao
type PlanoDeConta: Codigo: int, CodigoIntegracao, Descricao, Plano

ns Dodovavavu.Frete
type Componente: CodigoIntegracao, Descricao, TipoComponenteFrete: TipoComponenteFrete
type ComponenteAdicional: Componente: Componente, DescontarValorTotalAReceber: boolean, IncluirBaseCalculoICMS: boolean, ValorComponente: decimal
type FreteValor: ComponentesAdicionais: [ComponenteAdicional], FreteFilialEmissora: decimal, FreteProprio: decimal, ICMS: ICMS, ISS: ISS, ValorAReceberSemImpostoIncluso: decimal, ValorPrestacaoServico: decimal, ValorTotalAReceber: decimal

ns Dodovavavu.Frota
type Equipamento: AnoFabricacao: int, AnoModelo: int, Ativo: boolean, CapacidadeTanque: decimal, CentroResultado: Dodovavavu.Financeiro.CentroResultado, Chassi, Codigo: int, Cor, DataAquisicao, Descricao, Hodometro: decimal, Horimetro: decimal, Marca, Modelo, Numero, Renavan, Segmento
type Marca: Ativo: boolean, CodigoIntegracao, Descricao, TipoVeiculo: TipoVeiculo
type Modelo: Ativo: boolean, CodigoFIPE, CodigoIntegracao, Descricao, Marca: Marca, NumeroEixos: int, PossuiArla32: boolean
type Proprietario: CIOT, FornecedorValePedagio: Pessoa, NumeroCompraValePedagio, ResponsavelValePedagio: Pessoa, TipoTACVeiculo: TipoProprietarioVeiculo, TransportadorTerceiro: Dodovavavu.Pessoas.Empresa, ValorValePedagio: decimal
type SegmentoVeiculo: Codigo: int, Descricao
type TecnologiaRastreador: CodigoIntegracao, CodigoInterno: int, Descricao
type TipoComunicacaoRastreador: CodigoIntegracao, Descricao
type Veiculo: Anexos: [Anexo], AnoFabricacao: int, AnoModelo: int, Ativo: boolean, CapacidadeKG: int, CapacidadeM3: int, CapacidadeMaximaTanque: decimal, CentroResultado: Dodovavavu.Financeiro.CentroResultado, Codigo: int, Cor, DataAquisicao, DataRetiradaCtrn, DataSuspensaoFim, DataSuspensaoInicio, DataValidadeGR, DescricaoMarcaVeiculo, DescricaoModeloVeiculo, Equipamentos: [Equipamento], GrupoPessoaSegmento: GrupoPessoa, KilometragemAtual: int, MaxGross: int, Modelo: Modelo, ModeloVeicular: ModeloVeicular, MotivoBloqueio, Motoristas: [Dodovavavu.Carga.Motorista], NumeroCartaoValePedagio, NumeroChassi, NumeroContainer, NumeroEquipamentoRastreador, NumeroFrota, NumeroMotor, OrdemReboque: int, Placa, PossuiRastreador: boolean, PossuiTagValePedagio: boolean?, Proprietario: Proprietario, RNTC, Reboques: [Dodovavavu.Frota.Veiculo], Renavam, SegmentoVeiculo: SegmentoVeiculo, Tara: int, TaraContainer: int, TecnologiaRastreador: TecnologiaRastreador, TipoCarroceria: TipoCarroceria, TipoComunicacaoRastreador: TipoComunicacaoRastreador, TipoPropriedadeVeiculo: TipoPropriedadeVeiculo, TipoRodado: TipoRodado, TipoTagValePedagio: ModoCompraValePedagioTarget?, TipoVeiculo: TipoVeiculo, Transportador: Dodovavavu.Pessoas.Empresa, UF, ValorContainerAverbacao: decimal, XCampo, XTexto

ns Dodovavavu.ICMS
type ICMS: Aliquota: decimal, CST, ExibirNaDacte: boolean, IncluirICMSBC: boolean, ObservacaoCTe, PercentualInclusaoBC: decimal, PercentualReducaoBC: decimal, SimplesNacional: boolean, ValorBaseCalculoICMS: decimal, ValorCreditoPresumido: decimal, ValorICMS: decimal, ValorTotalTributos: decimal

ns Dodovavavu.ISS
type ISS: Aliquota: decimal, IncluirISSBaseCalculo: boolean, PercentualRetencao: decimal, ValorBaseCalculoISS: decimal, ValorISS: decimal, ValorRetencaoISS: decimal

ns Dodovavavu.Localidade
type Endereco: Bairro, CEP, CEPSemFormato, Cidade: Localidade, CodigoIntegracao, CodigoTelefonicoPais, Complemento, DDDTelefone, DadosComplementares: EnderecoDadosComplementares, EnderecoConcatenado, InscricaoEstadual, Latitude, Logradouro, Longitude, Numero, Telefone, Telefone2, UF
type EnderecoDadosComplementares: Bairro, Complemento, Endereco, NumeroLote
type Pais: CodigoPais: int, NomePais, SiglaPais
type Regiao: CodigoIntegracao, CodigoIntegracaoLocalidadePolo, Descricao, IBGELocalidadePolo: int

ns Dodovavavu.NFe
type Canhoto: ChaveAcesso, DataEntregaNota, DataEnvioCanhoto, ImagemCanhotoBase64, Latitude, Longitude, NomeImagemCanhoto, Observacao, Protocolo: int, SituacaoCanhoto: SituacaoCanhoto, SituacaoDigitalizacaoCanhoto: SituacaoDigitalizacaoCanhoto, TipoCanhoto: TipoCanhoto
type Lote: DataFabricacao: dateTime, DataValidade: dateTime, NumeroLote, QuantidadeLote: decimal
type NotaFiscal: AliquotaICMS: decimal, BaseCalculoICMS: decimal, BaseCalculoST: decimal, CFOPPredominante, Canhoto: Canhoto, Chave, ChaveCTe, ClassificacaoNFe: ClassificacaoNFe?, CodigoIntegracaoCliente, CodigoProduto, Contabilizacao: NotaFiscalContabilizacao, Containeres: [Container], Cubagem: decimal, DataEmissao, DataEmissaoDT, DataHoraCriacaoEmbrcador, DataPrevisao, DescricaoMercadoria, Destinatario: Pessoa, DocumentoRecebidoViaNOTFIS: boolean, Emitente: Pessoa, Expedidor: Pessoa, GrauRisco, IBGEInicioPrestacao, InformacoesComplementares, KMRota: decimal, MasterBL, MetroCubico: decimal, ModalidadeFrete: ModalidadePagamentoFrete, Modelo, ModeloVeicular, NCMPredominante, NaturezaOP, Numero: int, NumeroCanhoto, NumeroCarregamento, NumeroControleCliente, NumeroDT, NumeroDocumentoDodovavavu, NumeroOutroDocumento, NumeroPedido, NumeroReferenciaEDI, NumeroRomaneio, NumeroSolicitacao, NumeroTransporte, ObsPlaca, ObsTransporte, Observacao, PINSuframa, PesoAferido: decimal, PesoBruto: decimal, PesoLiquido: decimal, PesoMiligrama, Produtos: [Dodovavavu.Pedido.Produto], Protocolo: int, QuantidadePallets: decimal, Recebedor: Pessoa, Rota, Serie, SituacaoNFeSefaz: SituacaoNFeSefaz, SubRota, TipoCarga: TipoCargaDodovavavu, TipoDeCarga, TipoDocumento, TipoOperacao, TipoOperacaoNotaFiscal: TipoOperacaoNotaFiscal, Tomador: Pessoa, Transportador: Dodovavavu.Pessoas.Empresa, Ultimos7DigitosNumeroPedido, Valor: decimal, ValorCOFINS: decimal, ValorComponenteAdValorem: decimal, ValorComponenteAdicionalEntrega: decimal, ValorComponenteDescarga: decimal, ValorComponenteFreteCrossDocking: decimal, ValorComponentePedagio: decimal, ValorDesconto: decimal, ValorFrete: decimal, ValorFreteLiquido: decimal, ValorICMS: decimal, ValorIPI: decimal, ValorImpostoImportacao: decimal, ValorOutros: decimal, ValorPIS: decimal, ValorST: decimal, ValorSeguro: decimal, ValorTotalProdutos: decimal, Veiculo: Dodovavavu.Frota.Veiculo, Volumes: [Volume], VolumesTotal: decimal
type NotaFiscalContabilizacao: CFOPEntrada, CalcularPisCofins: boolean, CodigoEmpresa: int, CodigoTransacaoRecebimento, CodigoUnicoNF, ContaTransacao, DataContabilizacao, DataOrdemVenda, DataRecebimentoFisico, Especie, EstruturaVenda, ItemFrete, NomeEmpresa, NumeroRecebimento: int, OrdemVenda, ReversaoRecebimento: boolean, TransacaoRecebimento, UC
type Volume: Especie, MarcaVolume, Numeracao, NumeroLacre, PesoBruto: decimal, PesoLiquido: decimal, Quantidade: int

ns Dodovavavu.Pedido
type FinalidadeProduto: CodigoIntegracao, Descricao, PlanoContaCredito: PlanoDeConta, PlanoContaDebito: PlanoDeConta
type LinhaSeparacao: CodigoIntegracao, Descricao, Filial: Dodovavavu.Filial.Filial, NivelPrioridade: int, Roteiriza: boolean
type MarcaProduto: CodigoIntegracao, Descricao
type Produto: Altura: decimal, AlturaCM: decimal, Atualizar: boolean, CSTICMS, Camada: decimal, Canal, CanalDistribuicao, ClasseLogistica, Codigo: int, CodigoDocumentacao, CodigoEAN, CodigoGrupoProduto, CodigoNCM, CodigoNFCI, CodigoOrganizacao, CodigoProduto, CodigocEAN, Comprimento: decimal, ComprimentoCM: decimal, DescricaoGrupoProduto, DescricaoProduto, EnderecoProduto: EnderecoProduto, Filiais: [Filiais], FinalidadeProduto: FinalidadeProduto, IdDemanda, Imuno: int?, InativarCadastro: boolean, Largura: decimal, LarguraCM: decimal, Lastro: decimal, LinhaSeparacao: LinhaSeparacao, MarcaProduto: MarcaProduto, MetroCubito: decimal, Observacao, ObservacaoCarga, Organizacao: [Organizacao], OrigemMercadoria, PalletFechado: boolean, PesoLiquidoUnitario: decimal, PesoTotalEmbalagem: decimal, PesoUnitario: decimal, ProdutoDivisoesCapacidade: [ProdutoDivisaoCapacidade], ProdutoLotes: [Lote], QtdPalet: decimal, Quantidade: decimal, QuantidadeCaixa: int, QuantidadeCaixaPorPallet: int, QuantidadeCaixasVazias: int, QuantidadeCaixasVaziasPlanejadas: int, QuantidadeEmbalagem: decimal, QuantidadePallet: decimal, QuantidadePlanejada: decimal, QuantidadePorCaixa: int, Setor, SetorLogistica, SiglaModalidade, SiglaUnidade, TemperaturaTransporte, TipoEmbalagem: TipoEmbalagem, UnidadeMedida, ValorDesconto: decimal, ValorTotal: decimal, ValorUnitario: decimal
type ProdutoDivisaoCapacidade: Capacidade: decimal, Coluna: int?, Descricao, Piso: int?, Quantidade: decimal, QuantidadePlanejada: decimal, UnidadeDeMedida: UnidadeDeMedida
type TipoEmbalagem: CodigoIntegracao, Descricao

ns Dodovavavu.Pessoas
type Banco: CodigoBanco, NomeBanco
type Certificado: CertificadoAtivo: boolean, DataFim: dateTime, DataInicio: dateTime
type DadosBancarios: Agencia, Banco: Banco, DigitoAgencia, NumeroConta, PortadorConta: Pessoa, TipoContaBanco: TipoContaBanco
type Empresa: Atividade: int, Ativo: boolean?, CNPJ, Certificado: Certificado, CodigoDocumento, CodigoIntegracao, DadosBancarios: DadosBancarios, Emails, EmissaoDocumentosForaDoSistema: boolean, Endereco: Endereco, IE, InscricaoMunicipal, InscricaoST, LiberacaoParaPagamentoAutomatico: boolean, NomeFantasia, RNTRC, RazaoSocial, RegimeTributario: RegimeTributario, SimplesNacional: boolean
type GrupoPessoa: CodigoIntegracao, Descricao, ModelosVeiculares: [ModeloVeicular], TiposOperacaoes: [TipoOperacao]
type Pessoa: AdicionarComoOutroEndereco: boolean, AtualizarEnderecoPessoa: boolean, CNAE, CPFCNPJ, Cliente: boolean, ClienteExterior: boolean, Codigo, CodigoAtividade: int, CodigoCategoria, CodigoDocumento, CodigoDocumentoFornecedor, CodigoIntegracao, DadosBancarios: DadosBancarios, Email, EmailFatura, Endereco: Endereco, ExigeAgendamento: boolean?, ExigirNumeroControleCliente: boolean, ExigirNumeroNumeroReferenciaCliente: boolean, Fornecedor: boolean, GerarCIOT: boolean?, GrupoPessoa: GrupoPessoa, IM, InativarCliente: boolean, IndicadorIE: IndicadorIE?, MesoRegiao: MesoRegiao, NaoEObrigatorioInformarNfeNaColeta: boolean?, NaoEnviarParaDocsys: boolean, NaoExigePreenchimentoDeChecklistEntrega: boolean?, NomeFantasia, NumeroCUITRUIT, NumeroCartaoCIOT, Observacao, ParametroRateioFormulaExclusivo: ParametroRateioFormula, RGIE, RNTRC, RaioEmMetros: int, RazaoSocial, RegimeTributario: RegimeTributario, TipoEmissaoCTeDocumentosExclusivo: TipoEmissaoCTeDocumentos, TipoFavorecidoCIOT: TipoFavorecidoCIOT?, TipoPagamentoCIOT: TipoPagamentoCIOT?, TipoPessoa: TipoPessoa

ns Dodovavavu.Produtos
type EnderecoProduto: CodigoIntegracao, Descricao, Filial: Dodovavavu.Filial.Filial, NivelPrioridade: int

ns MDFe
type ValePedagio: CNPJFornecedor, CNPJResponsavel, CodigoAgendamentoPorto, NumeroComprovante, QuantidadeEixos: int, TipoCompra: TipoCompraValePedagio?, ValorValePedagio: decimal

ns ObjetosDeValor
type Empresa: ANTT, Bairro, CEP, CNAE, CNPJ, CodigoIBGECidade: int, CodigoIntegracao, Complemento, Contato, DataEmissaoANTT, DataFinalCertificado, DataInicialCertificado, DataValidadeANTT, Email, EmailAdministrativo, EmailContador, Endereco, Fax, InscricaoEstadual, Inscricao_ST, NomeContador, NomeFantasia, Numero, OptanteSimplesNacional: boolean?, RazaoSocial, Responsavel, SenhaCertificado, SerieCertificado, Status, StatusEmail: boolean, StatusEmailAdministrativo: boolean, StatusEmailContador: boolean, Suframa, Telefone, TelefoneContador, TelefoneContato, TipoInclusaoPedagioBaseCalculoICMS: TipoInclusaoPedagioBaseCalculoICMS
type Localidade: Atualizar: boolean, Codigo: int, CodigoDocumento, CodigoIntegracao, Descricao, IBGE: int, Pais: Pais, Regiao: Regiao, SiglaUF
type Motorista: Ativo: boolean, CPF, Codigo: int, Excluir: boolean, Nome

ns WebService
type MesoRegiao: CodigoIntegracao, Descricao

ns WebService.CTe
type CTe: Afretamento: boolean, AliquotaCofins: decimal, AliquotaISS: decimal, AliquotaIcmsDestinatario: decimal, AliquotaIcmsPobreza: decimal, AliquotaIcmsRemetente: decimal, AliquotaPis: decimal, CFOP: int, CTeFaturadoExclusivamente: boolean, CentroResultado: Dodovavavu.ConfiguracaoContabil.CentroResultado, CentroResultadoDestinatario: Dodovavavu.ConfiguracaoContabil.CentroResultado, CentroResultadoEscrituracao: Dodovavavu.ConfiguracaoContabil.CentroResultado, Chave, ChaveCTeVinculado, Containeres: [Container], ContasContabeis: [ContaContabil], DataAnulacao, DataAutorizacao, DataCancelamento, DataColeta, DataETA, DataEmbarque, DataEmissao, DataEmissaoBoleto, DataEmissaoFatura, DataEmissaoMDFeVinculado, DataEntrega, DataPreviaVencimento, DataPrevisaoEntrega, Destinatario: Pessoa, DocumentoGlobalizado: boolean, Documentos: [DocumentosCTe], DocumentosAnterior: [CTeAnterior], Expedidor: Pessoa, FlagDebitoIcms: boolean, FlagDebitoPisCofins: boolean, FlagIsendoContribuicoes: boolean, FlagIsentoIcms: boolean, FlagIsentoPisCofins: boolean, InticativoRetencaoIss: boolean, ItemServico, LocalidadeFimPrestacao: Localidade, LocalidadeInicioPrestacao: Localidade, Lotacao: boolean, MensagemRetornoSefaz, Modelo, MotivoCancelamento, Motoristas: [Dodovavavu.Carga.Motorista], MunicipioColeta, MunicipioEntrega, MunicipioRemetente, NaturezaOperacao, NaturezaServico, Numero: int, NumeroBoleto, NumeroCEFEEDER, NumeroCEMercante, NumeroCTeAnulacao, NumeroCTeComplementar, NumeroCTeDuplicado, NumeroCTeOriginal, NumeroCTeSubstituto, NumeroCarga, NumeroControle, NumeroControleCTeAnulacao, NumeroControleCTeComplementar, NumeroControleCTeDuplicado, NumeroControleCTeOriginal, NumeroControleCTeSubstituto, NumeroMDFeVinculado, NumeroManifesto, NumeroManifestoFEEDER, NumeroManifestoTransbordo, NumeroNFSePrefeitura, NumeroProtocoloANTAQ, NumeroTitulo: int, ObservacoesContribuinte: [CTe.Observacao], OcorreuSinistroAvaria: boolean, PDF, PDFBoleto, PercentualIcmsDestinatario: decimal, PercentualIcmsRemetente: decimal, Peso: decimal, PesoCubado: decimal, PesoFaturado: decimal, PossuiCTeComplementar: boolean, PrazoPgtoCliente, PrazoPgtoSacado, ProdutoPredominante, Protocolo: int, ProtocoloAutorizacao, ProtocoloCancelamentoInutilizacao, ProtocoloCarga: int, ProtocolosDePedidos: [int], Recebedor: Pessoa, Remetente: Pessoa, SFCSacado, Serie: int, SituacaoCTeSefaz: SituacaoCTeSefaz, StatusMDFeVinculado: StatusMDFe, TipoCTE: TipoCTE, TipoDocumentoFiscal, TipoIcms, TipoModal: TipoModal, TipoOperacao: TipoOperacao, TipoServico: TipoServico, TipoTomador: TipoTomador, Tomador: Pessoa, TransportadoraEmitente: Dodovavavu.Pessoas.Empresa, ValorBaseIcms: decimal, ValorBaseIcmsDestinatario: decimal, ValorBaseIcmsPobreza: decimal, ValorBaseIcmsRemetente: decimal, ValorFrete: FreteValor, ValorIcmsDestinatario: decimal, ValorIcmsPobreza: decimal, ValorIcmsReduzido: decimal, ValorIcmsRemetente: decimal, ValorIss: decimal, ValorReducao: decimal, ValorTaxaFeeder: decimal, ValorTotalMercadoria: decimal, Veiculo: Dodovavavu.Frota.Veiculo, VersaoCTE, XML, XMLAutorizacao, XMLCancelamento
type CTeAnterior: CNPJCPF, ChaveCTe, DataHoraEmissao, IERG, Notas: [CTeAnteriorNota], Numero: int, PesoTotal: decimal, Serie, TipoDocumento, ValorMercadoria: decimal, ValorTotal: decimal
type CTeAnteriorNota: ChaveNFe, CodigoProduto, NCMPredominante, Numero, PINSuframa, ReferenciaEDI, Serie
type DocumentosCTe: ChaveNFe, CodigoProduto, Descricao, NCMPredominante, Numero, NumeroCanhoto, NumeroControleCliente, NumeroReferenciaEDI, PINSuframa, Serie, XML

ns WebService.Carga
type NotaFiscal: Chave, DataEmissao: dateTime, Destinatario: Pessoa, Emitente: Pessoa, Numero: int, Peso: decimal, PossuiCTe: boolean, PossuiNFS: boolean, PossuiNFSManual: boolean, Produtos: [Dodovavavu.Pedido.Produto], Serie, TipoOperacaoNotaFiscal: TipoOperacaoNotaFiscal, Valor: decimal, ValorFrete: decimal, Volumes: int
type Pedido: CNPJsDestinatariosNaoAutorizados: [string], CargaRefrigeradaPrecisaEnergia: boolean, CentroCusto: CentroCusto, CodigoBooking: int, CodigoOrdemServico: int, Container: Container, ContainerADefinir: boolean, ContemCargaPerigosa: boolean, ContemCargaRefrigerada: boolean, CubagemTotal: decimal, DataFinalCarregamento, DataInicioCarregamento, DataPrevisaoEntrega, DescricaoCarrierNavioViagem, DescricaoTipoPropostaFeeder, Destinatario: Pessoa, Destino: Endereco, Dodovavavu: Pessoa, EmpresaResponsavel: ObjetosDeValor.Empresa, ExecaoCap: boolean?, Expedidor: Pessoa, FormaAverbacaoCTE: FormaAverbacaoCTE, NecessitaAverbacao: boolean, NotasFiscais: [WebService.Carga.NotaFiscal], NumeroBL, NumeroBooking, NumeroLacre1, NumeroLacre2, NumeroLacre3, NumeroOrdemServico, NumeroPedido, NumeroPedidoDodovavavu, Observacao, ObservacaoLocalEntrega, ObservacaoProposta, Ordem, Origem: Endereco, PalletAgrupamento, PedidoCancelado: boolean, PercentualADValorem: decimal, PesoBruto: decimal, PortoDestino: Porto, PortoOrigem: Porto, PossuiCTe: boolean, PossuiNFS: boolean, PossuiNFSManual: boolean, Produtos: [CargaPedidoProduto], ProdutosPedido: [Dodovavavu.Pedido.Produto], PropostaComercial: PropostaComercial, Protocolo: int, ProvedorOS: Pessoa, QuantidadeConhecimentosTaxaDocumentacao: int, QuantidadeContainerBooking: int, QuantidadeTipoContainerReserva: int, QuantidadeVolumes: int, RealizarCobrancaTaxaDocumentacao: boolean, Recebedor: Pessoa, Remetente: Pessoa, TaraContainer: int, Temperatura, TemperaturaObservacao, TerminalPortoDestino: TerminalPorto, TerminalPortoOrigem: TerminalPorto, TipoCargaDodovavavu: TipoCargaDodovavavu, TipoContainerReserva: TipoContainer, TipoDocumentoAverbacao: TipoDocumentoAverbacao, TipoOperacao: TipoOperacao, TipoPagamento: TipoPagamento, TipoPropostaFeeder: TipoPropostaFeeder, TipoRateio: TipoEmissaoCTeDocumentos, TipoServicoCarga: TipoServicoCarga?, TipoTomador: TipoTomador, Tomador: Pessoa, Transbordo: [Transbordo], TransportadoraEmitente: ObjetosDeValor.Empresa, TransportadoraEmitentePedido: Dodovavavu.Pessoas.Empresa, UsarOutroEnderecoDestino: boolean, UsarOutroEnderecoOrigem: boolean, ValidarNumeroContainer: boolean, ValorDescarga: decimal, ValorFrete: FreteValor, ValorFreteCalculado: boolean, ValorPedagio: decimal, ValorTaxaDocumento: decimal, ValorTotalPaletes: decimal, Viagem: Viagem, ViagemJaFoiFinalizada: boolean, ViagemLongoCurso: Viagem
type Protocolos: Destinatario: Pessoa, ParametroIdentificacaoCliente, RastreamentoPedido, Remetente: Pessoa, protocoloIntegracaoCarga: int, protocoloIntegracaoPedido: int

ns WebService.Pedido
type Filiais: CodigoIntegracao, NCM, Situacao: SituacaoFilial, UsoMaterial: UsoMaterial
type Organizacao: Canal, CodigoIntegracao, DescricaoHierarquia, Hierarquia, Nivel, Setor

ns VOZ.WebService
wrapper PaginacaoOfProtocolosVQbIXuKl = PaginacaoOf WebService.Carga.Protocolos
wrapper PaginacaoOfint = PaginacaoOf int
wrapper RetornoOfPaginacaoOfProtocolosVQbIXuKl51p1vPsU = RetornoOf PaginacaoOfProtocolosVQbIXuKl
wrapper RetornoOfPaginacaoOfint51p1vPsU = RetornoOf PaginacaoOfint
wrapper RetornoOfRetornoSolicitacaoCancelamentoTRAZTvlX = RetornoOf RetornoSolicitacaoCancelamento
wrapper RetornoOfboolean = RetornoOf boolean
wrapper RetornoOfint = RetornoOf int
wrapper RetornoOfstring = RetornoOf string

ns Dominio.Enumeradores
enum FormaAverbacaoCTE: Definitiva, Provisoria
enum OpcaoSimNao: Nao, Sim, Todos
enum StatusAverbacaoCTe: Pendente, Sucesso, Cancelado, Enviado, AgEmissao, AgCancelamento, Rejeicao, Todos
enum StatusMDFe: Todos, EmDigitacao, Pendente, Enviado, Autorizado, EmEncerramento, Encerrado, EmCancelamento, Cancelado, Rejeicao, EmitidoContingencia, AguardandoCompraValePedagio, EventoInclusaoMotoristaEnviado
enum TipoAmbiente: Nenhum, Producao, Homologacao
enum TipoAverbacaoCTe: Autorizacao, Cancelamento
enum TipoCTE: Todos, Normal, Complemento, Anulacao, Substituto
enum TipoCompraValePedagio: Nenhum, Cartao, Tag, Cupom
enum TipoDocumentoAnulacao: NFe, CTe, CTouNF
enum TipoDocumentoAverbacao: Conhecimento, OrdemServico
enum TipoDocumentoCTe: NFe, NF, Outros
enum TipoImpressao: Retrato, Paisagem
enum TipoPagamento: Pago, A_Pagar, Outros
enum TipoPessoa: Fisica, Juridica
enum TipoPropostaFeeder: Mercosul, Alianca, HSBR, Outros
enum TipoProprietarioVeiculo: TACAgregado, TACIndependente, Outros
enum TipoSeguro: Remetente, Expedidor, Recebedor, Destinatario, Emitente_CTE, Tomador_Servico
enum TipoServico: Normal, SubContratacao, Redespacho, RedIntermediario, ServVinculadoMultimodal, TransporteDePessoas, TransporteDeValores, ExcessoDeBagagem
enum TipoTomador: NaoInformado, Remetente, Expedidor, Recebedor, Destinatario, Intermediario, Outros
enum UnidadeMedida: M3, KG, TON, UN, LT, MMBTU, M3_ST

ns Dodovavavu.Enumeradores
enum ClassificacaoNFe: Todos, SemClassificacao, Revenda, NaoRevenda, NFEletronicos, GrandesVolumes, MateriaPrima, Retira, VM
enum DirecaoViagemMultimodal: Todos, Norte, Sul, Leste, Oeste
enum Escolaridade: SemInstrucaoFormal, EnsinoFundamental, EnsinoMedio, EnsinoSuperior, PosGraduacao, Mestrado, Doutorado
enum EstadoCivil: Outros, Solteiro, Casado, Divorciado, Desquitado, Viuvo
enum FerroviaResponsavel: FerroviaOrigem, FerroviaDestino
enum IndicadorIE: ContribuinteICMS, ContribuinteIsento, NaoContribuinte
enum InformacaoManuseio: Im01, Im02, Im03, Im04, Im05, Im06, Im07, Im08, Im09, Im10, Im11, Im12, Im13, Im14, Im15, Im99
enum ModalPropostaMultimodal: Nenhum, PortoPorta, PortaPorto, PortaPorta, PortoPorto
enum ModalidadePagamentoFrete: Pago, A_Pagar, Outros, NaoDefinido
enum ModeloNotaFiscal: NFModelo01Avulsa, Produtor
enum ModoCompraValePedagioTarget: CartaoTarget, PedagioTagViaFacil, PedagioTagVeloe, PedagioTagMoveMais
enum ParametroRateioFormula: todos, peso, distancia, porNotaFiscal, ValorMercadoria, porCTe, porValorCTe, MetroCubico, porFracionadaTonelada, porFracionadaMetroCubico, PesoLiquido, Volume
enum RegimeTributario: NaoInformado, SimplesNacional, LucroReal, LucroPresumido
enum RetornoSolicitacaoCancelamento: Cancelada, EmCancelamento, CancelamentoRejeitado, AguardandoAprovacao
enum SituacaoCTeSefaz: Autorizada, Cancelada, Denegada, Rejeitada, Pendente, Enviada, Inutilizada, EmDigitacao, EmCancelamento, EmInutilizacao, Anulado, AguardandoAssinatura, AguardandoAssinaturaCancelamento, AguardandoAssinaturaInutilizacao, AguardandoEmissaoEmail, AguardandoNFSe, ContingenciaFSDA, AnuladoGerencialmente
enum SituacaoCanhoto: Todas, Pendente, Justificado, RecebidoFisicamente, Extraviado, EntregueMotorista, EnviadoCliente, RecebidoCliente, Cancelado
enum SituacaoDigitalizacaoCanhoto: Todas, PendenteDigitalizacao, AgAprovocao, Digitalizado, DigitalizacaoRejeitada, Cancelada
enum SituacaoFilial: SemSitaucao, RecibidoDeMRDR, RequisitoDeCompra, PrecoPadraoEstimado, ProntoTodosUsuarios, IntencaoDescontinuar, EmDescontinuacao, Descontinuado, DesativadoCriadoComErro
enum SituacaoNFeSefaz: Autorizada, Cancelada, Denegada
enum TipoCanhoto: Todos, NFe, Avulso, CTeSubcontratacao, CTe
enum TipoCarroceria: NaoAplicavel, Aberta, FechadaBau, Graneleira, PortaContainer, Utilitario, Sider, Todos
enum TipoCobrancaMultimodal: Nenhum, BLLongoCurso, NotaFiscalServico, CTeRodoviario, CTeMultimodal, CTEAquaviario
enum TipoComponenteFrete: TODOS, ICMS, PEDAGIO, DESCARGA, FRETE, ADVALOREM, ISS, OUTROS, ValorKM, ValorKMExcedente, CLIENTE, PISCONFIS, INCONSISTENTE
enum TipoContaBanco: Nenhum, Corrente, Poupança, Salario
enum TipoDocumentoRetorno: Nenhum, PDF, XML, Todos
enum TipoEmbarcacao: Nenhum, Alvarenga, Barcaca, BarcacaPropulsada, Cargueiro, CatamaraMisto, CatamaraPassageiros, ChataCargueira, ChataGraneleira, ChataMista, ChataTanque, Empurrador, Estimulacao, FerryBoat, Flotel, Flutuante, CabreaGuindaste, LanchaMista, LanchaPassageiros, LanchaPratico, ManuseioDeEspias, Pesquisa, Rebocador, Suprimento, Transbordador, CargaPesada, Frigorifico, Glp, Graneleiro, MineroPetroleiro, MultiProposito, NavioCisterna, Passageiros, Petroleiro, PortaConteiner, TanqueQuimico, RoRo, Draga, Outros, Balsa, Dsv, Swath, Rov, Ahts, Ut4000, Ut750, Rsv, TanqueGlp, PatrolVessel, TanqueGnl, LançamentoDeLinhas, BarcoAMotor, BalsaMotorizada, Mpsv, Pesqueiro, Psv
enum TipoEmissaoCTeDocumentos: NaoInformado, EmitePorPedidoAgrupado, EmitePorNotaFiscalAgrupada, EmitePorNotaFiscalIndividual, EmitePorPedidoIndividual, EmitePorNotaFiscalAgrupadaEntrePedidos
enum TipoFavorecidoCIOT: Transportador, Motorista
enum TipoFilial: Filial, Matriz, Agencia
enum TipoInclusaoPedagioBaseCalculoICMS: UsarPadrao, SempreIncluir, NuncaIncluir
enum TipoModal: Todos, Rodoviario, Aereo, Aquaviario, Ferroviario, Dutoviario, Multimodal
enum TipoModeloVeicularCarga: SemModeloVeicular, Todos, Geral, Reboque, Tracao
enum TipoMotorista: Todos, Proprio, Terceiro
enum TipoOperacaoNotaFiscal: Entrada, Saida
enum TipoOutroDocumento: Declaracao, Dutoviario, Outros
enum TipoPagamentoCIOT: SemPgto, Cartao, Deposito, Transferencia
enum TipoParentesco: Nenhum, Outro, Pai, Mae, Filhos, Irmao, Avo, Neto, Tio, Sobrinho, Bisavo, Bisneto, Primo, Trisavo, Trineto, TioAvo, SobrinhoNeto, Esposo
enum TipoPropostaMultimodal: Nenhum, CargaFechada, CargaFracionada, Feeder, VAS, TakePayFeeder, TAkePayCabotagem, NoShowCabotagem, FaturamentoContabilidade
enum TipoPropriedadeContainer: Nenhum, Proprio, Soc
enum TipoPropriedadeVeiculo: Proprio, Terceiros
enum TipoRodado: NaoAplicavel, Truck, Toco, CavaloMecanico, VAN, Utilitario, Outros
enum TipoServicoCarga: Normal, SubContratada, NormalESubContratada, Redespacho, RedespachoIntermediario, SVMProprio, SVMTerceiro, Feeder, NaoInformado
enum TipoServicoMultimodal: Nenhum, Normal, Subcontratacao, RedespachoIntermediario, VinculadoMultimodalTerceiro, VinculadoMultimodalProprio, Redespacho
enum TipoTrafego: Proprio, Mutuo, Rodoferroviario, Rodoviario
enum TipoVeiculo: Tracao, Reboque
enum UnidadeDeMedidaCTeAereo: Quilograma, QuilogramaBruto, Litros, TI, Unidades
enum UsoMaterial: Revenda, ContinuacaoProcessamento, Consumo, Imobilizado

ns Enumerador
enum OrgaoEmissorRG: Nenhum, SSP, CNH, MMA, DIC, POF, IFP, POM, IPF, SES, MAE, MEX, SJS, SJ, SPTC, SECC, SEJUSP
