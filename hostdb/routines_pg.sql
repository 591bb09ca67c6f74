-- Stand-in host database - routines on PostgreSQL.
--
-- Native PostgreSQL, run as one script after the tables exist. A package routine
-- schema.pkg_x.routine of the system's SQL is the function schema.pkg_x__routine here. The same
-- routines exist on SQLite as functions registered on every connection (routines_sqlite.cpp);
-- both follow docs/host-database.md and the tests hold them to the same answers.
--
-- Argument types are chosen so that the values the queries pass resolve without casts. Codes are
-- BIGINT (integer columns and parameters widen to it), dates are TIMESTAMP (DATE widens to it,
-- so dates and date-times are both accepted, and the time of day is dropped inside), counts of
-- days and the company of SET_EMPRESA are NUMERIC (float parameters arrive as NUMERIC).
-- Procedures are functions returning void, so "SELECT a(), b()" runs them.
-- Names are always schema-qualified, no function sets search_path.

-- ---------------------------------------------------------------------------------------------
-- Session

-- bcrypt for the application role's password (crypt, gen_salt), kept in the schema kalmo.
CREATE EXTENSION IF NOT EXISTS pgcrypto SCHEMA kalmo;

CREATE OR REPLACE FUNCTION kalmo.set_nls_parameters() RETURNS void
LANGUAGE plpgsql VOLATILE AS $$
BEGIN
    -- The session already works with ISO dates and a dot as decimal separator.
    NULL;
END
$$;

CREATE OR REPLACE FUNCTION kalmo.pkg_kalmo__set_empresa(p_empresa NUMERIC) RETURNS void
LANGUAGE plpgsql VOLATILE AS $$
BEGIN
    PERFORM set_config('kalmo.empresa', COALESCE(CAST(round(p_empresa) AS TEXT), ''), false);
END
$$;

CREATE OR REPLACE FUNCTION kalmo.pkg_kalmo__get_empresa() RETURNS INTEGER
LANGUAGE sql STABLE PARALLEL SAFE AS $$
    SELECT CAST(NULLIF(current_setting('kalmo.empresa', true), '') AS INTEGER)
$$;

-- Enables the application role: the password must match the hash stored by
-- hostdb::setRolePassword, bcrypt checked by pgcrypto's crypt(). A row of the earlier form (hex
-- SHA-256 of sal || senha) is accepted once and replaced by bcrypt; where the row cannot be
-- written (a standby, a read-only session) it stays as it is and nothing is tried, so enabling
-- the role writes nothing there. The messages never carry the password.
CREATE OR REPLACE FUNCTION kalmo.set_role(p_papel VARCHAR, p_senha VARCHAR) RETURNS void
LANGUAGE plpgsql VOLATILE AS $$
DECLARE
    v_papel VARCHAR := upper(COALESCE(p_papel, ''));
    v_sal VARCHAR;
    v_hash VARCHAR;
    v_antigo BOOLEAN;
BEGIN
    SELECT sal, hash_senha INTO v_sal, v_hash FROM kalmo.papel_aplicacao WHERE papel = v_papel;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'Papel % sem senha configurada.', v_papel;
    END IF;
    v_antigo := v_hash NOT LIKE '$2%';
    IF p_senha IS NULL
       OR (v_antigo AND encode(sha256(convert_to(v_sal || p_senha, 'UTF8')), 'hex') <> v_hash)
       OR (NOT v_antigo AND kalmo.crypt(p_senha, v_hash) <> v_hash) THEN
        RAISE EXCEPTION 'Senha do papel % incorreta.', v_papel;
    END IF;
    IF v_antigo AND NOT pg_is_in_recovery() AND current_setting('transaction_read_only') = 'off' THEN
        BEGIN
            UPDATE kalmo.papel_aplicacao SET sal = 'bcrypt', hash_senha = kalmo.crypt(p_senha, kalmo.gen_salt('bf', 10))
             WHERE papel = v_papel;
        EXCEPTION WHEN OTHERS THEN
            NULL;
        END;
    END IF;
    PERFORM set_config('kalmo.papel', v_papel, false);
END
$$;

-- 1 when the switch VISUALIZA_FORNECEDOR_FAVORECIDO of kalmo.configuracao is '1' or 'S',
-- 0 when it holds anything else, 1 when it is not set.
CREATE OR REPLACE FUNCTION kalmo.visualiza_fornecedor_favorecid() RETURNS INTEGER
LANGUAGE sql STABLE PARALLEL SAFE AS $$
    SELECT COALESCE((SELECT CASE WHEN upper(trim(c.valor)) IN ('1', 'S') THEN 1 ELSE 0 END
                       FROM kalmo.configuracao c
                      WHERE c.nome = 'VISUALIZA_FORNECEDOR_FAVORECIDO'), 1)
$$;

-- ---------------------------------------------------------------------------------------------
-- Portable date helpers

CREATE OR REPLACE FUNCTION kalmo.soma_dias(p_data TIMESTAMP, p_dias NUMERIC) RETURNS DATE
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CAST(p_data AS DATE) + CAST(trunc(p_dias) AS INTEGER)
$$;

CREATE OR REPLACE FUNCTION kalmo.dias_entre(p_inicio TIMESTAMP, p_fim TIMESTAMP) RETURNS INTEGER
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CAST(p_fim AS DATE) - CAST(p_inicio AS DATE)
$$;

-- ---------------------------------------------------------------------------------------------
-- Error messages for users

CREATE OR REPLACE FUNCTION kalmo.pkg_erro__mensagem_erro(p_mensagem VARCHAR) RETURNS VARCHAR
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE
    v_nome VARCHAR;
    v_linha VARCHAR;
    v_saida VARCHAR := '';
    v_anterior VARCHAR;
BEGIN
    IF p_mensagem IS NULL THEN
        RETURN NULL;
    END IF;

    IF p_mensagem ~* ('server closed the connection|no connection to the server|terminating connection'
                      '|could not connect to server|connection to server .* failed|connection reset'
                      '|broken pipe|ora-03113|ora-03114|ora-03135|ora-12170|ora-12514|ora-12541') THEN
        RETURN 'A conexão com o banco de dados foi perdida.';
    END IF;

    IF p_mensagem ~* 'canceling statement due to conflict with recovery' THEN
        RETURN 'O servidor réplica cancelou a consulta porque ela conflitava com alterações vindas do servidor principal; execute o relatório novamente.';
    END IF;

    IF p_mensagem ~* ('duplicate key value|unique constraint failed|primary key must be unique'
                      '|ora-00001') THEN
        RETURN 'Registro duplicado: já existe um registro com esta chave.';
    END IF;

    IF p_mensagem ~* 'update or delete on table .* violates foreign key|ora-02292' THEN
        RETURN 'Registro em uso: existem registros que dependem dele.';
    END IF;
    IF p_mensagem ~* 'violates foreign key constraint|ora-02291' THEN
        RETURN 'Referência inválida: o registro relacionado não existe.';
    END IF;
    IF p_mensagem ~* 'foreign key constraint failed' THEN
        RETURN 'Referência inválida: o registro relacionado não existe ou está em uso.';
    END IF;

    IF p_mensagem ~* ('null value in column|not null constraint failed|ora-01400|ora-01407') THEN
        v_nome := COALESCE((regexp_match(p_mensagem, 'null value in column "([^"]+)"', 'i'))[1],
                           (regexp_match(p_mensagem, 'not null constraint failed: (?:[^ .]+\.)?([A-Za-z0-9_]+)', 'i'))[1],
                           (regexp_match(p_mensagem, 'ora-0140[07]:[^(]*\((?:"[^"]*"\.)*"([^"]+)"\)', 'i'))[1]);
        IF v_nome IS NULL THEN
            RETURN 'Campo obrigatório não informado.';
        END IF;
        RETURN 'Campo obrigatório não informado: ' || lower(v_nome) || '.';
    END IF;

    IF p_mensagem ~* ('violates check constraint|check constraint failed|ora-02290') THEN
        v_nome := COALESCE((regexp_match(p_mensagem, 'violates check constraint "([^"]+)"', 'i'))[1],
                           (regexp_match(p_mensagem, 'check constraint failed: ([A-Za-z0-9_]+)\s*$', 'i'))[1],
                           (regexp_match(p_mensagem, 'ora-02290:[^(]*\((?:[^.)]*\.)?([^.)]+)\)', 'i'))[1]);
        IF v_nome IS NULL THEN
            RETURN 'Valor não permitido por uma regra de validação.';
        END IF;
        RETURN 'Valor não permitido pela regra ' || lower(v_nome) || '.';
    END IF;

    -- Anything else: the message itself, without the engine's prefixes and context lines.
    FOREACH v_linha IN ARRAY regexp_split_to_array(p_mensagem, '\r?\n') LOOP
        v_linha := trim(both E' \t\r' from v_linha);
        IF v_linha ~* '^(detail|hint|context|query|where|location|statement|line [0-9]+|internal query)\s*:'
           OR v_linha ~* '^(pl/pgsql function|sql statement "|sql function ")'
           OR v_linha ~* '^(ora-06512|ora-04088)'
           OR v_linha ~ '^\^' THEN
            CONTINUE;
        END IF;
        LOOP
            v_anterior := v_linha;
            v_linha := regexp_replace(v_linha, '^(error|fatal|panic|warning|erro)\s*:\s*', '', 'i');
            v_linha := regexp_replace(v_linha, '^ora-[0-9]{5}\s*:\s*', '', 'i');
            v_linha := regexp_replace(v_linha, '^sqlstate\s*\[?[0-9a-z]{5}\]?\s*:?\s*', '', 'i');
            EXIT WHEN v_linha = v_anterior;
        END LOOP;
        v_linha := trim(both E' \t\r' from v_linha);
        IF v_linha = '' THEN
            CONTINUE;
        END IF;
        IF v_saida <> '' THEN
            v_saida := v_saida || chr(10);
        END IF;
        v_saida := v_saida || v_linha;
    END LOOP;
    RETURN v_saida;
