-- Stand-in host database - tables.
--
-- One statement per chunk, each ended by a semicolon at the end of a line. The text is written in
-- the system's SQL and runs through the dialect step, so schema.table becomes schema__table on
-- SQLite and stays schema.table on PostgreSQL (the schemas themselves are created beforehand).
-- Types are the common subset of both engines. INTEGER for codes and keys, NUMERIC(18,2) for
-- money, NUMERIC(18,6) for rates and index values, DATE for calendar days, TIMESTAMP for
-- moments. Only key columns are NOT NULL, so a row can be inserted naming just the columns
-- a fixture cares about. Index names are unique over the whole database (SQLite has one name
-- space for them).

-- ---------------------------------------------------------------------------------------------
-- kalmo - session hand-over, permitted companies, settings, application role

CREATE TABLE kalmo.kalmo_session (
    name VARCHAR(200) NOT NULL,
    c_value VARCHAR(4000),
    n_value NUMERIC(18,6)
);

CREATE INDEX ix_kalmo_session_name ON kalmo.kalmo_session (name);

CREATE TABLE kalmo.empresas_permitidas (
    codigo_empresa INTEGER NOT NULL PRIMARY KEY
);

-- Installation settings read by routines (nome is the setting's name, upper case).
CREATE TABLE kalmo.configuracao (
    nome VARCHAR(60) NOT NULL PRIMARY KEY,
    valor VARCHAR(200)
);

-- The application role's password as bcrypt ("$2a$..."; sal holds 'bcrypt', the salt is inside
-- the hash). Rows of databases made earlier hold hex of sha256(sal || senha) until the next
-- successful set_role replaces them.
CREATE TABLE kalmo.papel_aplicacao (
    papel VARCHAR(30) NOT NULL PRIMARY KEY,
    sal VARCHAR(64) NOT NULL,
    hash_senha VARCHAR(64) NOT NULL
);

-- ---------------------------------------------------------------------------------------------
-- kalmo_fis - companies, branches, chart of accounts, accounting postings

CREATE TABLE kalmo_fis.empresa (
    codigo_empresa INTEGER NOT NULL PRIMARY KEY,
    razao_social VARCHAR(100),
    nome_fantasia VARCHAR(100),
    cnpj VARCHAR(20)
);

CREATE TABLE kalmo_fis.filial (
    id_filial INTEGER NOT NULL PRIMARY KEY,
    codigo_empresa INTEGER,
    codigo_empresa_filial INTEGER,
    codigo_filial INTEGER,
    coligada INTEGER DEFAULT 0
);

CREATE INDEX ix_filial_empresa ON kalmo_fis.filial (codigo_empresa);
CREATE INDEX ix_filial_empresa_filial ON kalmo_fis.filial (codigo_empresa_filial);

CREATE TABLE kalmo_fis.conta_contabil (
    codigo_conta_contabil INTEGER NOT NULL PRIMARY KEY,
    conta INTEGER,
    codigo_empresa INTEGER,
    codigo_grupo_empenho INTEGER,
    descricao VARCHAR(100)
);

CREATE INDEX ix_conta_contabil_conta ON kalmo_fis.conta_contabil (conta, codigo_empresa);

-- Online accounting postings waiting to be posted (situacao P) or posted (C). The posting routine
-- kalmo_fis.pkg_contabilizacao.contabiliza checks one and refuses it with CTB_ONLINE.
CREATE TABLE kalmo_fis.lancamento_contabil (
    id_lancamento INTEGER NOT NULL PRIMARY KEY,
    codigo_empresa INTEGER,
    data DATE,
    chave INTEGER,
    especie VARCHAR(40),
    documento VARCHAR(40),
    conta_debito INTEGER,
    conta_credito INTEGER,
    valor NUMERIC(18,2),
    situacao VARCHAR(1) DEFAULT 'P'
);

CREATE TABLE kalmo_fis.inconsistencia_contabilizacao (
    codigo_empresa INTEGER,
    data DATE,
    chave INTEGER,
    especie VARCHAR(40),
    documento VARCHAR(40),
    descricao_erro VARCHAR(4000),
    id_lancamento INTEGER
);

-- ---------------------------------------------------------------------------------------------
-- kalmo_ger - empenhos (cost classification) and financial groups

CREATE TABLE kalmo_ger.grupo_empenho (
    codigo_grupo_empenho INTEGER NOT NULL PRIMARY KEY,
    descricao VARCHAR(100)
);