END
$$;

-- Stops the statement with exactly the caller's text (an empty one for null). VOLATILE, so the
-- planner never evaluates it ahead of the CASE branch or condition that calls it.
CREATE OR REPLACE FUNCTION kalmo.erro(p_texto VARCHAR) RETURNS VARCHAR
LANGUAGE plpgsql VOLATILE PARALLEL SAFE AS $$
BEGIN
    RAISE EXCEPTION '%', COALESCE(p_texto, '');
END
$$;

-- ---------------------------------------------------------------------------------------------
-- Running totals of settlements and corrections
--
-- Each receivable, payable and post-dated cheque carries the sum of its settlements (payables
-- also of their corrections) and the latest date among them, kept by the triggers below, so that
-- the open and updated values read the document's row alone for a base date on or after that
-- date. The sums move by differences (the total plus the new amount less the old one), so two
-- transactions settling the same document add up: the second waits for the first's update of the
-- document's row and adds to what it wrote. The date only ever grows: after a settlement is
-- deleted or dated earlier it may lie beyond the latest one, which sends the routines the long
-- way (summing the rows up to the base date) and never to a wrong answer. TRUNCATE clears the
-- totals of every document. schema.sql declares the columns for both engines (SQLite keeps them
-- with triggers of its own, hostdb.cpp); the report picks the documents open at its base date
-- through them. Run again on an existing database (one made before the columns, or loaded with
-- the triggers off), this script adds the columns and works them out anew.

ALTER TABLE kalmo_fin.titulo_receber
    ADD COLUMN IF NOT EXISTS valor_baixado NUMERIC NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS data_ultima_baixa DATE;
ALTER TABLE kalmo_fin.titulo_pagar
    ADD COLUMN IF NOT EXISTS valor_baixado NUMERIC NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS data_ultima_baixa DATE,
    ADD COLUMN IF NOT EXISTS valor_corrigido NUMERIC NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS data_ultima_correcao DATE;
ALTER TABLE kalmo_fin.cheque_pre
    ADD COLUMN IF NOT EXISTS valor_baixado NUMERIC NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS data_ultima_baixa DATE;
ALTER TABLE kalmo_fin.conta_corrente
    ADD COLUMN IF NOT EXISTS saldo_movimentos NUMERIC NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS data_ultimo_movimento DATE;
ALTER TABLE kalmo_fin.saldo_conta ADD COLUMN IF NOT EXISTS valor_movimento NUMERIC GENERATED ALWAYS AS
    (COALESCE(valor_credito, 0) - COALESCE(valor_debito, 0)) STORED;