CREATE TABLE kalmo_ger.empenho (
    codigo_empenho INTEGER NOT NULL PRIMARY KEY,
    descricao VARCHAR(100),
    fluxo_caixa INTEGER DEFAULT 1,
    coluna_fluxo_caixa VARCHAR(1),
    codigo_grupo_empenho INTEGER
);

-- ---------------------------------------------------------------------------------------------
-- kalmo_fin - financial module

CREATE TABLE kalmo_fin.parametros (
    codigo_empresa INTEGER NOT NULL PRIMARY KEY,
    incluir_titulo_pendente_fluxo INTEGER DEFAULT 0,
    ocorrencia_adiantamento INTEGER
);

CREATE TABLE kalmo_fin.parametro_fluxo_caixa (
    codigo_empresa INTEGER NOT NULL PRIMARY KEY,
    floating_cheques INTEGER DEFAULT 0
);

-- Holidays per company; the extended due date skips them.
CREATE TABLE kalmo_fin.feriado (
    codigo_empresa INTEGER NOT NULL,
    data DATE NOT NULL,
    descricao VARCHAR(100),
    PRIMARY KEY (codigo_empresa, data)
);

-- Quotes of indexes and currencies (local value of one unit from that day on).
CREATE TABLE kalmo_fin.cotacao_indice (
    codigo_indice INTEGER NOT NULL,
    data DATE NOT NULL,
    valor NUMERIC(18,6) NOT NULL,
    PRIMARY KEY (codigo_indice, data)
);

CREATE TABLE kalmo_fin.cliente (
    codigo_cliente INTEGER NOT NULL PRIMARY KEY,
    razao_social VARCHAR(100),
    nome_fantasia VARCHAR(100)
);

CREATE TABLE kalmo_fin.especie_titulo (
    sequencial_especie_titulo INTEGER NOT NULL PRIMARY KEY,
    descricao VARCHAR(60)
);

CREATE TABLE kalmo_fin.carteira (
    codigo_carteira INTEGER NOT NULL PRIMARY KEY,
    descricao VARCHAR(60),
    deduz_fluxo_caixa INTEGER DEFAULT 1
);

CREATE TABLE kalmo_fin.bordero (
    sequencial_bordero INTEGER NOT NULL PRIMARY KEY,
    codigo_carteira INTEGER,
    data DATE
);

CREATE TABLE kalmo_fin.especie_cobranca (
    id_especie_cobranca INTEGER NOT NULL PRIMARY KEY,
    descricao VARCHAR(60),
    floating INTEGER DEFAULT 0
);