-- The day each document was settled in full (null while it still owes something) and the indexes
-- that find the documents open at a base date (and the cheques issued by due date, and a
-- supplier's advances); schema.sql
-- has the same for new databases.
ALTER TABLE kalmo_fin.titulo_receber ADD COLUMN IF NOT EXISTS data_quitacao DATE GENERATED ALWAYS AS
    (CASE WHEN valor_baixado > COALESCE(valor, 0) - 0.005 THEN data_ultima_baixa END) STORED;
-- A payable's column of an earlier definition (before refused titles counted as closed) goes.
DO $$
BEGIN
    IF EXISTS (SELECT 1 FROM information_schema.columns
                WHERE table_schema = 'kalmo_fin' AND table_name = 'titulo_pagar'
                  AND column_name = 'data_quitacao' AND generation_expression NOT LIKE '%situacao_aprovacao%') THEN
        ALTER TABLE kalmo_fin.titulo_pagar DROP COLUMN data_quitacao;
    END IF;
END
$$;
ALTER TABLE kalmo_fin.titulo_pagar ADD COLUMN IF NOT EXISTS data_quitacao DATE GENERATED ALWAYS AS
    (CASE WHEN situacao_aprovacao = 'R' THEN data_emissao
          WHEN valor_baixado - valor_corrigido > COALESCE(valor, 0) - 0.005
          THEN CASE WHEN data_ultima_correcao > data_ultima_baixa THEN data_ultima_correcao
                    ELSE COALESCE(data_ultima_baixa, data_ultima_correcao) END END) STORED;
ALTER TABLE kalmo_fin.cheque_pre ADD COLUMN IF NOT EXISTS data_quitacao DATE GENERATED ALWAYS AS
    (CASE WHEN valor_baixado > COALESCE(valor, 0) - 0.005 THEN data_ultima_baixa END) STORED;
CREATE INDEX IF NOT EXISTS ix_titulo_receber_quitacao ON kalmo_fin.titulo_receber (data_quitacao);
CREATE INDEX IF NOT EXISTS ix_titulo_pagar_quitacao ON kalmo_fin.titulo_pagar (data_quitacao);
CREATE INDEX IF NOT EXISTS ix_cheque_pre_quitacao ON kalmo_fin.cheque_pre (data_quitacao);
CREATE INDEX IF NOT EXISTS ix_movimento_bancario_vencimento ON kalmo_fin.movimento_bancario (data_vencimento);
DROP INDEX IF EXISTS kalmo_fin.ix_titulo_pagar_fornecedor;
CREATE INDEX IF NOT EXISTS ix_titulo_pagar_fornecedor_origem
    ON kalmo_fin.titulo_pagar (codigo_fornecedor, codigo_empresa, origem);

-- Works out the totals of every document of a table anew from the rows (a document without any
-- gets 0 and no date): the documents' table, their key, the total and date columns, the rows'
-- table and their amount and date columns. Writes only the documents whose totals differ.
CREATE OR REPLACE FUNCTION kalmo_fin.refaz_totais(p_documentos REGCLASS, p_chave NAME, p_total NAME,
    p_data NAME, p_linhas REGCLASS, p_valor NAME, p_data_linha NAME) RETURNS void
LANGUAGE plpgsql VOLATILE AS $$
BEGIN
    EXECUTE format('UPDATE %1$s d SET %3$I = s.total, %4$I = s.ultima
                      FROM (SELECT x.%2$I AS chave, COALESCE(SUM(r.%6$I), 0) AS total, MAX(r.%7$I) AS ultima
                              FROM %1$s x LEFT JOIN %5$s r ON r.%2$I = x.%2$I
                             GROUP BY x.%2$I) s
                     WHERE d.%2$I = s.chave AND (d.%3$I <> s.total OR d.%4$I IS DISTINCT FROM s.ultima)',
                   p_documentos, p_chave, p_total, p_data, p_linhas, p_valor, p_data_linha);
END
$$;

-- After a TRUNCATE of a table of rows: the totals it fed, anew (so 0 and no date); the trigger's
-- arguments are those of refaz_totais, or, with an eighth 'saldos', of refaz_saldos (below).
CREATE OR REPLACE FUNCTION kalmo_fin.zera_totais() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
    IF TG_NARGS > 7 AND TG_ARGV[7] = 'saldos' THEN
        PERFORM kalmo_fin.refaz_saldos(CAST(TG_ARGV[0] AS REGCLASS), TG_ARGV[1], TG_ARGV[2], TG_ARGV[3],
                                       CAST(TG_ARGV[4] AS REGCLASS), TG_ARGV[5], TG_ARGV[6]);
    ELSE
        PERFORM kalmo_fin.refaz_totais(CAST(TG_ARGV[0] AS REGCLASS), TG_ARGV[1], TG_ARGV[2], TG_ARGV[3],
                                       CAST(TG_ARGV[4] AS REGCLASS), TG_ARGV[5], TG_ARGV[6]);
    END IF;
    RETURN NULL;
END
$$;

DO $$
BEGIN
    PERFORM kalmo_fin.refaz_totais('kalmo_fin.titulo_receber', 'sequencial_titulo_receber',
        'valor_baixado', 'data_ultima_baixa', 'kalmo_fin.baixa_titulo_receber', 'valor_baixa', 'data_baixa');
    PERFORM kalmo_fin.refaz_totais('kalmo_fin.titulo_pagar', 'sequencial_titulo_pagar',
        'valor_baixado', 'data_ultima_baixa', 'kalmo_fin.baixa_titulo_pagar', 'valor_baixa', 'data_baixa');
    PERFORM kalmo_fin.refaz_totais('kalmo_fin.titulo_pagar', 'sequencial_titulo_pagar',
        'valor_corrigido', 'data_ultima_correcao', 'kalmo_fin.correcao_titulo_pagar', 'valor_correcao',
        'data_correcao');
    PERFORM kalmo_fin.refaz_totais('kalmo_fin.cheque_pre', 'sequencial_cheque_pre',
        'valor_baixado', 'data_ultima_baixa', 'kalmo_fin.baixa_cheque_pre', 'valor_baixa', 'data_baixa');
    PERFORM kalmo_fin.refaz_totais('kalmo_fin.conta_corrente', 'sequencial_conta_corrente',
        'saldo_movimentos', 'data_ultimo_movimento', 'kalmo_fin.saldo_conta', 'valor_movimento', 'data');
END
$$;

-- Each write of a row moves its document's totals by the difference. These run for every row
-- written, so each names its tables itself: one function for all four through format() and
-- EXECUTE, planned on every call, measured 60 % slower a write.
CREATE OR REPLACE FUNCTION kalmo_fin.baixa_titulo_receber_totais() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
    IF TG_OP <> 'INSERT' THEN
        UPDATE kalmo_fin.titulo_receber SET valor_baixado = valor_baixado - OLD.valor_baixa
         WHERE sequencial_titulo_receber = OLD.sequencial_titulo_receber;
    END IF;
    IF TG_OP <> 'DELETE' THEN
        UPDATE kalmo_fin.titulo_receber
           SET valor_baixado = valor_baixado + NEW.valor_baixa,
               data_ultima_baixa = GREATEST(data_ultima_baixa, NEW.data_baixa)
         WHERE sequencial_titulo_receber = NEW.sequencial_titulo_receber;
    END IF;
    RETURN NULL;
END
$$;

CREATE OR REPLACE FUNCTION kalmo_fin.baixa_titulo_pagar_totais() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
    IF TG_OP <> 'INSERT' THEN
        UPDATE kalmo_fin.titulo_pagar SET valor_baixado = valor_baixado - OLD.valor_baixa
         WHERE sequencial_titulo_pagar = OLD.sequencial_titulo_pagar;
    END IF;
    IF TG_OP <> 'DELETE' THEN
        UPDATE kalmo_fin.titulo_pagar
           SET valor_baixado = valor_baixado + NEW.valor_baixa,
               data_ultima_baixa = GREATEST(data_ultima_baixa, NEW.data_baixa)
         WHERE sequencial_titulo_pagar = NEW.sequencial_titulo_pagar;
    END IF;
    RETURN NULL;
END
$$;

CREATE OR REPLACE FUNCTION kalmo_fin.correcao_titulo_pagar_totais() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
    IF TG_OP <> 'INSERT' THEN
        UPDATE kalmo_fin.titulo_pagar SET valor_corrigido = valor_corrigido - OLD.valor_correcao
         WHERE sequencial_titulo_pagar = OLD.sequencial_titulo_pagar;
    END IF;
    IF TG_OP <> 'DELETE' THEN
        UPDATE kalmo_fin.titulo_pagar
           SET valor_corrigido = valor_corrigido + NEW.valor_correcao,
               data_ultima_correcao = GREATEST(data_ultima_correcao, NEW.data_correcao)
         WHERE sequencial_titulo_pagar = NEW.sequencial_titulo_pagar;
    END IF;
    RETURN NULL;
END
$$;

CREATE OR REPLACE FUNCTION kalmo_fin.baixa_cheque_pre_totais() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
    IF TG_OP <> 'INSERT' THEN
        UPDATE kalmo_fin.cheque_pre SET valor_baixado = valor_baixado - OLD.valor_baixa
         WHERE sequencial_cheque_pre = OLD.sequencial_cheque_pre;
    END IF;
    IF TG_OP <> 'DELETE' THEN
        UPDATE kalmo_fin.cheque_pre
           SET valor_baixado = valor_baixado + NEW.valor_baixa,
               data_ultima_baixa = GREATEST(data_ultima_baixa, NEW.data_baixa)
         WHERE sequencial_cheque_pre = NEW.sequencial_cheque_pre;
    END IF;
    RETURN NULL;
END
$$;

CREATE OR REPLACE FUNCTION kalmo_fin.saldo_conta_totais() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
    IF TG_OP <> 'INSERT' THEN
        UPDATE kalmo_fin.conta_corrente SET saldo_movimentos = saldo_movimentos - OLD.valor_movimento
         WHERE sequencial_conta_corrente = OLD.sequencial_conta_corrente;
    END IF;
    IF TG_OP <> 'DELETE' THEN
        UPDATE kalmo_fin.conta_corrente
           SET saldo_movimentos = saldo_movimentos + NEW.valor_movimento,
               data_ultimo_movimento = GREATEST(data_ultimo_movimento, NEW.data)
         WHERE sequencial_conta_corrente = NEW.sequencial_conta_corrente;
    END IF;
    RETURN NULL;
END
$$;

CREATE OR REPLACE TRIGGER baixa_titulo_receber_totais
    AFTER INSERT OR UPDATE OR DELETE ON kalmo_fin.baixa_titulo_receber
    FOR EACH ROW EXECUTE FUNCTION kalmo_fin.baixa_titulo_receber_totais();
CREATE OR REPLACE TRIGGER baixa_titulo_receber_zera
    AFTER TRUNCATE ON kalmo_fin.baixa_titulo_receber
    FOR EACH STATEMENT EXECUTE FUNCTION kalmo_fin.zera_totais(
        'kalmo_fin.titulo_receber', 'sequencial_titulo_receber', 'valor_baixado',
        'data_ultima_baixa', 'kalmo_fin.baixa_titulo_receber', 'valor_baixa', 'data_baixa');
CREATE OR REPLACE TRIGGER baixa_titulo_pagar_totais
    AFTER INSERT OR UPDATE OR DELETE ON kalmo_fin.baixa_titulo_pagar
    FOR EACH ROW EXECUTE FUNCTION kalmo_fin.baixa_titulo_pagar_totais();
CREATE OR REPLACE TRIGGER baixa_titulo_pagar_zera
    AFTER TRUNCATE ON kalmo_fin.baixa_titulo_pagar
    FOR EACH STATEMENT EXECUTE FUNCTION kalmo_fin.zera_totais(
        'kalmo_fin.titulo_pagar', 'sequencial_titulo_pagar', 'valor_baixado',
        'data_ultima_baixa', 'kalmo_fin.baixa_titulo_pagar', 'valor_baixa', 'data_baixa');
CREATE OR REPLACE TRIGGER correcao_titulo_pagar_totais
    AFTER INSERT OR UPDATE OR DELETE ON kalmo_fin.correcao_titulo_pagar
    FOR EACH ROW EXECUTE FUNCTION kalmo_fin.correcao_titulo_pagar_totais();
CREATE OR REPLACE TRIGGER correcao_titulo_pagar_zera
    AFTER TRUNCATE ON kalmo_fin.correcao_titulo_pagar
    FOR EACH STATEMENT EXECUTE FUNCTION kalmo_fin.zera_totais(
        'kalmo_fin.titulo_pagar', 'sequencial_titulo_pagar', 'valor_corrigido',
        'data_ultima_correcao', 'kalmo_fin.correcao_titulo_pagar', 'valor_correcao', 'data_correcao');
CREATE OR REPLACE TRIGGER baixa_cheque_pre_totais
    AFTER INSERT OR UPDATE OR DELETE ON kalmo_fin.baixa_cheque_pre
    FOR EACH ROW EXECUTE FUNCTION kalmo_fin.baixa_cheque_pre_totais();
CREATE OR REPLACE TRIGGER baixa_cheque_pre_zera
    AFTER TRUNCATE ON kalmo_fin.baixa_cheque_pre
    FOR EACH STATEMENT EXECUTE FUNCTION kalmo_fin.zera_totais(
        'kalmo_fin.cheque_pre', 'sequencial_cheque_pre', 'valor_baixado',
        'data_ultima_baixa', 'kalmo_fin.baixa_cheque_pre', 'valor_baixa', 'data_baixa');
CREATE OR REPLACE TRIGGER saldo_conta_totais
    AFTER INSERT OR UPDATE OR DELETE ON kalmo_fin.saldo_conta
    FOR EACH ROW EXECUTE FUNCTION kalmo_fin.saldo_conta_totais();
CREATE OR REPLACE TRIGGER saldo_conta_zera
    AFTER TRUNCATE ON kalmo_fin.saldo_conta
    FOR EACH STATEMENT EXECUTE FUNCTION kalmo_fin.zera_totais(
        'kalmo_fin.conta_corrente', 'sequencial_conta_corrente', 'saldo_movimentos',
        'data_ultimo_movimento', 'kalmo_fin.saldo_conta', 'valor_movimento', 'data');

-- Freight and commission accounts keep, per entity, company and kind (per representative and
-- company), the sum of all their entries' valor_saldo and the latest entry's date, in a table of
-- sums whose rows the triggers make as the first entry of a key arrives; so the balance up to a
-- date reads the entries after it only (kalmo_ven.pkg_saldo_entidade.saldo_anterior,
-- kalmo_fin.pkg_saldo_representante.saldo_anterior). As the documents' totals, the sums move by
-- differences and the date only grows. An entry without one of its keys is in no account. The
-- triggers run once a statement, over its rows grouped by account: an account has thousands of
-- entries and a load writes them in one transaction, where updating the account's row once per
-- entry leaves a chain of versions that every further update walks.
ALTER TABLE kalmo_ven.conta_corrente_entidade ADD COLUMN IF NOT EXISTS valor_saldo NUMERIC GENERATED ALWAYS AS
    (CASE WHEN data IS NULL OR valor IS NULL THEN 0 WHEN natureza = 'D' THEN -valor ELSE valor END) STORED;
ALTER TABLE kalmo_fin.conta_corrente_agente ADD COLUMN IF NOT EXISTS valor_saldo NUMERIC GENERATED ALWAYS AS
    (CASE WHEN data IS NULL OR valor IS NULL THEN 0 WHEN natureza = 'D' THEN -valor ELSE valor END) STORED;
-- The closed entries of the period (the forecasts' entries not yet billed) by date.
CREATE INDEX IF NOT EXISTS ix_cc_entidade_data ON kalmo_ven.conta_corrente_entidade (data);
CREATE INDEX IF NOT EXISTS ix_cc_agente_data ON kalmo_fin.conta_corrente_agente (data);
CREATE TABLE IF NOT EXISTS kalmo_ven.saldo_conta_corrente_entidade (
    id_entidade INTEGER NOT NULL,
    codigo_empresa INTEGER NOT NULL,
    tipo VARCHAR(2) NOT NULL,
    saldo NUMERIC(18,2) NOT NULL DEFAULT 0,
    data_ultimo_lancamento DATE,
    PRIMARY KEY (id_entidade, codigo_empresa, tipo)
);
CREATE TABLE IF NOT EXISTS kalmo_fin.saldo_conta_corrente_agente (
    codigo_representante INTEGER NOT NULL,
    codigo_empresa INTEGER NOT NULL,
    saldo NUMERIC(18,2) NOT NULL DEFAULT 0,
    data_ultimo_lancamento DATE,
    PRIMARY KEY (codigo_representante, codigo_empresa)
);

-- Works a table of sums out anew from the rows: the sums' table, its key columns (a list with
-- commas), the sum and date columns, the rows' table and their amount and date columns. Rows
-- without one of the keys count nowhere.
CREATE OR REPLACE FUNCTION kalmo_fin.refaz_saldos(p_saldos REGCLASS, p_chaves TEXT, p_total NAME,
    p_data NAME, p_linhas REGCLASS, p_valor NAME, p_data_linha NAME) RETURNS void
LANGUAGE plpgsql VOLATILE AS $$
DECLARE
    v_chaves TEXT;
    v_presentes TEXT;
BEGIN
    SELECT string_agg(format('%I', c), ', '), string_agg(format('%I IS NOT NULL', c), ' AND ')
      INTO v_chaves, v_presentes
      FROM unnest(string_to_array(p_chaves, ',')) c;
    EXECUTE format('DELETE FROM %s', p_saldos);
    EXECUTE format('INSERT INTO %1$s (%2$s, %3$I, %4$I)
                    SELECT %2$s, COALESCE(SUM(%6$I), 0), MAX(%7$I) FROM %5$s WHERE %8$s GROUP BY %2$s',
                   p_saldos, v_chaves, p_total, p_data, p_linhas, p_valor, p_data_linha, v_presentes);
END
$$;

CREATE OR REPLACE FUNCTION kalmo_ven.conta_corrente_entidade_saldo() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
    IF TG_OP <> 'INSERT' THEN
        UPDATE kalmo_ven.saldo_conta_corrente_entidade s SET saldo = s.saldo - o.valor
          FROM (SELECT a.id_entidade, a.codigo_empresa, a.tipo, SUM(a.valor_saldo) AS valor
                  FROM antigos a GROUP BY a.id_entidade, a.codigo_empresa, a.tipo) o
         WHERE s.id_entidade = o.id_entidade AND s.codigo_empresa = o.codigo_empresa AND s.tipo = o.tipo;
    END IF;
    IF TG_OP <> 'DELETE' THEN
        INSERT INTO kalmo_ven.saldo_conta_corrente_entidade AS s
               (id_entidade, codigo_empresa, tipo, saldo, data_ultimo_lancamento)
        SELECT n.id_entidade, n.codigo_empresa, n.tipo, SUM(n.valor_saldo), MAX(n.data)
          FROM novos n
         WHERE n.id_entidade IS NOT NULL AND n.codigo_empresa IS NOT NULL AND n.tipo IS NOT NULL
         GROUP BY n.id_entidade, n.codigo_empresa, n.tipo
        ON CONFLICT (id_entidade, codigo_empresa, tipo) DO UPDATE
           SET saldo = s.saldo + EXCLUDED.saldo,
               data_ultimo_lancamento = GREATEST(s.data_ultimo_lancamento, EXCLUDED.data_ultimo_lancamento);
    END IF;
    RETURN NULL;
END
$$;

CREATE OR REPLACE FUNCTION kalmo_fin.conta_corrente_agente_saldo() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
    IF TG_OP <> 'INSERT' THEN
        UPDATE kalmo_fin.saldo_conta_corrente_agente s SET saldo = s.saldo - o.valor
          FROM (SELECT a.codigo_representante, a.codigo_empresa, SUM(a.valor_saldo) AS valor
                  FROM antigos a GROUP BY a.codigo_representante, a.codigo_empresa) o
         WHERE s.codigo_representante = o.codigo_representante AND s.codigo_empresa = o.codigo_empresa;
    END IF;
    IF TG_OP <> 'DELETE' THEN
        INSERT INTO kalmo_fin.saldo_conta_corrente_agente AS s
               (codigo_representante, codigo_empresa, saldo, data_ultimo_lancamento)
        SELECT n.codigo_representante, n.codigo_empresa, SUM(n.valor_saldo), MAX(n.data)
          FROM novos n
         WHERE n.codigo_representante IS NOT NULL AND n.codigo_empresa IS NOT NULL
         GROUP BY n.codigo_representante, n.codigo_empresa
        ON CONFLICT (codigo_representante, codigo_empresa) DO UPDATE
           SET saldo = s.saldo + EXCLUDED.saldo,
               data_ultimo_lancamento = GREATEST(s.data_ultimo_lancamento, EXCLUDED.data_ultimo_lancamento);
    END IF;
    RETURN NULL;
END
$$;

-- One trigger per event, each with the transition tables its event has.
DO $$
DECLARE
    v RECORD;
BEGIN
    FOR v IN SELECT * FROM (VALUES
            ('kalmo_ven.conta_corrente_entidade', 'conta_corrente_entidade', 'kalmo_ven.conta_corrente_entidade_saldo'),
            ('kalmo_fin.conta_corrente_agente', 'conta_corrente_agente', 'kalmo_fin.conta_corrente_agente_saldo'))
            AS t (tabela, nome, funcao) LOOP
        EXECUTE format('CREATE OR REPLACE TRIGGER %s_saldo_i AFTER INSERT ON %s '
                       'REFERENCING NEW TABLE AS novos FOR EACH STATEMENT EXECUTE FUNCTION %s()',
                       v.nome, v.tabela, v.funcao);
        EXECUTE format('CREATE OR REPLACE TRIGGER %s_saldo_u AFTER UPDATE ON %s '
                       'REFERENCING OLD TABLE AS antigos NEW TABLE AS novos FOR EACH STATEMENT '
                       'EXECUTE FUNCTION %s()', v.nome, v.tabela, v.funcao);
        EXECUTE format('CREATE OR REPLACE TRIGGER %s_saldo_d AFTER DELETE ON %s '
                       'REFERENCING OLD TABLE AS antigos FOR EACH STATEMENT EXECUTE FUNCTION %s()',
                       v.nome, v.tabela, v.funcao);
    END LOOP;
END
$$;
CREATE OR REPLACE TRIGGER conta_corrente_entidade_zera
    AFTER TRUNCATE ON kalmo_ven.conta_corrente_entidade
    FOR EACH STATEMENT EXECUTE FUNCTION kalmo_fin.zera_totais(
        'kalmo_ven.saldo_conta_corrente_entidade', 'id_entidade,codigo_empresa,tipo', 'saldo',
        'data_ultimo_lancamento', 'kalmo_ven.conta_corrente_entidade', 'valor_saldo', 'data', 'saldos');
CREATE OR REPLACE TRIGGER conta_corrente_agente_zera
    AFTER TRUNCATE ON kalmo_fin.conta_corrente_agente
    FOR EACH STATEMENT EXECUTE FUNCTION kalmo_fin.zera_totais(
        'kalmo_fin.saldo_conta_corrente_agente', 'codigo_representante,codigo_empresa', 'saldo',
        'data_ultimo_lancamento', 'kalmo_fin.conta_corrente_agente', 'valor_saldo', 'data', 'saldos');

-- Each cattle purchase order keeps the day of its first settlement that stands (data_acerto: not
-- cancelled, with a payable of its own or of its producer's invoice other than a complementary
-- one), null while it has none: the cattle forecast reads only the orders open at its base date
-- (none, or settled after it) through the index. The day is worked out anew for the orders a
-- write touches (a settlement, its payables and invoices, the invoices' payables, a payable), by
-- the triggers below.
ALTER TABLE kalmo_pec.ordem_compra_gado ADD COLUMN IF NOT EXISTS data_acerto DATE;
CREATE INDEX IF NOT EXISTS ix_ordem_compra_gado_acerto ON kalmo_pec.ordem_compra_gado (data_acerto)
    WHERE situacao <> 'CA';
CREATE INDEX IF NOT EXISTS ix_acerto_forma_pagamento_titulo ON kalmo_pec.acerto_forma_pagamento (sequencial_titulo_pagar);
CREATE INDEX IF NOT EXISTS ix_acerto_nota_fiscal_nota ON kalmo_pec.acerto_nota_fiscal (sequencial_nota_entrada);

CREATE OR REPLACE FUNCTION kalmo_pec.data_acerto_ordem(p_ordem BIGINT) RETURNS DATE
LANGUAGE plpgsql STABLE PARALLEL SAFE
SET plan_cache_mode = force_custom_plan AS $$
DECLARE
    v RECORD;
    l RECORD;
BEGIN
    -- The order's settlements in date order, and their links, each a search of an index by key.
    FOR v IN SELECT a.id_acerto, a.data FROM kalmo_pec.acerto a
              WHERE a.id_ordem_compra_gado = p_ordem AND a.cancelado = 0 AND a.data IS NOT NULL
              ORDER BY a.data LOOP
        FOR l IN SELECT afp.sequencial_titulo_pagar FROM kalmo_pec.acerto_forma_pagamento afp
                  WHERE afp.id_acerto = v.id_acerto LOOP
            IF EXISTS (SELECT 1 FROM kalmo_fin.titulo_pagar tp
                        WHERE tp.sequencial_titulo_pagar = l.sequencial_titulo_pagar) THEN
                RETURN v.data;
            END IF;
        END LOOP;
        FOR l IN SELECT vn.sequencial_titulo_pagar FROM kalmo_pec.acerto_nota_fiscal anf
                   JOIN kalmo_mat.vencimentos_nota vn ON vn.sequencial_nota_entrada = anf.sequencial_nota_entrada
                  WHERE anf.id_acerto = v.id_acerto AND anf.tipo_nota <> 'C' LOOP
            IF EXISTS (SELECT 1 FROM kalmo_fin.titulo_pagar tp
                        WHERE tp.sequencial_titulo_pagar = l.sequencial_titulo_pagar) THEN
                RETURN v.data;
            END IF;
        END LOOP;
    END LOOP;
    RETURN NULL;
END
$$;

-- The orders given (all with null) get their day anew where it differs.
CREATE OR REPLACE FUNCTION kalmo_pec.refaz_data_acerto(p_ordens INTEGER[]) RETURNS void
LANGUAGE plpgsql VOLATILE AS $$
DECLARE
    v_ordem INTEGER;
    v_data DATE;
BEGIN
    IF p_ordens IS NULL THEN
        -- Every order at once: the settlements that stand, joined as sets.
        UPDATE kalmo_pec.ordem_compra_gado o SET data_acerto = d.data
          FROM (SELECT x.id_ordem_compra_gado, s.data
                  FROM kalmo_pec.ordem_compra_gado x
                  LEFT JOIN (SELECT a.id_ordem_compra_gado, MIN(a.data) AS data
                               FROM kalmo_pec.acerto a
                              WHERE a.cancelado = 0
                                AND (a.id_acerto IN (SELECT afp.id_acerto FROM kalmo_pec.acerto_forma_pagamento afp
                                                       JOIN kalmo_fin.titulo_pagar tp
                                                         ON tp.sequencial_titulo_pagar = afp.sequencial_titulo_pagar)
                                     OR a.id_acerto IN (SELECT anf.id_acerto FROM kalmo_pec.acerto_nota_fiscal anf
                                                          JOIN kalmo_mat.vencimentos_nota vn
                                                            ON vn.sequencial_nota_entrada = anf.sequencial_nota_entrada
                                                          JOIN kalmo_fin.titulo_pagar tp
                                                            ON tp.sequencial_titulo_pagar = vn.sequencial_titulo_pagar
                                                         WHERE anf.tipo_nota <> 'C'))
                              GROUP BY a.id_ordem_compra_gado) s
                    ON s.id_ordem_compra_gado = x.id_ordem_compra_gado) d
         WHERE o.id_ordem_compra_gado = d.id_ordem_compra_gado AND o.data_acerto IS DISTINCT FROM d.data;
        RETURN;
    END IF;
    FOREACH v_ordem IN ARRAY p_ordens LOOP
        v_data := kalmo_pec.data_acerto_ordem(v_ordem);
        UPDATE kalmo_pec.ordem_compra_gado SET data_acerto = v_data
         WHERE id_ordem_compra_gado = v_ordem AND data_acerto IS DISTINCT FROM v_data;
    END LOOP;
END
$$;

-- The orders a row of each table touches (OLD's and NEW's), one order row each: row triggers,
-- each looking up its row's links by index. An order written after its settlements gets its day
-- as it is written.
CREATE OR REPLACE FUNCTION kalmo_pec.ordem_data_acerto() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM kalmo_pec.refaz_data_acerto(ARRAY[NEW.id_ordem_compra_gado]);
    RETURN NULL;
END
$$;

CREATE OR REPLACE FUNCTION kalmo_pec.acerto_data_acerto() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
    IF TG_OP <> 'DELETE' THEN
        PERFORM kalmo_pec.refaz_data_acerto(ARRAY[NEW.id_ordem_compra_gado]);
    END IF;
    IF TG_OP <> 'INSERT' THEN
        PERFORM kalmo_pec.refaz_data_acerto(ARRAY[OLD.id_ordem_compra_gado]);
    END IF;
    RETURN NULL;
END
$$;

CREATE OR REPLACE FUNCTION kalmo_pec.acerto_filho_data_acerto() RETURNS trigger
LANGUAGE plpgsql
SET plan_cache_mode = force_custom_plan AS $$
BEGIN
    IF TG_OP <> 'DELETE' THEN
        PERFORM kalmo_pec.refaz_data_acerto(ARRAY(
            SELECT a.id_ordem_compra_gado FROM kalmo_pec.acerto a WHERE a.id_acerto = NEW.id_acerto));
    END IF;
    IF TG_OP <> 'INSERT' THEN
        PERFORM kalmo_pec.refaz_data_acerto(ARRAY(
            SELECT a.id_ordem_compra_gado FROM kalmo_pec.acerto a WHERE a.id_acerto = OLD.id_acerto));
    END IF;
    RETURN NULL;
END
$$;

-- Most invoices and payables belong to no cattle settlement: a search of the index by the row's key
-- says so first, before the query that gathers the orders. These functions plan their queries for
-- each call (plan_cache_mode), but for the payables' (one search of an index, whatever the plan; a
-- plan for each of them costs more than the search): a plan kept from the first call of a load,
-- made for tables still empty and without statistics, reads whole tables on every later call.
CREATE OR REPLACE FUNCTION kalmo_pec.vencimentos_nota_data_acerto() RETURNS trigger
LANGUAGE plpgsql
SET plan_cache_mode = force_custom_plan AS $$
BEGIN
    IF NOT EXISTS (SELECT 1 FROM kalmo_pec.acerto_nota_fiscal anf
                    WHERE anf.sequencial_nota_entrada = NEW.sequencial_nota_entrada)
       AND (TG_OP = 'INSERT' OR NOT EXISTS (SELECT 1 FROM kalmo_pec.acerto_nota_fiscal anf
                                             WHERE anf.sequencial_nota_entrada = OLD.sequencial_nota_entrada)) THEN
        RETURN NULL;
    END IF;
    IF TG_OP <> 'DELETE' THEN
        PERFORM kalmo_pec.refaz_data_acerto(ARRAY(
            SELECT a.id_ordem_compra_gado FROM kalmo_pec.acerto_nota_fiscal anf
              JOIN kalmo_pec.acerto a ON a.id_acerto = anf.id_acerto
             WHERE anf.sequencial_nota_entrada = NEW.sequencial_nota_entrada));
    END IF;
    IF TG_OP <> 'INSERT' THEN
        PERFORM kalmo_pec.refaz_data_acerto(ARRAY(
            SELECT a.id_ordem_compra_gado FROM kalmo_pec.acerto_nota_fiscal anf
              JOIN kalmo_pec.acerto a ON a.id_acerto = anf.id_acerto
             WHERE anf.sequencial_nota_entrada = OLD.sequencial_nota_entrada));
    END IF;
    RETURN NULL;
END
$$;

CREATE OR REPLACE FUNCTION kalmo_pec.titulo_pagar_data_acerto() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
    v_titulo BIGINT := CASE WHEN TG_OP = 'DELETE' THEN OLD.sequencial_titulo_pagar
                            ELSE NEW.sequencial_titulo_pagar END;
BEGIN
    IF NOT EXISTS (SELECT 1 FROM kalmo_pec.acerto_forma_pagamento afp WHERE afp.sequencial_titulo_pagar = v_titulo)
       AND NOT EXISTS (SELECT 1 FROM kalmo_mat.vencimentos_nota vn
                        WHERE vn.sequencial_titulo_pagar = v_titulo
                          AND EXISTS (SELECT 1 FROM kalmo_pec.acerto_nota_fiscal anf
                                       WHERE anf.sequencial_nota_entrada = vn.sequencial_nota_entrada)) THEN
        RETURN NULL;
    END IF;
    PERFORM kalmo_pec.refaz_data_acerto(ARRAY(
        SELECT a.id_ordem_compra_gado FROM kalmo_pec.acerto_forma_pagamento afp
          JOIN kalmo_pec.acerto a ON a.id_acerto = afp.id_acerto
         WHERE afp.sequencial_titulo_pagar = v_titulo
        UNION
        SELECT a.id_ordem_compra_gado FROM kalmo_mat.vencimentos_nota vn
          JOIN kalmo_pec.acerto_nota_fiscal anf ON anf.sequencial_nota_entrada = vn.sequencial_nota_entrada
          JOIN kalmo_pec.acerto a ON a.id_acerto = anf.id_acerto
         WHERE vn.sequencial_titulo_pagar = v_titulo));
    RETURN NULL;
END
$$;

-- After a TRUNCATE of any of them: every order's day anew.
CREATE OR REPLACE FUNCTION kalmo_pec.zera_data_acerto() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM kalmo_pec.refaz_data_acerto(NULL);
    RETURN NULL;
END
$$;

-- A payable's updates are left out: the kept totals update it on every settlement, and its key
-- does not change.
DO $$
DECLARE
    v RECORD;
BEGIN
    FOR v IN SELECT * FROM (VALUES
            ('kalmo_pec.acerto', 'acerto', 'kalmo_pec.acerto_data_acerto'),
            ('kalmo_pec.acerto_forma_pagamento', 'acerto_forma_pagamento', 'kalmo_pec.acerto_filho_data_acerto'),
            ('kalmo_pec.acerto_nota_fiscal', 'acerto_nota_fiscal', 'kalmo_pec.acerto_filho_data_acerto'),
            ('kalmo_mat.vencimentos_nota', 'vencimentos_nota', 'kalmo_pec.vencimentos_nota_data_acerto'),
            ('kalmo_fin.titulo_pagar', 'titulo_pagar', 'kalmo_pec.titulo_pagar_data_acerto'))
            AS t (tabela, nome, funcao) LOOP
        EXECUTE format('CREATE OR REPLACE TRIGGER %s_data_acerto AFTER INSERT OR %s DELETE ON %s '
                       'FOR EACH ROW EXECUTE FUNCTION %s()',
                       v.nome, CASE WHEN v.nome = 'titulo_pagar' THEN '' ELSE 'UPDATE OR' END,
                       v.tabela, v.funcao);
        EXECUTE format('CREATE OR REPLACE TRIGGER %s_data_acerto_t AFTER TRUNCATE ON %s '
                       'FOR EACH STATEMENT EXECUTE FUNCTION kalmo_pec.zera_data_acerto()',
                       v.nome, v.tabela);
    END LOOP;
END
$$;
CREATE OR REPLACE TRIGGER ordem_compra_gado_data_acerto AFTER INSERT ON kalmo_pec.ordem_compra_gado
    FOR EACH ROW EXECUTE FUNCTION kalmo_pec.ordem_data_acerto();

-- Turns off (false) or on (true) the triggers that keep the accounts' sums and the cattle orders'
-- days, for a load in one transaction (hostdb::beginLoad and endLoad), which then works them all
-- out at once.
CREATE OR REPLACE FUNCTION kalmo_fin.liga_gatilhos_carga(p_ligar BOOLEAN) RETURNS void
LANGUAGE plpgsql VOLATILE AS $$
DECLARE
    v RECORD;
BEGIN
    FOR v IN SELECT * FROM (VALUES
            ('kalmo_pec.ordem_compra_gado', 'ordem_compra_gado_data_acerto'),
            ('kalmo_pec.acerto', 'acerto_data_acerto'),
            ('kalmo_pec.acerto_forma_pagamento', 'acerto_forma_pagamento_data_acerto'),
            ('kalmo_pec.acerto_nota_fiscal', 'acerto_nota_fiscal_data_acerto'),
            ('kalmo_mat.vencimentos_nota', 'vencimentos_nota_data_acerto'),
            ('kalmo_fin.titulo_pagar', 'titulo_pagar_data_acerto'),
            ('kalmo_ven.conta_corrente_entidade', 'conta_corrente_entidade_saldo_i'),
            ('kalmo_ven.conta_corrente_entidade', 'conta_corrente_entidade_saldo_u'),
            ('kalmo_ven.conta_corrente_entidade', 'conta_corrente_entidade_saldo_d'),
            ('kalmo_fin.conta_corrente_agente', 'conta_corrente_agente_saldo_i'),
            ('kalmo_fin.conta_corrente_agente', 'conta_corrente_agente_saldo_u'),
            ('kalmo_fin.conta_corrente_agente', 'conta_corrente_agente_saldo_d'))
            AS t (tabela, gatilho) LOOP
        EXECUTE format('ALTER TABLE %s %s TRIGGER %I', v.tabela,
                       CASE WHEN p_ligar THEN 'ENABLE' ELSE 'DISABLE' END, v.gatilho);
    END LOOP;
END
$$;

-- The sums and days of a database written before them, or with the triggers off.
DO $$
BEGIN
    PERFORM kalmo_fin.refaz_saldos('kalmo_ven.saldo_conta_corrente_entidade', 'id_entidade,codigo_empresa,tipo',
        'saldo', 'data_ultimo_lancamento', 'kalmo_ven.conta_corrente_entidade', 'valor_saldo', 'data');
    PERFORM kalmo_fin.refaz_saldos('kalmo_fin.saldo_conta_corrente_agente', 'codigo_representante,codigo_empresa',
        'saldo', 'data_ultimo_lancamento', 'kalmo_fin.conta_corrente_agente', 'valor_saldo', 'data');
    PERFORM kalmo_pec.refaz_data_acerto(NULL);
END
$$;

-- ---------------------------------------------------------------------------------------------
-- Financial routines

-- The report calls the routines below once per document or entity over whole tables, so what a
-- call costs is paid hundreds of thousands of times. A routine that reads a table cannot be
-- inlined into the calling query: each call runs at least one small query of its own, and a sum
-- over the document's settlements is a second one with an aggregate, which costs as much again.
-- So the open and updated values read the document's row alone (its running totals, below) when
-- the base date is on or after its latest settlement or correction, and sum the rows dated up to
-- the base date only when it is earlier. They are PL/pgSQL, which keeps the plans of its queries
-- for the session and takes the second query only when it is needed. saldo_anterior and
-- RETORNA_DATA_FECHAMENTO are PL/pgSQL too; a null base date takes its own query rather than an
-- "IS NULL OR" condition, so each plan searches the index by key and date.
-- RETORNA_DATA_FECHAMENTO keeps one generic plan per query (plan_cache_mode): left to choose,
-- PostgreSQL planned its queries again on every call, which cost more than running them.
--
-- All are PARALLEL SAFE, so a scan that calls them once per row can be shared among parallel
-- workers. PostgreSQL gives a table smaller than min_parallel_table_scan_size (8 MB, some 90,000
-- payables) no worker of its own accord, whatever its rows cost; the titles, whose scans call the
-- open and updated values for every row, are given two. The planner still weighs each scan: one
-- that calls no routine stays in one process. The routines keep the default COST: a higher one
-- would be nearer what a call takes, but it lifts the estimate of a report over jit_above_cost,
-- and compiling the report's expressions costs more than it saves.
ALTER TABLE kalmo_fin.titulo_receber SET (parallel_workers = 2);
ALTER TABLE kalmo_fin.titulo_pagar SET (parallel_workers = 2);

-- The first business day on or after the date: Saturdays, Sundays and the company's holidays
-- (kalmo_fin.feriado) move it forward, at most 366 days.
CREATE OR REPLACE FUNCTION kalmo_fin.pkg_financeiro__vencimento_prorrogado(p_empresa BIGINT, p_data TIMESTAMP)
RETURNS DATE
LANGUAGE plpgsql STABLE PARALLEL SAFE AS $$
DECLARE
    v_data DATE := CAST(p_data AS DATE);
    v_passos INTEGER := 0;
BEGIN
    IF v_data IS NULL THEN
        RETURN NULL;
    END IF;
    -- Weekends are decided without reading the table; only weekdays look for a holiday.
    WHILE v_passos < 366 LOOP
        IF extract(isodow FROM v_data) >= 6 THEN
            v_data := v_data + 1;
        ELSIF p_empresa IS NOT NULL
              AND EXISTS (SELECT 1 FROM kalmo_fin.feriado f
                           WHERE f.codigo_empresa = p_empresa AND f.data = v_data) THEN
            v_data := v_data + 1;
        ELSE
            RETURN v_data;
        END IF;
        v_passos := v_passos + 1;
    END LOOP;
    RETURN v_data;
END
$$;

-- Local value of one unit of the index on the date: its latest quote on or before the date
-- (the latest of all without a date), 1 without a quote.
CREATE OR REPLACE FUNCTION kalmo_fin.valor_indice(p_indice BIGINT, p_data TIMESTAMP) RETURNS NUMERIC
LANGUAGE sql STABLE PARALLEL SAFE AS $$
    SELECT COALESCE((SELECT c.valor FROM kalmo_fin.cotacao_indice c
                      WHERE c.codigo_indice = p_indice
                        AND (p_data IS NULL OR c.data <= CAST(p_data AS DATE))
                      ORDER BY c.data DESC LIMIT 1), 1)
$$;

-- Face value less the settlements dated up to the base date (all without a date), never below 0;
-- 0 for a title that does not exist.
CREATE OR REPLACE FUNCTION kalmo_fin.pkg_titulo_receber__valor_aberto(p_titulo BIGINT, p_data TIMESTAMP)
RETURNS NUMERIC
LANGUAGE plpgsql STABLE PARALLEL SAFE AS $$
DECLARE
    v_data DATE := CAST(p_data AS DATE);
    v_valor NUMERIC;
    v_baixado NUMERIC;
    v_ultima DATE;
BEGIN
    SELECT t.valor, t.valor_baixado, t.data_ultima_baixa INTO v_valor, v_baixado, v_ultima
      FROM kalmo_fin.titulo_receber t
     WHERE t.sequencial_titulo_receber = p_titulo;
    IF NOT FOUND THEN
        RETURN 0;
    END IF;
    IF v_ultima > v_data THEN
        SELECT COALESCE(SUM(b.valor_baixa), 0) INTO v_baixado FROM kalmo_fin.baixa_titulo_receber b
         WHERE b.sequencial_titulo_receber = p_titulo AND b.data_baixa <= v_data;
    END IF;
    RETURN GREATEST(0, COALESCE(v_valor, 0) - v_baixado);
END
$$;

-- Face value less payments plus corrections, both dated up to the base date (all without a date),
-- never below 0, in local currency: times the title's index on the base date (its latest quote on
-- or before it, the latest of all without a date, 1 without a quote), rounded to cents; 0 for a
-- title that does not exist.
CREATE OR REPLACE FUNCTION kalmo_fin.pkg_titulo_pagar__valor_atualizado(p_titulo BIGINT, p_data TIMESTAMP)
RETURNS NUMERIC
LANGUAGE plpgsql STABLE PARALLEL SAFE AS $$
DECLARE
    v_data DATE := CAST(p_data AS DATE);
    v_valor NUMERIC;
    v_indice BIGINT;
    v_baixado NUMERIC;
    v_ultima_baixa DATE;
    v_corrigido NUMERIC;
    v_ultima_correcao DATE;
    v_cotacao NUMERIC;
BEGIN
    SELECT t.valor, t.codigo_indice, t.valor_baixado, t.data_ultima_baixa, t.valor_corrigido,
           t.data_ultima_correcao
      INTO v_valor, v_indice, v_baixado, v_ultima_baixa, v_corrigido, v_ultima_correcao
      FROM kalmo_fin.titulo_pagar t
     WHERE t.sequencial_titulo_pagar = p_titulo;
    IF NOT FOUND THEN
        RETURN 0;
    END IF;
    IF v_ultima_baixa > v_data THEN
        SELECT COALESCE(SUM(b.valor_baixa), 0) INTO v_baixado FROM kalmo_fin.baixa_titulo_pagar b
         WHERE b.sequencial_titulo_pagar = p_titulo AND b.data_baixa <= v_data;
    END IF;
    IF v_ultima_correcao > v_data THEN
        SELECT COALESCE(SUM(c.valor_correcao), 0) INTO v_corrigido FROM kalmo_fin.correcao_titulo_pagar c
         WHERE c.sequencial_titulo_pagar = p_titulo AND c.data_correcao <= v_data;
    END IF;
    IF v_indice IS NULL THEN
        v_cotacao := 1;
    ELSIF v_data IS NULL THEN
        SELECT q.valor INTO v_cotacao FROM kalmo_fin.cotacao_indice q
         WHERE q.codigo_indice = v_indice ORDER BY q.data DESC LIMIT 1;
    ELSE
        SELECT q.valor INTO v_cotacao FROM kalmo_fin.cotacao_indice q
         WHERE q.codigo_indice = v_indice AND q.data <= v_data ORDER BY q.data DESC LIMIT 1;
    END IF;
    RETURN round(GREATEST(0, COALESCE(v_valor, 0) - v_baixado + v_corrigido) * COALESCE(v_cotacao, 1), 2);