CREATE TABLE kalmo_fin.titulo_receber (
    sequencial_titulo_receber INTEGER NOT NULL PRIMARY KEY,
    codigo_empresa INTEGER,
    codigo_empresa_local INTEGER,
    codigo_cliente INTEGER,
    numero_titulo VARCHAR(30),
    sequencial_especie_titulo INTEGER,
    codigo_empenho INTEGER,
    sequencial_bordero INTEGER,
    id_especie_cobranca INTEGER,
    id_cupom_recebimento INTEGER,
    origem VARCHAR(1),
    data_emissao DATE,
    data_vencimento DATE,
    valor NUMERIC(18,2),
    -- Kept by triggers on the settlements (docs/host-database.md): their sum, their latest
    -- date, and the day the title was settled in full (null while it still owes a cent; the
    -- half cent absorbs SQLite's binary sums).
    valor_baixado NUMERIC(18,2) NOT NULL DEFAULT 0,
    data_ultima_baixa DATE,
    data_quitacao DATE GENERATED ALWAYS AS
        (CASE WHEN valor_baixado > COALESCE(valor, 0) - 0.005 THEN data_ultima_baixa END) STORED
);

CREATE INDEX ix_titulo_receber_empresa ON kalmo_fin.titulo_receber (codigo_empresa, data_vencimento);
CREATE INDEX ix_titulo_receber_vencimento ON kalmo_fin.titulo_receber (data_vencimento);
CREATE INDEX ix_titulo_receber_cliente ON kalmo_fin.titulo_receber (codigo_cliente);
CREATE INDEX ix_titulo_receber_cupom ON kalmo_fin.titulo_receber (id_cupom_recebimento);
-- The titles open at a base date: still open (null), or settled in full after it.
CREATE INDEX ix_titulo_receber_quitacao ON kalmo_fin.titulo_receber (data_quitacao);

-- Settlements of receivable titles (the open value subtracts those dated up to the base date).
CREATE TABLE kalmo_fin.baixa_titulo_receber (
    sequencial_titulo_receber INTEGER NOT NULL REFERENCES kalmo_fin.titulo_receber (sequencial_titulo_receber),
    data_baixa DATE NOT NULL,
    valor_baixa NUMERIC(18,2) NOT NULL
);

CREATE INDEX ix_baixa_titulo_receber ON kalmo_fin.baixa_titulo_receber (sequencial_titulo_receber, data_baixa);

CREATE TABLE kalmo_fin.relacionamento_titulo_receber (
    sequencial_titulo_receber INTEGER NOT NULL,
    sequencial_pedido INTEGER NOT NULL
);

CREATE INDEX ix_rel_titulo_receber_titulo ON kalmo_fin.relacionamento_titulo_receber (sequencial_titulo_receber);
CREATE INDEX ix_rel_titulo_receber_pedido ON kalmo_fin.relacionamento_titulo_receber (sequencial_pedido);

CREATE TABLE kalmo_fin.titulo_pagar (
    sequencial_titulo_pagar INTEGER NOT NULL PRIMARY KEY,
    codigo_empresa INTEGER,
    codigo_empresa_local INTEGER,
    codigo_fornecedor INTEGER,
    codigo_favorecido INTEGER,
    numero_titulo VARCHAR(30),
    sequencial_especie_titulo INTEGER,
    sequencial_nota_entrada INTEGER,
    codigo_indice INTEGER,
    situacao_aprovacao VARCHAR(1) DEFAULT 'A',
    origem VARCHAR(1),
    data_emissao DATE,
    data_vencimento DATE,
    valor NUMERIC(18,2),
    -- Kept by triggers on the payments and corrections: their sums and latest dates, and the
    -- day the title was settled in full (null while it still owes something; a refused title
    -- never moves money and counts as closed from its issue).
    valor_baixado NUMERIC(18,2) NOT NULL DEFAULT 0,
    data_ultima_baixa DATE,
    valor_corrigido NUMERIC(18,2) NOT NULL DEFAULT 0,
    data_ultima_correcao DATE,
    data_quitacao DATE GENERATED ALWAYS AS
        (CASE WHEN situacao_aprovacao = 'R' THEN data_emissao
              WHEN valor_baixado - valor_corrigido > COALESCE(valor, 0) - 0.005
              THEN CASE WHEN data_ultima_correcao > data_ultima_baixa THEN data_ultima_correcao
                        ELSE COALESCE(data_ultima_baixa, data_ultima_correcao) END END) STORED
);

CREATE INDEX ix_titulo_pagar_empresa ON kalmo_fin.titulo_pagar (codigo_empresa, data_vencimento);
CREATE INDEX ix_titulo_pagar_vencimento ON kalmo_fin.titulo_pagar (data_vencimento);
-- A supplier's titles in a company, and of them its advances (origem 'A') alone: the cattle
-- forecast reads a producer's advances without reading the years of its other payables.
CREATE INDEX ix_titulo_pagar_fornecedor_origem ON kalmo_fin.titulo_pagar (codigo_fornecedor, codigo_empresa, origem);
CREATE INDEX ix_titulo_pagar_nota ON kalmo_fin.titulo_pagar (sequencial_nota_entrada);
CREATE INDEX ix_titulo_pagar_quitacao ON kalmo_fin.titulo_pagar (data_quitacao);

-- Payments of payable titles (kalmo_fin.valor_aberto and the updated value subtract them).
CREATE TABLE kalmo_fin.baixa_titulo_pagar (
    sequencial_titulo_pagar INTEGER NOT NULL REFERENCES kalmo_fin.titulo_pagar (sequencial_titulo_pagar),
    data_baixa DATE NOT NULL,
    valor_baixa NUMERIC(18,2) NOT NULL
);

CREATE INDEX ix_baixa_titulo_pagar ON kalmo_fin.baixa_titulo_pagar (sequencial_titulo_pagar, data_baixa);

-- Corrections (interest, fines, monetary correction, discounts as negative values) of payables.
CREATE TABLE kalmo_fin.correcao_titulo_pagar (
    sequencial_titulo_pagar INTEGER NOT NULL REFERENCES kalmo_fin.titulo_pagar (sequencial_titulo_pagar),
    data_correcao DATE NOT NULL,
    valor_correcao NUMERIC(18,2) NOT NULL
);

CREATE INDEX ix_correcao_titulo_pagar ON kalmo_fin.correcao_titulo_pagar (sequencial_titulo_pagar, data_correcao);

CREATE TABLE kalmo_fin.custo_titulo_pagar (
    sequencial_titulo_pagar INTEGER NOT NULL,
    codigo_empenho INTEGER,
    valor NUMERIC(18,2)
);

CREATE INDEX ix_custo_titulo_pagar ON kalmo_fin.custo_titulo_pagar (sequencial_titulo_pagar);

CREATE TABLE kalmo_fin.historico_ocorrencia (
    sequencial_titulo_pagar INTEGER,
    id_ocorrencia_pagar INTEGER,
    data DATE
);

CREATE INDEX ix_historico_ocorrencia ON kalmo_fin.historico_ocorrencia (sequencial_titulo_pagar);

CREATE TABLE kalmo_fin.contrato_cambio (
    id_contrato_cambio INTEGER NOT NULL PRIMARY KEY,
    sequencial_titulo_pagar INTEGER,
    moeda INTEGER,
    valor_cambio NUMERIC(18,6)
);

CREATE INDEX ix_contrato_cambio_titulo ON kalmo_fin.contrato_cambio (sequencial_titulo_pagar);

CREATE TABLE kalmo_fin.movimento_contrato_cambio (
    id_contrato_cambio INTEGER,
    id_invoice INTEGER,
    data_movimento DATE,
    valor NUMERIC(18,2)
);

CREATE INDEX ix_mov_contrato_cambio_contrato ON kalmo_fin.movimento_contrato_cambio (id_contrato_cambio);
CREATE INDEX ix_mov_contrato_cambio_invoice ON kalmo_fin.movimento_contrato_cambio (id_invoice);

CREATE TABLE kalmo_fin.cheque_pre (
    sequencial_cheque_pre INTEGER NOT NULL PRIMARY KEY,
    codigo_empresa INTEGER,
    codigo_empresa_local INTEGER,
    codigo_cliente INTEGER,
    sequencial_especie_titulo INTEGER,
    codigo_empenho INTEGER,
    numero_cheque INTEGER,
    data DATE,
    vencimento DATE,
    valor NUMERIC(18,2),
    -- Kept by triggers on the settlements, as the titles' are.
    valor_baixado NUMERIC(18,2) NOT NULL DEFAULT 0,
    data_ultima_baixa DATE,
    data_quitacao DATE GENERATED ALWAYS AS
        (CASE WHEN valor_baixado > COALESCE(valor, 0) - 0.005 THEN data_ultima_baixa END) STORED
);

CREATE INDEX ix_cheque_pre_empresa ON kalmo_fin.cheque_pre (codigo_empresa, vencimento);
CREATE INDEX ix_cheque_pre_quitacao ON kalmo_fin.cheque_pre (data_quitacao);

-- Settlements of post-dated cheques (deposit, return paid, exchange).
CREATE TABLE kalmo_fin.baixa_cheque_pre (
    sequencial_cheque_pre INTEGER NOT NULL REFERENCES kalmo_fin.cheque_pre (sequencial_cheque_pre),
    data_baixa DATE NOT NULL,
    valor_baixa NUMERIC(18,2) NOT NULL
);

CREATE INDEX ix_baixa_cheque_pre ON kalmo_fin.baixa_cheque_pre (sequencial_cheque_pre, data_baixa);

CREATE TABLE kalmo_fin.conta_corrente (
    sequencial_conta_corrente INTEGER NOT NULL PRIMARY KEY,
    codigo_empresa INTEGER,
    descricao VARCHAR(60),
    codigo_indice INTEGER,
    incide_fluxo INTEGER DEFAULT 1,
    ativa VARCHAR(1) DEFAULT 'S',
    valor_limite NUMERIC(18,2) DEFAULT 0,
    saldo_inicial NUMERIC(18,2) DEFAULT 0,
    -- Kept by triggers on the daily rows (docs/host-database.md): the credits less the debits of
    -- all of them and their latest date, so that the balance before a date reads only the rows
    -- from that date on.
    saldo_movimentos NUMERIC(18,2) NOT NULL DEFAULT 0,
    data_ultimo_movimento DATE
);

-- Daily debits and credits of a bank account; the balance before a date is the account's
-- saldo_inicial plus the credits less the debits of the days before it.
CREATE TABLE kalmo_fin.saldo_conta (
    sequencial_conta_corrente INTEGER NOT NULL,
    data DATE NOT NULL,
    valor_debito NUMERIC(18,2) DEFAULT 0,
    valor_credito NUMERIC(18,2) DEFAULT 0,
    -- What the day adds to the balance, the amount the account's kept sum adds up.
    valor_movimento NUMERIC(18,2) GENERATED ALWAYS AS
        (COALESCE(valor_credito, 0) - COALESCE(valor_debito, 0)) STORED,
    PRIMARY KEY (sequencial_conta_corrente, data)
);

CREATE TABLE kalmo_fin.especie_movimento (
    codigo_especie_movimento INTEGER NOT NULL PRIMARY KEY,
    descricao VARCHAR(60),
    tipo VARCHAR(1),
    compensacao INTEGER DEFAULT 0
);

CREATE TABLE kalmo_fin.movimento_bancario (
    sequencial_movimento_bancario INTEGER NOT NULL PRIMARY KEY,
    sequencial_conta_corrente INTEGER,
    codigo_especie_movimento INTEGER,
    codigo_empenho INTEGER,
    documento VARCHAR(30),
    nominal VARCHAR(100),
    data DATE,
    data_vencimento DATE,
    situacao VARCHAR(1),
    data_conciliacao DATE,
    valor NUMERIC(18,2)
);

CREATE INDEX ix_movimento_bancario_conta ON kalmo_fin.movimento_bancario (sequencial_conta_corrente, data_vencimento);
-- The post-dated cheques issued that fall due in a report's period, without the years before it.
CREATE INDEX ix_movimento_bancario_vencimento ON kalmo_fin.movimento_bancario (data_vencimento);

CREATE TABLE kalmo_fin.pagamento_eletronico (
    sequencial_pagamento INTEGER NOT NULL PRIMARY KEY,
    sequencial_conta_corrente INTEGER,
    situacao VARCHAR(1),
    data_pagamento DATE
);

CREATE INDEX ix_pagamento_eletronico_conta ON kalmo_fin.pagamento_eletronico (sequencial_conta_corrente, data_pagamento);

-- Titles paid by one electronic payment; its total is the sum of their values.
CREATE TABLE kalmo_fin.item_pagamento_eletronico (
    sequencial_pagamento INTEGER NOT NULL REFERENCES kalmo_fin.pagamento_eletronico (sequencial_pagamento),
    sequencial_titulo_pagar INTEGER,
    valor NUMERIC(18,2) NOT NULL
);

CREATE INDEX ix_item_pagamento_eletronico ON kalmo_fin.item_pagamento_eletronico (sequencial_pagamento);

CREATE TABLE kalmo_fin.representante (
    codigo_representante INTEGER NOT NULL PRIMARY KEY,
    id_entidade INTEGER,
    razao_social VARCHAR(100),
    codigo_conta_contabil INTEGER
);

-- Commission current account of a representative. natureza C is owed to him, D was paid.
CREATE TABLE kalmo_fin.conta_corrente_agente (
    id_conta_corrente_agente INTEGER NOT NULL PRIMARY KEY,
    codigo_representante INTEGER,
    codigo_empresa INTEGER,
    id_historico_calculo_comissao INTEGER,
    data DATE,
    natureza VARCHAR(1) DEFAULT 'C',
    valor NUMERIC(18,2),
    -- What the entry adds to the balance (C adds, D takes away; an entry without date or value
    -- nothing), the amount the account's kept sum adds up.
    valor_saldo NUMERIC(18,2) GENERATED ALWAYS AS
        (CASE WHEN data IS NULL OR valor IS NULL THEN 0 WHEN natureza = 'D' THEN -valor ELSE valor END) STORED,
    CONSTRAINT ck_conta_corrente_agente_natureza CHECK (natureza IN ('C', 'D'))
);

CREATE INDEX ix_cc_agente_representante ON kalmo_fin.conta_corrente_agente (codigo_representante, codigo_empresa, data);
CREATE INDEX ix_cc_agente_data ON kalmo_fin.conta_corrente_agente (data);

-- Kept by triggers on the entries (docs/host-database.md): per representative and company, the
-- sum of valor_saldo of all its entries and their latest date, so that the balance up to a date
-- reads only the entries after it. A row appears with the first entry.
CREATE TABLE kalmo_fin.saldo_conta_corrente_agente (
    codigo_representante INTEGER NOT NULL,
    codigo_empresa INTEGER NOT NULL,
    saldo NUMERIC(18,2) NOT NULL DEFAULT 0,
    data_ultimo_lancamento DATE,
    PRIMARY KEY (codigo_representante, codigo_empresa)
);

-- Closing rules of freight and commission accounts. Per company and closing kind (FC, FV, CC, CV),
-- optionally per entity. The balance is cut on day dia_fechamento of each month and falls due
-- dias_pagamento days later.
CREATE TABLE kalmo_fin.fechamento_comissao_frete (
    codigo_empresa INTEGER NOT NULL,
    tipo_fechamento VARCHAR(2) NOT NULL,
    id_entidade INTEGER,
    dia_fechamento INTEGER NOT NULL,
    dias_pagamento INTEGER DEFAULT 0,
    CONSTRAINT ck_fechamento_dia CHECK (dia_fechamento BETWEEN 1 AND 28)
);

CREATE INDEX ix_fechamento_comissao_frete ON kalmo_fin.fechamento_comissao_frete (codigo_empresa, tipo_fechamento, id_entidade);

-- ---------------------------------------------------------------------------------------------
-- kalmo_pdv - point of sale

CREATE TABLE kalmo_pdv.cartao_tarifa (
    id_cartao_tarifa INTEGER NOT NULL PRIMARY KEY,
    descricao VARCHAR(60),
    data_liquidacao_titulo VARCHAR(1)
);

CREATE TABLE kalmo_pdv.cupom_recebimento (
    id_cupom_recebimento INTEGER NOT NULL PRIMARY KEY,
    id_cartao_tarifa INTEGER
);

-- ---------------------------------------------------------------------------------------------
-- kalmo_ven - sales, entities, carriers

CREATE TABLE kalmo_ven.tipo_entidade (
    id_tipo_entidade INTEGER NOT NULL PRIMARY KEY,
    codigo_tipo_entidade INTEGER,
    descricao VARCHAR(60)
);

CREATE TABLE kalmo_ven.entidade (
    id_entidade INTEGER NOT NULL PRIMARY KEY,
    id_tipo_entidade INTEGER,
    nome VARCHAR(100)
);

CREATE TABLE kalmo_ven.transportadora (
    sequencial_transportadora INTEGER NOT NULL PRIMARY KEY,
    id_entidade INTEGER,
    razao_social VARCHAR(100),
    codigo_conta_contabil INTEGER
);

CREATE TABLE kalmo_ven.romaneio (
    sequencial_romaneio INTEGER NOT NULL PRIMARY KEY,
    sequencial_transportadora INTEGER,
    codigo_modalidade_frete INTEGER
);

CREATE TABLE kalmo_ven.pedido (
    sequencial_pedido INTEGER NOT NULL PRIMARY KEY,
    codigo_empresa INTEGER,
    sequencial_romaneio INTEGER,
    valor_frete_pagar NUMERIC(18,2)
);

CREATE TABLE kalmo_ven.container (
    sequencial_pedido INTEGER NOT NULL,
    id_invoice INTEGER,
    numero_container VARCHAR(20)
);

CREATE INDEX ix_container_pedido ON kalmo_ven.container (sequencial_pedido);
CREATE INDEX ix_container_invoice ON kalmo_ven.container (id_invoice);

-- Freight and commission current account of an entity. natureza C is owed to it, D was paid.
CREATE TABLE kalmo_ven.conta_corrente_entidade (
    id_conta_corrente_entidade INTEGER NOT NULL PRIMARY KEY,
    id_entidade INTEGER,
    codigo_empresa INTEGER,
    tipo VARCHAR(2),
    data DATE,
    id_historico_comissao_entidade INTEGER,
    origem VARCHAR(1),
    sequencial_titulo_pagar INTEGER,
    natureza VARCHAR(1) DEFAULT 'C',
    valor NUMERIC(18,2),
    -- As the representatives' valor_saldo.
    valor_saldo NUMERIC(18,2) GENERATED ALWAYS AS
        (CASE WHEN data IS NULL OR valor IS NULL THEN 0 WHEN natureza = 'D' THEN -valor ELSE valor END) STORED,
    CONSTRAINT ck_conta_corrente_entidade_natureza CHECK (natureza IN ('C', 'D'))
);

CREATE INDEX ix_cc_entidade_entidade ON kalmo_ven.conta_corrente_entidade (id_entidade, codigo_empresa, tipo, data);
CREATE INDEX ix_cc_entidade_data ON kalmo_ven.conta_corrente_entidade (data);

-- Kept by triggers on the entries, as kalmo_fin.saldo_conta_corrente_agente: per entity, company
-- and kind.
CREATE TABLE kalmo_ven.saldo_conta_corrente_entidade (
    id_entidade INTEGER NOT NULL,
    codigo_empresa INTEGER NOT NULL,
    tipo VARCHAR(2) NOT NULL,
    saldo NUMERIC(18,2) NOT NULL DEFAULT 0,
    data_ultimo_lancamento DATE,
    PRIMARY KEY (id_entidade, codigo_empresa, tipo)
);

-- ---------------------------------------------------------------------------------------------
-- kalmo_mat - materials, suppliers, purchases, invoices

CREATE TABLE kalmo_mat.fornecedor (
    codigo_fornecedor INTEGER NOT NULL PRIMARY KEY,
    razao_social VARCHAR(100),
    nome_fantasia VARCHAR(100)
);

CREATE TABLE kalmo_mat.forma_pagamento (
    codigo_forma_pagamento INTEGER NOT NULL PRIMARY KEY,
    descricao VARCHAR(60),
    dias INTEGER DEFAULT 0
);

CREATE TABLE kalmo_mat.ordem_compra (
    ano_ordem_compra INTEGER NOT NULL,
    numero_ordem_compra INTEGER NOT NULL,
    codigo_empresa INTEGER,
    codigo_fornecedor INTEGER,
    codigo_empenho INTEGER,
    ano_processo INTEGER,
    numero_processo INTEGER,
    enviada INTEGER DEFAULT 0,
    aprovado VARCHAR(1),
    data_baixa DATE,
    previsao_entrega DATE,
    PRIMARY KEY (ano_ordem_compra, numero_ordem_compra)
);

CREATE INDEX ix_ordem_compra_processo ON kalmo_mat.ordem_compra (ano_processo, numero_processo, codigo_fornecedor);

CREATE TABLE kalmo_mat.item_compra (
    ano_ordem_compra INTEGER NOT NULL,
    numero_ordem_compra INTEGER NOT NULL,
    aprovado INTEGER DEFAULT 0,
    quantidade NUMERIC(18,4),
    quantidade_recebida NUMERIC(18,4) DEFAULT 0,
    valor_unitario NUMERIC(18,6),
    valor_total NUMERIC(18,2)
);

CREATE INDEX ix_item_compra_ordem ON kalmo_mat.item_compra (ano_ordem_compra, numero_ordem_compra);

CREATE TABLE kalmo_mat.pagamento_ordem (
    ano_ordem_compra INTEGER NOT NULL,
    numero_ordem_compra INTEGER NOT NULL,
    codigo_forma_pagamento INTEGER,
    data DATE,
    percentual_pagamento NUMERIC(18,6)
);

CREATE INDEX ix_pagamento_ordem ON kalmo_mat.pagamento_ordem (ano_ordem_compra, numero_ordem_compra);

CREATE TABLE kalmo_mat.pagamento_compra (
    ano_processo INTEGER NOT NULL,
    numero_processo INTEGER NOT NULL,
    codigo_fornecedor INTEGER,
    codigo_forma_pagamento INTEGER,
    data DATE,
    percentual_pagamento NUMERIC(18,6)
);

CREATE INDEX ix_pagamento_compra ON kalmo_mat.pagamento_compra (ano_processo, numero_processo, codigo_fornecedor);

CREATE TABLE kalmo_mat.nota_entrada (
    sequencial_nota_entrada INTEGER NOT NULL PRIMARY KEY,
    codigo_empresa INTEGER,
    numero_nota INTEGER,
    id_conta_corrente_entidade INTEGER,
    id_conta_corrente_agente INTEGER,
    id_ordem_compra_animal INTEGER
);

CREATE INDEX ix_nota_entrada_cc_entidade ON kalmo_mat.nota_entrada (id_conta_corrente_entidade);
CREATE INDEX ix_nota_entrada_cc_agente ON kalmo_mat.nota_entrada (id_conta_corrente_agente);
CREATE INDEX ix_nota_entrada_ordem_animal ON kalmo_mat.nota_entrada (id_ordem_compra_animal);

CREATE TABLE kalmo_mat.vencimentos_nota (
    sequencial_nota_entrada INTEGER NOT NULL,
    sequencial_titulo_pagar INTEGER NOT NULL,
    PRIMARY KEY (sequencial_nota_entrada, sequencial_titulo_pagar)
);

CREATE INDEX ix_vencimentos_nota_titulo ON kalmo_mat.vencimentos_nota (sequencial_titulo_pagar);

CREATE TABLE kalmo_mat.nota_entrada_documentos (
    sequencial_nota_entrada INTEGER NOT NULL,
    nota_saida_relacionada INTEGER NOT NULL
);

CREATE INDEX ix_nota_entrada_documentos ON kalmo_mat.nota_entrada_documentos (nota_saida_relacionada);

CREATE TABLE kalmo_mat.nota_entrada_ordem_compra_gado (
    sequencial_nota_entrada INTEGER,
    id_ordem_compra_gado INTEGER NOT NULL
);

CREATE INDEX ix_nota_entrada_ordem_gado ON kalmo_mat.nota_entrada_ordem_compra_gado (id_ordem_compra_gado);

CREATE TABLE kalmo_mat.nota_saida (
    sequencial_nota_saida INTEGER NOT NULL PRIMARY KEY,
    codigo_empresa INTEGER,
    sequencial_pedido INTEGER,
    numero_nota INTEGER,
    situacao VARCHAR(1),
    data_emissao DATE
);

CREATE INDEX ix_nota_saida_emissao ON kalmo_mat.nota_saida (data_emissao);

-- ---------------------------------------------------------------------------------------------
-- kalmo_pec - cattle purchasing

CREATE TABLE kalmo_pec.assessor_pecuario (
    id_entidade INTEGER NOT NULL PRIMARY KEY
);

CREATE TABLE kalmo_pec.ordem_compra_gado (
    id_ordem_compra_gado INTEGER NOT NULL PRIMARY KEY,
    codigo_empresa INTEGER,
    id_entidade_proprietario INTEGER,
    situacao VARCHAR(2),
    tipo_abate VARCHAR(1),
    data_abate DATE,
    -- Kept by triggers (docs/host-database.md): the day of the order's first settlement that
    -- stands (not cancelled, with a payable of its own or of its producer's invoice), null while
    -- it has none; the index finds the orders still open at a base date.
    data_acerto DATE
);

CREATE INDEX ix_ordem_compra_gado_empresa ON kalmo_pec.ordem_compra_gado (codigo_empresa);
CREATE INDEX ix_ordem_compra_gado_acerto ON kalmo_pec.ordem_compra_gado (data_acerto)
    WHERE situacao <> 'CA';

CREATE TABLE kalmo_pec.item_ordem_compra_gado (
    id_ordem_compra_gado INTEGER NOT NULL,
    quantidade NUMERIC(18,4),
    peso_medio NUMERIC(18,4),
    valor_arroba NUMERIC(18,2)
);

CREATE INDEX ix_item_ordem_compra_gado ON kalmo_pec.item_ordem_compra_gado (id_ordem_compra_gado);

CREATE TABLE kalmo_pec.forma_pagamento_ordem_compra (
    id_ordem_compra_gado INTEGER NOT NULL,
    codigo_forma_pagamento INTEGER,
    data TIMESTAMP,
    porcentagem NUMERIC(18,6)
);

CREATE INDEX ix_forma_pagamento_ordem_gado ON kalmo_pec.forma_pagamento_ordem_compra (id_ordem_compra_gado);

CREATE TABLE kalmo_pec.acerto (
    id_acerto INTEGER NOT NULL PRIMARY KEY,
    id_ordem_compra_gado INTEGER,
    cancelado INTEGER DEFAULT 0,
    data DATE
);

CREATE INDEX ix_acerto_ordem ON kalmo_pec.acerto (id_ordem_compra_gado);

CREATE TABLE kalmo_pec.acerto_forma_pagamento (
    id_acerto INTEGER NOT NULL,
    sequencial_titulo_pagar INTEGER
);

CREATE INDEX ix_acerto_forma_pagamento ON kalmo_pec.acerto_forma_pagamento (id_acerto);
CREATE INDEX ix_acerto_forma_pagamento_titulo ON kalmo_pec.acerto_forma_pagamento (sequencial_titulo_pagar);

CREATE TABLE kalmo_pec.acerto_nota_fiscal (
    id_acerto INTEGER NOT NULL,
    sequencial_nota_entrada INTEGER,
    tipo_nota VARCHAR(1)
);

CREATE INDEX ix_acerto_nota_fiscal ON kalmo_pec.acerto_nota_fiscal (id_acerto);
CREATE INDEX ix_acerto_nota_fiscal_nota ON kalmo_pec.acerto_nota_fiscal (sequencial_nota_entrada);