END
$$;

-- Open value of a payable whatever the date: face value less all its payments, never below 0.
CREATE OR REPLACE FUNCTION kalmo_fin.valor_aberto(p_titulo BIGINT) RETURNS NUMERIC
LANGUAGE sql STABLE PARALLEL SAFE AS $$
    SELECT COALESCE((SELECT GREATEST(0, COALESCE(t.valor, 0) - t.valor_baixado)
                       FROM kalmo_fin.titulo_pagar t
                      WHERE t.sequencial_titulo_pagar = p_titulo), 0)
$$;

CREATE OR REPLACE FUNCTION kalmo_fin.pkg_cheque_pre__valor_aberto(p_cheque BIGINT, p_data TIMESTAMP)
RETURNS NUMERIC
LANGUAGE plpgsql STABLE PARALLEL SAFE AS $$
DECLARE
    v_data DATE := CAST(p_data AS DATE);
    v_valor NUMERIC;
    v_baixado NUMERIC;
    v_ultima DATE;
BEGIN
    SELECT c.valor, c.valor_baixado, c.data_ultima_baixa INTO v_valor, v_baixado, v_ultima
      FROM kalmo_fin.cheque_pre c
     WHERE c.sequencial_cheque_pre = p_cheque;
    IF NOT FOUND THEN
        RETURN 0;
    END IF;
    IF v_ultima > v_data THEN
        SELECT COALESCE(SUM(b.valor_baixa), 0) INTO v_baixado FROM kalmo_fin.baixa_cheque_pre b
         WHERE b.sequencial_cheque_pre = p_cheque AND b.data_baixa <= v_data;
    END IF;
    RETURN GREATEST(0, COALESCE(v_valor, 0) - v_baixado);
END
$$;

-- Balance of a bank account before the date, in the account's currency: its saldo_inicial plus
-- credits less debits of the daily rows dated before the date (all rows without a date). The
-- account keeps the sum of all its rows (saldo_movimentos), so the rows read are those from the
-- date on, not the years before it.
CREATE OR REPLACE FUNCTION kalmo_fin.saldo_anterior(p_conta BIGINT, p_data TIMESTAMP) RETURNS NUMERIC
LANGUAGE plpgsql STABLE PARALLEL SAFE AS $$
DECLARE
    v_saldo NUMERIC;
BEGIN
    SELECT COALESCE(c.saldo_inicial, 0) + c.saldo_movimentos INTO v_saldo
      FROM kalmo_fin.conta_corrente c
     WHERE c.sequencial_conta_corrente = p_conta;
    IF p_data IS NULL THEN
        RETURN COALESCE(v_saldo, 0);
    END IF;
    RETURN COALESCE(v_saldo, 0)
         - COALESCE((SELECT SUM(s.valor_movimento) FROM kalmo_fin.saldo_conta s
                      WHERE s.sequencial_conta_corrente = p_conta
                        AND s.data >= CAST(p_data AS DATE)), 0);
END
$$;

CREATE OR REPLACE FUNCTION kalmo_fin.total_pagar_eletronico(p_pagamento BIGINT) RETURNS NUMERIC
LANGUAGE sql STABLE PARALLEL SAFE AS $$
    SELECT COALESCE((SELECT SUM(i.valor) FROM kalmo_fin.item_pagamento_eletronico i
                      WHERE i.sequencial_pagamento = p_pagamento), 0)
$$;

-- Closing of freight and commission accounts. The rule of kalmo_fin.fechamento_comissao_frete for
-- the company, kind and entity (or, failing that, for the company and kind) cuts the balance on
-- day dia_fechamento of the month; mode SALDO gives the latest cut-off on or before the base
-- date, mode DATA that cut-off plus dias_pagamento. Without a rule both give the base date;
-- another mode gives null.
CREATE OR REPLACE FUNCTION kalmo_fin.pkg_fechamento_comissao_frete__retorna_data_fechamento(
    p_empresa BIGINT, p_entidade BIGINT, p_tipo VARCHAR, p_data TIMESTAMP, p_modo VARCHAR)
RETURNS DATE
LANGUAGE plpgsql STABLE PARALLEL SAFE
SET plan_cache_mode = force_generic_plan AS $$
DECLARE
    v_base DATE := CAST(p_data AS DATE);
    v_modo VARCHAR := upper(p_modo);
    v_tipo VARCHAR := upper(p_tipo);
    v_dia INTEGER;
    v_prazo INTEGER;
    v_corte DATE;
BEGIN
    IF v_base IS NULL OR v_modo IS NULL OR v_modo NOT IN ('DATA', 'SALDO') THEN
        RETURN NULL;
    END IF;
    -- The entity's own rule, else the company's; each is one search of the index by its key.
    SELECT f.dia_fechamento, COALESCE(f.dias_pagamento, 0) INTO v_dia, v_prazo
      FROM kalmo_fin.fechamento_comissao_frete f
     WHERE f.codigo_empresa = p_empresa AND f.tipo_fechamento = v_tipo AND f.id_entidade = p_entidade
     LIMIT 1;
    IF NOT FOUND THEN
        SELECT f.dia_fechamento, COALESCE(f.dias_pagamento, 0) INTO v_dia, v_prazo
          FROM kalmo_fin.fechamento_comissao_frete f
         WHERE f.codigo_empresa = p_empresa AND f.tipo_fechamento = v_tipo AND f.id_entidade IS NULL
         LIMIT 1;
        IF NOT FOUND THEN
            RETURN v_base;
        END IF;
    END IF;
    -- The cut-off on day v_dia of the base date's month, or of the month before.
    v_corte := CAST(date_trunc('month', v_base) AS DATE) + (v_dia - 1);
    IF v_corte > v_base THEN
        v_corte := CAST(date_trunc('month', v_base) - interval '1 month' AS DATE) + (v_dia - 1);
    END IF;
    IF v_modo = 'SALDO' THEN
        RETURN v_corte;
    END IF;
    RETURN v_corte + v_prazo;
END
$$;

-- What is owed to an entity on its freight or commission account (kind FG or CG) of the company
-- up to the cut-off: entries of nature C less those of nature D, dated on or before it. With a
-- date, the account's kept sum less the entries after it (none when the date is on or after the
-- latest entry); without one, every entry (those without a date too).
CREATE OR REPLACE FUNCTION kalmo_ven.pkg_saldo_entidade__saldo_anterior(
    p_entidade BIGINT, p_data TIMESTAMP, p_empresa BIGINT, p_tipo VARCHAR)
RETURNS NUMERIC
LANGUAGE plpgsql STABLE PARALLEL SAFE AS $$
DECLARE
    v_data DATE := CAST(p_data AS DATE);
    v_tipo VARCHAR := upper(p_tipo);
    v_saldo NUMERIC;
    v_ultimo DATE;
BEGIN
    IF v_data IS NULL THEN
        RETURN (SELECT COALESCE(SUM(CASE WHEN c.natureza = 'D' THEN -c.valor ELSE c.valor END), 0)
                  FROM kalmo_ven.conta_corrente_entidade c
                 WHERE c.id_entidade = p_entidade AND c.codigo_empresa = p_empresa AND c.tipo = v_tipo);
    END IF;
    SELECT s.saldo, s.data_ultimo_lancamento INTO v_saldo, v_ultimo
      FROM kalmo_ven.saldo_conta_corrente_entidade s
     WHERE s.id_entidade = p_entidade AND s.codigo_empresa = p_empresa AND s.tipo = v_tipo;
    IF NOT FOUND THEN
        RETURN 0;
    END IF;
    IF v_ultimo > v_data THEN
        v_saldo := v_saldo - COALESCE((SELECT SUM(c.valor_saldo) FROM kalmo_ven.conta_corrente_entidade c
                                        WHERE c.id_entidade = p_entidade AND c.codigo_empresa = p_empresa
                                          AND c.tipo = v_tipo AND c.data > v_data), 0);
    END IF;
    RETURN v_saldo;
END
$$;

-- As the entity's, for a representative's commission account of the company.
CREATE OR REPLACE FUNCTION kalmo_fin.pkg_saldo_representante__saldo_anterior(
    p_representante BIGINT, p_data TIMESTAMP, p_empresa BIGINT)
RETURNS NUMERIC
LANGUAGE plpgsql STABLE PARALLEL SAFE AS $$
DECLARE
    v_data DATE := CAST(p_data AS DATE);
    v_saldo NUMERIC;
    v_ultimo DATE;
BEGIN
    IF v_data IS NULL THEN
        RETURN (SELECT COALESCE(SUM(CASE WHEN c.natureza = 'D' THEN -c.valor ELSE c.valor END), 0)
                  FROM kalmo_fin.conta_corrente_agente c
                 WHERE c.codigo_representante = p_representante AND c.codigo_empresa = p_empresa);
    END IF;
    SELECT s.saldo, s.data_ultimo_lancamento INTO v_saldo, v_ultimo
      FROM kalmo_fin.saldo_conta_corrente_agente s
     WHERE s.codigo_representante = p_representante AND s.codigo_empresa = p_empresa;
    IF NOT FOUND THEN
        RETURN 0;
    END IF;
    IF v_ultimo > v_data THEN
        v_saldo := v_saldo - COALESCE((SELECT SUM(c.valor_saldo) FROM kalmo_fin.conta_corrente_agente c
                                        WHERE c.codigo_representante = p_representante
                                          AND c.codigo_empresa = p_empresa AND c.data > v_data), 0);
    END IF;
    RETURN v_saldo;
END
$$;

-- Display name of a supplier: kind F gives the trade name (the company name without one), any
-- other kind the company name; null for an unknown supplier.
CREATE OR REPLACE FUNCTION kalmo_mat.pkg_fornecedor__descricao_fornecedor(p_fornecedor BIGINT, p_tipo VARCHAR)
RETURNS VARCHAR
LANGUAGE sql STABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN upper(p_tipo) = 'F' THEN COALESCE(f.nome_fantasia, f.razao_social)
                ELSE f.razao_social END
      FROM kalmo_mat.fornecedor f
     WHERE f.codigo_fornecedor = p_fornecedor
$$;

-- ---------------------------------------------------------------------------------------------
-- Online accounting posting
--
-- contabiliza checks a stored posting of kalmo_fis.lancamento_contabil: consistent, it is marked
-- posted (situacao C); inconsistent, the session remembers it as its last refused posting and the
-- call fails with a message that begins with CTB_ONLINE. The refusal aborts the transaction, so
-- the memory must outlive a rollback: it is a session-level advisory lock (class 7301, object the
-- posting's id), which PostgreSQL keeps across rollbacks. grava_inconsistencia writes the
-- inconsistencies of the remembered posting, zera_inconsistencia forgets it.

CREATE OR REPLACE FUNCTION kalmo_fis.pkg_contabilizacao__inconsistencias(p_lancamento BIGINT)
RETURNS SETOF VARCHAR
LANGUAGE plpgsql STABLE AS $$
DECLARE
    l kalmo_fis.lancamento_contabil%ROWTYPE;
BEGIN
    SELECT * INTO l FROM kalmo_fis.lancamento_contabil WHERE id_lancamento = p_lancamento;
    IF NOT FOUND THEN
        RETURN;
    END IF;
    IF l.valor IS NULL OR l.valor <= 0 THEN
        RETURN NEXT 'Valor do lançamento deve ser maior que zero.';
    END IF;
    IF l.conta_debito IS NULL THEN
        RETURN NEXT 'Conta de débito não informada.';
    ELSIF NOT EXISTS (SELECT 1 FROM kalmo_fis.conta_contabil c
                       WHERE c.conta = l.conta_debito AND c.codigo_empresa = l.codigo_empresa) THEN
        RETURN NEXT 'Conta de débito ' || l.conta_debito || ' não cadastrada no plano de contas da empresa '
                    || COALESCE(CAST(l.codigo_empresa AS VARCHAR), '') || '.';
    END IF;
    IF l.conta_credito IS NULL THEN
        RETURN NEXT 'Conta de crédito não informada.';
    ELSIF NOT EXISTS (SELECT 1 FROM kalmo_fis.conta_contabil c
                       WHERE c.conta = l.conta_credito AND c.codigo_empresa = l.codigo_empresa) THEN
        RETURN NEXT 'Conta de crédito ' || l.conta_credito || ' não cadastrada no plano de contas da empresa '
                    || COALESCE(CAST(l.codigo_empresa AS VARCHAR), '') || '.';
    END IF;
    IF l.conta_debito = l.conta_credito THEN
        RETURN NEXT 'Contas de débito e crédito iguais.';
    END IF;
END
$$;

CREATE OR REPLACE FUNCTION kalmo_fis.pkg_contabilizacao__esquece_recusado() RETURNS void
LANGUAGE plpgsql VOLATILE AS $$
DECLARE
    v_id BIGINT;
BEGIN
    FOR v_id IN SELECT l.objid FROM pg_locks l
                 WHERE l.locktype = 'advisory' AND l.pid = pg_backend_pid()
                   AND l.classid = 7301 AND l.objsubid = 2 LOOP
        PERFORM pg_advisory_unlock_shared(7301, CAST(v_id AS INTEGER));
    END LOOP;
END
$$;

CREATE OR REPLACE FUNCTION kalmo_fis.pkg_contabilizacao__contabiliza(p_lancamento BIGINT) RETURNS void
LANGUAGE plpgsql VOLATILE AS $$
DECLARE
    v_situacao VARCHAR;
    v_problemas INTEGER;
BEGIN
    SELECT situacao INTO v_situacao FROM kalmo_fis.lancamento_contabil WHERE id_lancamento = p_lancamento;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'Lançamento contábil % não encontrado.', p_lancamento;
    END IF;
    IF v_situacao = 'C' THEN
        RETURN;
    END IF;
    SELECT count(*) INTO v_problemas FROM kalmo_fis.pkg_contabilizacao__inconsistencias(p_lancamento);
    IF v_problemas = 0 THEN
        UPDATE kalmo_fis.lancamento_contabil SET situacao = 'C' WHERE id_lancamento = p_lancamento;
        RETURN;
    END IF;
    PERFORM kalmo_fis.pkg_contabilizacao__esquece_recusado();
    PERFORM pg_advisory_lock_shared(7301, CAST(p_lancamento AS INTEGER));
    RAISE EXCEPTION 'CTB_ONLINE: lançamento contábil % recusado com % inconsistência(s).',
        p_lancamento, v_problemas;
END
$$;

CREATE OR REPLACE FUNCTION kalmo_fis.pkg_inconsistencia_contabil__grava_inconsistencia() RETURNS void
LANGUAGE plpgsql VOLATILE AS $$
DECLARE
    v_id BIGINT;
BEGIN
    FOR v_id IN SELECT l.objid FROM pg_locks l
                 WHERE l.locktype = 'advisory' AND l.pid = pg_backend_pid()
                   AND l.classid = 7301 AND l.objsubid = 2 LOOP
        INSERT INTO kalmo_fis.inconsistencia_contabilizacao
               (codigo_empresa, data, chave, especie, documento, descricao_erro, id_lancamento)
        SELECT l.codigo_empresa, l.data, l.chave, l.especie, l.documento, i.descricao, l.id_lancamento
          FROM kalmo_fis.lancamento_contabil l
         CROSS JOIN kalmo_fis.pkg_contabilizacao__inconsistencias(v_id) AS i(descricao)
         WHERE l.id_lancamento = v_id;
    END LOOP;
END
$$;

CREATE OR REPLACE FUNCTION kalmo_fis.pkg_inconsistencia_contabil__zera_inconsistencia() RETURNS void
LANGUAGE plpgsql VOLATILE AS $$
BEGIN
    PERFORM kalmo_fis.pkg_contabilizacao__esquece_recusado();
END
$$;
