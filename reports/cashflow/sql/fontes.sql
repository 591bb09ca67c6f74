-- Movements of the cash flow: the sixteen sources, one movement row each.
--
-- This text is shared by the four report queries and the documents of a daily figure. The
-- including query file holds the line with the sources marker; the text below replaces it and ends
-- with the CTE "movimento", from which the query selects. What differs between the queries lives
-- in blocks named Q_ followed by the letters of the queries that keep them (S daily, A analytic,
-- R financial-group summaries, D the documents of a daily figure: the daily movements with the
-- analytic's document and entity, names outer-joined so that no movement the daily counts is
-- lost); a block is switched off, with the same markers as AlternaBlocosSQL, in every other
-- query. Blocks hold no comments and do not nest.
--
-- Row: tipo_lancamento [AR], data, documento [AD], nome_entidade [AD], tipo, codigo_empenho,
-- conta_contabil [R], situacao_aprovacao, valor, tipo_data, codigo_empresa [AR].
--
-- The summaries give the lists of every date group and the list of the whole report from one
-- run of the sources, with the analytic query's filters: a list sums the movements its date
-- group (or the whole report) shows line by line, and nothing else.
--
-- Host routines run once per candidate document: the candidates are picked by company and dates
-- first, and each CTE marked MATERIALIZED computes its routine columns once, however often the
-- sources read them. A title or cheque is a candidate only while it can still move money at the
-- base date: open then, which its kept day of full settlement (data_quitacao, null while open,
-- docs/host-database.md) tells through its index without reading the settlements. One settled in
-- full on or before the base date is worth 0 there and would give no row (every query keeps only
-- movements above 0); a card receipt settled at issue is the exception (S2) and stays a candidate
-- (receipt keys are positive: a range, which SQLite searches its index for, as it does not for
-- "is not null" beside the other two). The titles are read in one pass: "cross join" keeps SQLite from driving them
-- through the company index row by row, and is an ordinary join to PostgreSQL.
with
-- Receivable titles tied to an order with containers, once per invoice of those containers (an
-- order shipped in two containers under one invoice ties its titles to that invoice once).
titulo_invoice as (
  select distinct rtr.sequencial_titulo_receber, co.id_invoice
    from kalmo_fin.relacionamento_titulo_receber rtr
    join kalmo_ven.pedido pe on pe.sequencial_pedido = rtr.sequencial_pedido
    join kalmo_ven.container co on co.sequencial_pedido = pe.sequencial_pedido
),
-- Receivable titles that may enter the flow (S1, S2, S4): every filter but the extended due date.
-- When every due date counts (overdue titles included) this is also where the open value at the
-- base date is worked out: over the titles table alone, which PostgreSQL can share among parallel
-- workers, in key order as the routine reads the title and its settlements by key. Otherwise the
-- due date leaves far fewer titles and the value is worked out for those below.
titulo_receber_candidato as materialized (
  select t.sequencial_titulo_receber, t.codigo_empresa, t.codigo_empenho, t.codigo_cliente,
         t.numero_titulo, t.valor,
         COALESCE(t.codigo_empresa_local, -1) as chave,
         kalmo.soma_dias(t.data_vencimento, COALESCE(ec.floating, 0)) as data_bruta,
         case when ct.data_liquidacao_titulo = 'E' then 1 else 0 end as cartao_liquidado,
         case when :inclui_vencidos <> 0
              then kalmo_fin.pkg_titulo_receber.valor_aberto(t.sequencial_titulo_receber, :data_base)
         end as valor_aberto
    from kalmo_fin.titulo_receber t
    join kalmo_fin.especie_titulo et on et.sequencial_especie_titulo = t.sequencial_especie_titulo
    join kalmo_ger.empenho e on e.codigo_empenho = t.codigo_empenho
    left join kalmo_fin.bordero b on b.sequencial_bordero = t.sequencial_bordero
    left join kalmo_fin.carteira ca on ca.codigo_carteira = b.codigo_carteira
    left join kalmo_fin.especie_cobranca ec on ec.id_especie_cobranca = t.id_especie_cobranca
    left join kalmo_pdv.cupom_recebimento cr on cr.id_cupom_recebimento = t.id_cupom_recebimento
    left join kalmo_pdv.cartao_tarifa ct on ct.id_cartao_tarifa = cr.id_cartao_tarifa
   cross join kalmo.empresas_permitidas ep
   where ep.codigo_empresa = t.codigo_empresa
     and COALESCE(ca.deduz_fluxo_caixa, 1) = 1
     and e.fluxo_caixa = 1
     and t.origem <> 'A'
     and t.data_emissao <= :data_base
     and (t.data_quitacao is null or t.data_quitacao > :data_base or t.id_cupom_recebimento > 0)
     and (t.codigo_empresa = :empresa or :empresa = 0)
     and (t.codigo_empresa_local = :empresa_local or :empresa_local = 0)
),
-- Payable titles that enter the flow (S3, S5): filters, bucket and updated value at the base date.
-- The analytic's bound on the due date is written so that no index serves it: SQLite would
-- otherwise search the due-date index for every title due before the end, years of them, rather
-- than the titles open at the base date.
titulo_pagar_fluxo as materialized (
  select tp.sequencial_titulo_pagar, tp.situacao_aprovacao, tp.data_vencimento, tp.numero_titulo,
         tp.codigo_fornecedor, tp.codigo_favorecido, tp.codigo_empresa, tp.codigo_indice, tp.valor,
         kalmo_fin.pkg_titulo_pagar.valor_atualizado(tp.sequencial_titulo_pagar, :data_base) as valor_atualizado,
         /*Q_SD(I)*/ case when tp.data_vencimento < :data_inicial then 'VC'
                         when tp.data_vencimento > :data_final then 'AV' else 'PR' end /*Q_SD(F)*/
         /*Q_AR(I)*/ case when tp.data_vencimento < kalmo.soma_dias(:data_inicial, -5) then 'VC'
                           when tp.data_vencimento < :data_inicial then 'V5'
                           when tp.data_vencimento > :data_final then 'AV' else 'PR' end /*Q_AR(F)*/ as tipo_data
    from kalmo_fin.titulo_pagar tp
    join kalmo_fin.especie_titulo et on et.sequencial_especie_titulo = tp.sequencial_especie_titulo
   cross join kalmo.empresas_permitidas ep
   where ep.codigo_empresa = tp.codigo_empresa
     and tp.situacao_aprovacao <> 'R'
     and tp.data_emissao <= :data_base
     and (tp.data_quitacao is null or tp.data_quitacao > :data_base)
     and (tp.codigo_empresa = :empresa or :empresa = 0)
     and (tp.codigo_empresa_local = :empresa_local or :empresa_local = 0)
     /*Q_SARD(I)*/ and (:inclui_vencidos <> 0 or tp.data_vencimento >= :data_inicial) /*Q_SARD(F)*/
     /*Q_AR(I)*/ and case when tp.data_vencimento <= :data_final then 1 else 0 end = 1 /*Q_AR(F)*/
),
-- One row per cost-allocation line of those titles (one per title without lines), with its share
-- of the title, its share of the updated value, its empenho code (the fixed code of its cash-flow
-- column), approval state and entry type. A line without value carries the whole title; a title
-- without value gives its valued lines nothing. The share of the updated value is multiplied
-- before it is divided: a share that comes to an exact half cent (half of a title of 50,909.48
-- updated to 25,454.74 on a line of 34,618.45 is 17,309.225) stays a half and rounds up, where
-- the percentage worked out first cuts it to 17,309.2249... .
linha_pagar_fluxo as (
  select pg.*, ctp.codigo_empenho as empenho_linha, ctp.valor as valor_linha, e.coluna_fluxo_caixa,
         case when ctp.valor is null then 1
              when COALESCE(pg.valor, 0) = 0 then 0
              else ctp.valor * 100.0 / pg.valor / 100.0 end as parte,
         case when ctp.valor is null then pg.valor_atualizado
              when COALESCE(pg.valor, 0) = 0 then 0
              else pg.valor_atualizado * ctp.valor / pg.valor end as valor_parte,
         case e.coluna_fluxo_caixa when 'P' then -9 when 'O' then -11 when 'F' then -10
              else ctp.codigo_empenho end as codigo_empenho,
         case when :incluir_titulo_pendente_fluxo = 1 or pg.situacao_aprovacao = 'A' then 'A'
              else 'N' end as situacao,
         case when :incluir_titulo_pendente_fluxo <> 1 and pg.situacao_aprovacao <> 'A' then '07'
              when e.coluna_fluxo_caixa = 'P' then '03'
              when e.coluna_fluxo_caixa = 'O' then '04'
              when e.coluna_fluxo_caixa = 'F' then '05' else '02' end as tipo_lancamento
    from titulo_pagar_fluxo pg
    left join kalmo_fin.custo_titulo_pagar ctp on ctp.sequencial_titulo_pagar = pg.sequencial_titulo_pagar
    left join kalmo_ger.empenho e on e.codigo_empenho = ctp.codigo_empenho
   where COALESCE(e.fluxo_caixa, 1) = 1
),
-- Post-dated cheques payable (S6): uncleared cheque movements of the accounts; the due date is
-- extended by the account's company. A cheque is never moved to before its due date, so the due
-- date bounds it first; one due before the base date is worth 0 (S6 below) and is not read.
cheque_pagar_fluxo as materialized (
  select mb.documento, mb.nominal, mb.codigo_empenho, mb.data_vencimento, mb.valor, cc.codigo_empresa,
         COALESCE(cc.codigo_empresa, -1) as chave, mb.data_vencimento as data_bruta
    from kalmo_fin.movimento_bancario mb
    join kalmo_fin.especie_movimento em on em.codigo_especie_movimento = mb.codigo_especie_movimento
    join kalmo_fin.conta_corrente cc on cc.sequencial_conta_corrente = mb.sequencial_conta_corrente
   where em.tipo = 'D'
     and em.compensacao = 1
     and (cc.codigo_empresa = :empresa_local or :empresa_local = 0)
     and exists (select 1 from kalmo.empresas_permitidas ep where ep.codigo_empresa = cc.codigo_empresa)
     and mb.data_vencimento between :data_base and :data_final
     and mb.data <= :data_base
     and (mb.situacao <> 'C' or (mb.situacao = 'C' and mb.data_conciliacao > :data_base))
     /*Q_AR(I)*/ and mb.data_vencimento < :data_final
                  and (:inclui_vencidos <> 0 or mb.data_vencimento >= :data_inicial) /*Q_AR(F)*/
),
-- Post-dated cheques receivable (S7), with the open value; the due date plus the company's
-- floating days is extended by the local company. The daily query also takes the cheques of a
-- company without a cash-flow parameter row (no floating days); the analytic and the summaries
-- leave them out.
cheque_receber_fluxo as materialized (
  select ch.numero_cheque, ch.codigo_cliente, ch.codigo_empenho, ch.codigo_empresa,
         COALESCE(ch.codigo_empresa_local, -1) as chave,
         kalmo.soma_dias(ch.vencimento, COALESCE(pfc.floating_cheques, 0)) as data_bruta,
         kalmo_fin.pkg_cheque_pre.valor_aberto(ch.sequencial_cheque_pre, :data_base) as valor_aberto
    from kalmo_fin.cheque_pre ch
    join kalmo_fin.especie_titulo et on et.sequencial_especie_titulo = ch.sequencial_especie_titulo
    join kalmo_ger.empenho e on e.codigo_empenho = ch.codigo_empenho
    /*Q_SD(I)*/ left /*Q_SD(F)*/ join kalmo_fin.parametro_fluxo_caixa pfc on pfc.codigo_empresa = ch.codigo_empresa
   where e.fluxo_caixa = 1
     and ch.data <= :data_base
     and (ch.data_quitacao is null or ch.data_quitacao > :data_base)
     and (ch.codigo_empresa = :empresa or :empresa = 0)
     and exists (select 1 from kalmo.empresas_permitidas ep where ep.codigo_empresa = ch.codigo_empresa)
     and (ch.codigo_empresa_local = :empresa_local or :empresa_local = 0)
),
-- Entry invoices already billed: a payable points at one and is not listed in the invoice's
-- installments, or a payable is listed there.
nota_entrada_faturada as not materialized (
  select ne.sequencial_nota_entrada, ne.id_conta_corrente_entidade, ne.id_conta_corrente_agente
    from kalmo_mat.nota_entrada ne
   where exists (select 1 from kalmo_fin.titulo_pagar tp
                  where tp.sequencial_nota_entrada = ne.sequencial_nota_entrada
                    and not exists (select 1 from kalmo_mat.vencimentos_nota vn
                                     where vn.sequencial_titulo_pagar = tp.sequencial_titulo_pagar))
      or exists (select 1 from kalmo_mat.vencimentos_nota vn
                   join kalmo_fin.titulo_pagar tp on tp.sequencial_titulo_pagar = vn.sequencial_titulo_pagar
                  where vn.sequencial_nota_entrada = ne.sequencial_nota_entrada)
),
-- Companies of the forecasts S8 to S15: the local company (all when 0), permitted.
empresa_previsao as not materialized (
  select emp.codigo_empresa
    from kalmo_fis.empresa emp
   where (emp.codigo_empresa = :empresa_local or :empresa_local = 0)
     and exists (select 1 from kalmo.empresas_permitidas ep where ep.codigo_empresa = emp.codigo_empresa)
),
-- Cattle purchase orders (S16), step 1: installments of open orders, those of equal date,
-- payment-term days and percentage as one row that carries the order value once per installment.
-- An installment without its own date falls due on the slaughter date plus the payment-term days.
-- metade 2 holds the installments dated inside the period, metade 1 the others; the running
-- sums below never cross from one to the other. The installment's date is extended twice (see
-- prorrogacao). Only the orders open at the base date are read: the kept day of each order's
-- first settlement (data_acerto, null while it has none, docs/host-database.md) picks them
-- through its index (of the orders not cancelled: each branch of the "or" names that condition,
-- else SQLite reads the whole index), and the checks below still decide; an order's value is
-- summed from its lots for those orders alone. The grouping does not begin with the order's key,
-- which SQLite would rather read in key order, every order, than sort the few it needs.
parcela_gado_bruta as materialized (
  select s.metade, s.id_ordem_compra_gado, s.codigo_empresa, s.data_abate,
         s.id_entidade_proprietario, s.nome, s.porcentagem, s.valor_ordem,
         COALESCE(s.codigo_empresa, -1) as chave, s.data_parcela as data_bruta
    from (select case when COALESCE(kalmo.soma_dias(fp.data, 0), kalmo.soma_dias(oc.data_abate, fpg.dias))
                           between :data_inicial and :data_final then 2 else 1 end as metade,
                 oc.id_ordem_compra_gado, oc.codigo_empresa, oc.data_abate, oc.id_entidade_proprietario,
                 en.nome, fp.porcentagem, fpg.dias,
                 COALESCE(kalmo.soma_dias(fp.data, 0), kalmo.soma_dias(oc.data_abate, fpg.dias)) as data_parcela,
                 SUM((select ROUND(SUM(i.peso_medio * i.valor_arroba * i.quantidade), 2)
                        from kalmo_pec.item_ordem_compra_gado i
                       where i.id_ordem_compra_gado = oc.id_ordem_compra_gado)) as valor_ordem
            from kalmo_pec.ordem_compra_gado oc
            join kalmo_fis.empresa emp on emp.codigo_empresa = oc.codigo_empresa
            join kalmo_ven.entidade en on en.id_entidade = oc.id_entidade_proprietario
            join kalmo_pec.forma_pagamento_ordem_compra fp on fp.id_ordem_compra_gado = oc.id_ordem_compra_gado
            join kalmo_mat.forma_pagamento fpg on fpg.codigo_forma_pagamento = fp.codigo_forma_pagamento
           where :previsao_gado = 'S'
             and COALESCE(kalmo.soma_dias(fp.data, 0), kalmo.soma_dias(oc.data_abate, fpg.dias)) is not null
             and oc.situacao <> 'CA'
             and (oc.data_acerto is null and oc.situacao <> 'CA' or oc.data_acerto > :data_base and oc.situacao <> 'CA')
             and oc.tipo_abate = 'P'
             and exists (select 1 from kalmo_pec.item_ordem_compra_gado i
                          where i.id_ordem_compra_gado = oc.id_ordem_compra_gado)
             and (oc.codigo_empresa = :empresa or :empresa = 0)
             and exists (select 1 from kalmo.empresas_permitidas ep where ep.codigo_empresa = oc.codigo_empresa)
             and not exists (select 1 from kalmo_pec.acerto a
                               join kalmo_pec.acerto_forma_pagamento afp on afp.id_acerto = a.id_acerto
                               join kalmo_fin.titulo_pagar tp on tp.sequencial_titulo_pagar = afp.sequencial_titulo_pagar
                              where a.id_ordem_compra_gado = oc.id_ordem_compra_gado
                                and a.cancelado = 0 and a.data <= :data_base)
             and not exists (select 1 from kalmo_pec.acerto a
                               join kalmo_pec.acerto_nota_fiscal anf on anf.id_acerto = a.id_acerto
                               join kalmo_mat.vencimentos_nota vn on vn.sequencial_nota_entrada = anf.sequencial_nota_entrada
                               join kalmo_fin.titulo_pagar tp on tp.sequencial_titulo_pagar = vn.sequencial_titulo_pagar
                              where a.id_ordem_compra_gado = oc.id_ordem_compra_gado
                                and a.cancelado = 0 and a.data <= :data_base and anf.tipo_nota <> 'C')
             and not exists (select 1 from kalmo_mat.nota_entrada_ordem_compra_gado neo
                              where neo.id_ordem_compra_gado = oc.id_ordem_compra_gado)
             and not exists (select 1 from kalmo_mat.nota_entrada ne
                              where ne.id_ordem_compra_animal = oc.id_ordem_compra_gado)
           group by fp.porcentagem, fpg.dias, oc.id_ordem_compra_gado, oc.codigo_empresa, oc.data_abate,
                    oc.id_entidade_proprietario, en.nome,
                    COALESCE(kalmo.soma_dias(fp.data, 0), kalmo.soma_dias(oc.data_abate, fpg.dias))) s
),
-- Freight and commission forecasts (S8 to S14): company, entity and kind of its closing, name,
-- empenho code, account and amount; due on the entity's closing date, extended by the company.
previsao_fechamento as materialized (
  select f.*, COALESCE(f.codigo_empresa, -1) as chave,
         KALMO_FIN.PKG_FECHAMENTO_COMISSAO_FRETE.RETORNA_DATA_FECHAMENTO(f.codigo_empresa, f.id_entidade, f.fechamento, :data_base, 'DATA') as data_bruta
    from (
-- S8 purchase-freight balance of every carrier, and S11 purchase-commission balance of every
-- livestock agent, in every company, up to the closing's cut-off.
  select b.tipo_lancamento, emp.codigo_empresa, b.id_entidade, b.fechamento, b.nome, b.codigo_empenho,
         case b.tipo_conta when 'CG' then 0 else cc.conta end as conta,
         kalmo_ven.pkg_saldo_entidade.saldo_anterior(b.id_entidade,
             KALMO_FIN.PKG_FECHAMENTO_COMISSAO_FRETE.RETORNA_DATA_FECHAMENTO(emp.codigo_empresa, b.id_entidade, b.fechamento, :data_base, 'SALDO'),
             emp.codigo_empresa, b.tipo_conta) as valor
    from empresa_previsao emp
   cross join (select tr.id_entidade, tr.razao_social as nome, tr.codigo_conta_contabil, 'FC' as fechamento,
                      'FG' as tipo_conta, -10 as codigo_empenho, '05' as tipo_lancamento, :previsao_frete as previsao
                 from kalmo_ven.transportadora tr
               union all
               select ap.id_entidade, en.nome, NULL, 'CC', 'CG', -11, '04', :previsao_comissao
                 from kalmo_pec.assessor_pecuario ap
                 /*Q_SD(I)*/ left /*Q_SD(F)*/ join kalmo_ven.entidade en on en.id_entidade = ap.id_entidade) b
    left join kalmo_fis.conta_contabil cc on cc.codigo_conta_contabil = b.codigo_conta_contabil
   where b.previsao = 'S'
  union all
-- S9 closed purchase freight not yet billed, and S12 closed purchase commissions of livestock
-- agents not yet billed: entries of the entity current account.
  select k.tipo_lancamento, cce.codigo_empresa, en.id_entidade, k.fechamento, en.nome, k.codigo_empenho, 0,
         cce.valor
    from (select 'FG' as tipo, 4 as codigo_tipo_entidade, 'FC' as fechamento, -10 as codigo_empenho,
                 '05' as tipo_lancamento, :previsao_frete as previsao
          union all
          select 'CG', 6, 'CC', -11, '04', :previsao_comissao) k
    join kalmo_ven.conta_corrente_entidade cce on cce.tipo = k.tipo
    join kalmo_ven.entidade en on en.id_entidade = cce.id_entidade
    join kalmo_ven.tipo_entidade te on te.id_tipo_entidade = en.id_tipo_entidade
    join empresa_previsao emp on emp.codigo_empresa = cce.codigo_empresa
   where k.previsao = 'S'
     and te.codigo_tipo_entidade = k.codigo_tipo_entidade
     and (k.tipo = 'FG' or exists (select 1 from kalmo_pec.assessor_pecuario ap where ap.id_entidade = en.id_entidade))
     and cce.data between :data_inicial and :data_final
     and (cce.id_historico_comissao_entidade is not null or cce.origem = 'E')
     and cce.sequencial_titulo_pagar is null
     and not exists (select 1 from nota_entrada_faturada nf
                      where nf.id_conta_corrente_entidade = cce.id_conta_corrente_entidade)
  union all
-- S10 sales freight of issued invoices whose freight we pay to the carrier, unless an entry
-- invoice of that freight is already billed.
  select '05', ns.codigo_empresa, tr.id_entidade, 'FV', tr.razao_social, -10, 0,
         pe.valor_frete_pagar
    from kalmo_mat.nota_saida ns
    join kalmo_ven.pedido pe on pe.sequencial_pedido = ns.sequencial_pedido
    join kalmo_ven.romaneio ro on ro.sequencial_romaneio = pe.sequencial_romaneio
    /*Q_SD(I)*/ left /*Q_SD(F)*/ join kalmo_ven.transportadora tr on tr.sequencial_transportadora = ro.sequencial_transportadora
    join empresa_previsao emp on emp.codigo_empresa = ns.codigo_empresa
   where :previsao_frete = 'S'
     and ro.codigo_modalidade_frete = 0
     and ns.situacao = 'I'
     and COALESCE(pe.valor_frete_pagar, 0) > 0
     and ns.data_emissao between :data_inicial and :data_final
     and not exists (select 1 from kalmo_mat.nota_entrada_documentos ned
                       join nota_entrada_faturada nf on nf.sequencial_nota_entrada = ned.sequencial_nota_entrada
                      where ned.nota_saida_relacionada = ns.sequencial_nota_saida)
  union all
-- S13 sales-commission balance of every representative in every company, and S14 closed sales
-- commissions not yet billed (entries of the agent current account).
  select '04', r.codigo_empresa, rp.id_entidade, 'CV', rp.razao_social, -11, cc.conta,
         case when r.saldo = 1
              then kalmo_fin.pkg_saldo_representante.saldo_anterior(rp.codigo_representante,
                       KALMO_FIN.PKG_FECHAMENTO_COMISSAO_FRETE.RETORNA_DATA_FECHAMENTO(r.codigo_empresa, rp.id_entidade, 'CV', :data_base, 'SALDO'),
                       r.codigo_empresa)
              else r.valor end
    from (select emp.codigo_empresa, rp1.codigo_representante, 1 as saldo, NULL as valor
            from empresa_previsao emp
           cross join kalmo_fin.representante rp1
          union all
          select cca.codigo_empresa, cca.codigo_representante, 0, cca.valor
            from kalmo_fin.conta_corrente_agente cca
            join empresa_previsao emp on emp.codigo_empresa = cca.codigo_empresa
           where cca.id_historico_calculo_comissao is not null
             and cca.data between :data_inicial and :data_final
             and not exists (select 1 from nota_entrada_faturada nf
                              where nf.id_conta_corrente_agente = cca.id_conta_corrente_agente)) r
    join kalmo_fin.representante rp on rp.codigo_representante = r.codigo_representante
    left join kalmo_fis.conta_contabil cc on cc.codigo_conta_contabil = rp.codigo_conta_contabil
   where :previsao_comissao = 'S'
    ) f
),
-- Supply purchase orders (S15): per payment installment, its percentage of what is still to be
-- received of the order; the installment's date (or the delivery forecast plus the payment-term
-- days) is extended by the order's company.
ordem_compra_fluxo as materialized (
  select oc.numero_ordem_compra, oc.codigo_empresa, oc.codigo_empenho, oc.codigo_fornecedor,
       COALESCE(oc.codigo_empresa, -1) as chave,
       COALESCE(parc.data, kalmo.soma_dias(oc.previsao_entrega, fpg.dias)) as data_bruta,
       ROUND((select SUM(case when ic.quantidade_recebida = 0 then ic.valor_total
                              when ic.quantidade_recebida <= ic.quantidade
                              then (ic.quantidade - ic.quantidade_recebida) * ic.valor_unitario
                              else ic.valor_total end)
                from kalmo_mat.item_compra ic
               where ic.ano_ordem_compra = oc.ano_ordem_compra
                 and ic.numero_ordem_compra = oc.numero_ordem_compra)
             * parc.percentual_pagamento / 100.0, 2) as valor
  from kalmo_mat.ordem_compra oc
  join (select po.ano_ordem_compra, po.numero_ordem_compra, po.codigo_forma_pagamento,
               po.data, po.percentual_pagamento
          from kalmo_mat.pagamento_ordem po
        union all
        select oc2.ano_ordem_compra, oc2.numero_ordem_compra, pc.codigo_forma_pagamento,
               pc.data, pc.percentual_pagamento
          from kalmo_mat.ordem_compra oc2
          join kalmo_mat.pagamento_compra pc on pc.ano_processo = oc2.ano_processo
                                            and pc.numero_processo = oc2.numero_processo
                                            and pc.codigo_fornecedor = oc2.codigo_fornecedor) parc
    on parc.ano_ordem_compra = oc.ano_ordem_compra and parc.numero_ordem_compra = oc.numero_ordem_compra
  join kalmo_mat.forma_pagamento fpg on fpg.codigo_forma_pagamento = parc.codigo_forma_pagamento
  join empresa_previsao emp on emp.codigo_empresa = oc.codigo_empresa
 where :previsao_compras = 'S'
   and oc.enviada = 1
   and oc.aprovado = 'S'
   and oc.data_baixa is null
   and exists (select 1 from kalmo_mat.item_compra ic
                where ic.ano_ordem_compra = oc.ano_ordem_compra
                  and ic.numero_ordem_compra = oc.numero_ordem_compra
                  and ic.aprovado = 1 and ic.quantidade_recebida < ic.quantidade)
),
-- Extended dates: vencimento_prorrogado of each company and date the sources above move, worked
-- out once for all of them (documents by the hundred thousand share a few thousand due dates).
-- Key -1 stands for no company, which the routine is given as null. The cattle installments'
-- dates are extended twice, the second time from the first's result (data_duas_vezes).
prorrogacao as materialized (
  select d.chave, d.data_bruta,
         kalmo_fin.pkg_financeiro.vencimento_prorrogado(NULLIF(d.chave, -1), d.data_bruta) as data,
         case when MAX(d.duas_vezes) = 1
              then kalmo_fin.pkg_financeiro.vencimento_prorrogado(NULLIF(d.chave, -1),
                       kalmo_fin.pkg_financeiro.vencimento_prorrogado(NULLIF(d.chave, -1), d.data_bruta))
         end as data_duas_vezes
    from (select r.chave, r.data_bruta, 0 as duas_vezes from titulo_receber_candidato r
          union all
          select c.chave, c.data_bruta, 0 from cheque_pagar_fluxo c
          union all
          select c.chave, c.data_bruta, 0 from cheque_receber_fluxo c
          union all
          select g.chave, g.data_bruta, 1 from parcela_gado_bruta g
          union all
          select p.chave, p.data_bruta, 0 from previsao_fechamento p
          union all
          select o.chave, o.data_bruta, 0 from ordem_compra_fluxo o) d
   where d.data_bruta is not null
   group by d.chave, d.data_bruta
),
-- Receivable titles that enter the flow: extended due date (a title without due date does not
-- enter), bucket and open value at the base date (the routine reads in key order here too: the
-- candidates come in the order of the titles).
titulo_receber_fluxo as materialized (
  select c.sequencial_titulo_receber, c.codigo_empresa, c.codigo_empenho, c.codigo_cliente,
         c.numero_titulo, c.valor, v.data,
         case when exists (select 1 from titulo_invoice ti
                            where ti.sequencial_titulo_receber = c.sequencial_titulo_receber)
              then 1 else 0 end as exportacao,
         c.cartao_liquidado,
         /*Q_SD(I)*/ case when v.data < :data_inicial then 'VC'
                         when v.data > :data_final then 'AV' else 'PR' end /*Q_SD(F)*/
         /*Q_AR(I)*/ case when v.data < kalmo.soma_dias(:data_inicial, -5) then 'VC'
                           when v.data < :data_inicial then 'V5'
                           when v.data > :data_final then 'AV' else 'PR' end /*Q_AR(F)*/ as tipo_data,
         case when :inclui_vencidos <> 0 then c.valor_aberto
              else kalmo_fin.pkg_titulo_receber.valor_aberto(c.sequencial_titulo_receber, :data_base)
         end as valor_aberto
    from titulo_receber_candidato c
   cross join prorrogacao v
   where v.chave = c.chave
     and v.data_bruta = c.data_bruta
     /*Q_SARD(I)*/ and (:inclui_vencidos <> 0 or v.data >= :data_inicial) /*Q_SARD(F)*/
     /*Q_AR(I)*/ and v.data <= :data_final /*Q_AR(F)*/
),
-- Cattle installments with their date extended twice.
parcela_gado as (
  select g.*, pr.data_duas_vezes as data
    from parcela_gado_bruta g
    left join prorrogacao pr on pr.chave = g.chave and pr.data_bruta = g.data_bruta
),
-- Steps 2 and 3: rows per owner with the forecast (previsto), the owner's advances in the
-- company (advance payables without entry invoice issued up to the end, plus what was paid of
-- those with an entry invoice still open) and the running sum over the owner's rows in
-- slaughter-date order.
previsao_gado as (
  select w.*,
         SUM(w.previsto) over (partition by w.metade, w.id_entidade_proprietario
                               order by case when w.data_abate is null then 1 else 0 end, w.data_abate,
                                        w.data, w.codigo_empresa
                                        /*Q_AR(I)*/ , w.id_ordem_compra_gado /*Q_AR(F)*/
                               rows between unbounded preceding and current row) as acumulado
    from (select g.metade, g.codigo_empresa, g.data, g.data_abate, g.id_entidade_proprietario, g.nome,
                 /*Q_AR(I)*/ g.id_ordem_compra_gado, /*Q_AR(F)*/
                 SUM(g.valor_ordem * g.porcentagem / 100.0) as previsto,
                 (select COALESCE(SUM(case when tp.sequencial_nota_entrada is null and tp.data_emissao <= :data_final
                                           then COALESCE(tp.valor, 0) else 0 end), 0)
                       + COALESCE(SUM(case when tp.sequencial_nota_entrada is not null
                                            and kalmo_fin.valor_aberto(tp.sequencial_titulo_pagar) > 0
                                           then COALESCE(tp.valor, 0) - kalmo_fin.valor_aberto(tp.sequencial_titulo_pagar)
                                           else 0 end), 0)
                    from kalmo_fin.titulo_pagar tp
                   where tp.codigo_fornecedor = g.id_entidade_proprietario
                     and tp.codigo_empresa = g.codigo_empresa
                     and tp.origem = 'A'
                     and exists (select 1 from kalmo_mat.fornecedor f where f.codigo_fornecedor = tp.codigo_fornecedor)
                     and exists (select 1 from kalmo_fis.empresa emp where emp.codigo_empresa = tp.codigo_empresa)
                     and exists (select 1 from kalmo_fin.custo_titulo_pagar ctp
                                   join kalmo_ger.empenho e on e.codigo_empenho = ctp.codigo_empenho
                                  where ctp.sequencial_titulo_pagar = tp.sequencial_titulo_pagar)
                     and not exists (select 1 from kalmo_fin.historico_ocorrencia h
                                       join kalmo_fin.parametros pa on pa.ocorrencia_adiantamento = h.id_ocorrencia_pagar
                                      where h.sequencial_titulo_pagar = tp.sequencial_titulo_pagar
                                        and pa.codigo_empresa = tp.codigo_empresa)) as adiantamento
            from parcela_gado g
           group by g.metade, g.codigo_empresa, g.data, g.data_abate, g.id_entidade_proprietario, g.nome
                    /*Q_AR(I)*/ , g.id_ordem_compra_gado /*Q_AR(F)*/) w
),
-- Steps 4 and 5: each row carries what the owner's advance no longer covers of it. The advance
-- is used up by the owner's rows in order; a row gets the part of its forecast beyond what is
-- left of the advance: nothing while the advance still covers the running sum, the running sum
-- less the advance on the row where it runs out (rows of 60.00 and 80.00 against 100.00: 0.00
-- and 40.00), and the whole forecast after that.
valor_gado as (
  select p.*,
         case when p.acumulado - p.adiantamento <= 0 then 0
              when p.acumulado - p.adiantamento < p.previsto then p.acumulado - p.adiantamento
              else p.previsto end as valor
    from previsao_gado p
),
movimento as materialized (
-- S1 receivable titles, with S2: a title that a card receipt settled at issue (open value 0)
-- enters with its face value.
select /*Q_AR(I)*/ '01' as tipo_lancamento, /*Q_AR(F)*/
       r.data as data,
       /*Q_AD(I)*/ 'TIT ' || r.numero_titulo as documento, cl.razao_social as nome_entidade, /*Q_AD(F)*/
       'R' as tipo,
       r.codigo_empenho as codigo_empenho,
       /*Q_R(I)*/ r.codigo_empenho as conta_contabil, /*Q_R(F)*/
       'A' as situacao_aprovacao,
       case when r.cartao_liquidado = 1 and r.valor_aberto = 0 then r.valor
            else r.valor_aberto end as valor,
       r.tipo_data as tipo_data
       /*Q_AR(I)*/ , r.codigo_empresa as codigo_empresa /*Q_AR(F)*/
  from titulo_receber_fluxo r
  /*Q_AR(I)*/ join kalmo_fin.cliente cl on cl.codigo_cliente = r.codigo_cliente /*Q_AR(F)*/
  /*Q_D(I)*/ left join kalmo_fin.cliente cl on cl.codigo_cliente = r.codigo_cliente /*Q_D(F)*/
 where r.exportacao = 0
union all
-- S3 payable titles without exchange contract: the updated value split over the allocation lines
-- (the daily query also gives the whole value to a line of value 0 when it is the title's only
-- line, an allocation never filled in; beside other lines a line of 0 has no share, or the title
-- would be counted once more for it). With S5, exchange-contract
-- payables: per allocation line, the share of the updated value in the contract's currency less
-- the same share of what was settled, at the contract's rate.
select /*Q_AR(I)*/ l.tipo_lancamento, /*Q_AR(F)*/
       l.data_vencimento as data,
       /*Q_AD(I)*/ 'TIT ' || l.numero_titulo as documento,
       case when l.codigo_favorecido is not null and kalmo.visualiza_fornecedor_favorecid = 1
            then kalmo_mat.pkg_fornecedor.DESCRICAO_FORNECEDOR(l.codigo_favorecido, 'R')
            else f.razao_social end as nome_entidade, /*Q_AD(F)*/
       'D' as tipo,
       l.codigo_empenho as codigo_empenho,
       /*Q_R(I)*/ l.empenho_linha as conta_contabil, /*Q_R(F)*/
       l.situacao as situacao_aprovacao,
       /*Q_AR(I)*/ SUM( /*Q_AR(F)*/
       case when cc.id_contrato_cambio is null
            then ROUND(/*Q_SD(I)*/ case when l.valor_linha = 0
                                      and (select count(*) from kalmo_fin.custo_titulo_pagar o
                                            where o.sequencial_titulo_pagar = l.sequencial_titulo_pagar) = 1
                                 then l.valor_atualizado else l.valor_parte end /*Q_SD(F)*/
                       /*Q_AR(I)*/ l.valor_parte /*Q_AR(F)*/, 2)
            else ROUND((ROUND(l.valor_atualizado * l.parte / kalmo_fin.valor_indice(l.codigo_indice, :data_base), 2)
                        - COALESCE(liq.valor_liquidado, 0) * l.parte) * cc.valor_cambio, 2)
       end
       /*Q_AR(I)*/ ) /*Q_AR(F)*/ as valor,
       l.tipo_data as tipo_data
       /*Q_AR(I)*/ , l.codigo_empresa as codigo_empresa /*Q_AR(F)*/
  from linha_pagar_fluxo l
  left join kalmo_fin.contrato_cambio cc on cc.sequencial_titulo_pagar = l.sequencial_titulo_pagar
  left join (select mcc.id_contrato_cambio, SUM(mcc.valor) as valor_liquidado
               from kalmo_fin.movimento_contrato_cambio mcc
              where mcc.data_movimento <= :data_base
              group by mcc.id_contrato_cambio) liq on liq.id_contrato_cambio = cc.id_contrato_cambio
  /*Q_AR(I)*/ join kalmo_mat.fornecedor f on f.codigo_fornecedor = l.codigo_fornecedor /*Q_AR(F)*/
  /*Q_D(I)*/ left join kalmo_mat.fornecedor f on f.codigo_fornecedor = l.codigo_fornecedor /*Q_D(F)*/
 /*Q_AR(I)*/ group by l.situacao_aprovacao, l.situacao, l.tipo_lancamento, l.coluna_fluxo_caixa,
                       l.data_vencimento, l.tipo_data, l.numero_titulo, f.razao_social, l.codigo_empenho,
                       l.codigo_favorecido, l.codigo_empresa /*Q_AR(F)*/
 /*Q_R(I)*/ , l.empenho_linha /*Q_R(F)*/
union all
-- S4 export receivables: the applications of an invoice's exchange contracts are spread over its
-- open titles in proportion to their open values.
select /*Q_AR(I)*/ '01' as tipo_lancamento, /*Q_AR(F)*/
       g.data as data,
       /*Q_A(I)*/ 'TIT ' || g.numero_titulo as documento, g.razao_social as nome_entidade, /*Q_A(F)*/
       /*Q_D(I)*/ 'TIT ' || g.primeiro_titulo
                  || case when g.ultimo_titulo <> g.primeiro_titulo then ' a ' || g.ultimo_titulo else '' end
                  as documento, g.razao_social as nome_entidade, /*Q_D(F)*/
       'R' as tipo,
       g.codigo_empenho as codigo_empenho,
       /*Q_R(I)*/ g.codigo_empenho as conta_contabil, /*Q_R(F)*/
       'A' as situacao_aprovacao,
       case when g.valor_titulo_invoice = 0 then 0
            else ROUND(g.valor_titulo - COALESCE(ap.valor_aplicacao, 0) * g.valor_titulo / g.valor_titulo_invoice, 2)
       end as valor,
       g.tipo_data as tipo_data
       /*Q_AR(I)*/ , g.codigo_empresa as codigo_empresa /*Q_AR(F)*/
  from (select i.*, SUM(i.valor_titulo) over (partition by i.id_invoice) as valor_titulo_invoice
          from (select r.data, r.tipo_data, r.codigo_empenho, ti.id_invoice,
                       /*Q_AR(I)*/ r.numero_titulo, cl.razao_social, r.codigo_empresa, /*Q_AR(F)*/
                       /*Q_D(I)*/ MIN(r.numero_titulo) as primeiro_titulo, MAX(r.numero_titulo) as ultimo_titulo,
                                  MIN(cl.razao_social) as razao_social, /*Q_D(F)*/
                       SUM(r.valor_aberto) as valor_titulo
                  from titulo_receber_fluxo r
                  join titulo_invoice ti on ti.sequencial_titulo_receber = r.sequencial_titulo_receber
                  /*Q_AR(I)*/ join kalmo_fin.cliente cl on cl.codigo_cliente = r.codigo_cliente /*Q_AR(F)*/
                  /*Q_D(I)*/ left join kalmo_fin.cliente cl on cl.codigo_cliente = r.codigo_cliente /*Q_D(F)*/
                 group by r.data, r.tipo_data, r.codigo_empenho, ti.id_invoice
                          /*Q_AR(I)*/ , r.numero_titulo, cl.razao_social, r.codigo_empresa /*Q_AR(F)*/) i) g
  left join (select mcc.id_invoice,
                    SUM(mcc.valor * kalmo_fin.valor_indice(cc.moeda, :data_base)) as valor_aplicacao
               from kalmo_fin.movimento_contrato_cambio mcc
               join kalmo_fin.contrato_cambio cc on cc.id_contrato_cambio = mcc.id_contrato_cambio
              where mcc.data_movimento <= :data_base
              group by mcc.id_invoice) ap on ap.id_invoice = g.id_invoice
union all
-- S6 post-dated cheques payable: nothing once due before the base date.
select /*Q_AR(I)*/ '06' as tipo_lancamento, /*Q_AR(F)*/
       pr.data as data,
       /*Q_AD(I)*/ 'CHE ' || c.documento as documento, c.nominal as nome_entidade, /*Q_AD(F)*/
       'D' as tipo,
       -2 as codigo_empenho,
       /*Q_R(I)*/ c.codigo_empenho as conta_contabil, /*Q_R(F)*/
       'A' as situacao_aprovacao,
       case when c.data_vencimento < :data_base then 0 else c.valor end as valor,
       'PR' as tipo_data
       /*Q_AR(I)*/ , c.codigo_empresa as codigo_empresa /*Q_AR(F)*/
  from cheque_pagar_fluxo c
  left join prorrogacao pr on pr.chave = c.chave and pr.data_bruta = c.data_bruta
 where pr.data between :data_inicial and :data_final
union all
-- S7 post-dated cheques receivable.
select /*Q_AR(I)*/ '01' as tipo_lancamento, /*Q_AR(F)*/
       pr.data as data,
       /*Q_AD(I)*/ 'CHE ' || CAST(c.numero_cheque AS VARCHAR(20)) as documento,
       cl.razao_social as nome_entidade, /*Q_AD(F)*/
       'R' as tipo,
       -5 as codigo_empenho,
       /*Q_R(I)*/ c.codigo_empenho as conta_contabil, /*Q_R(F)*/
       'A' as situacao_aprovacao,
       c.valor_aberto as valor,
       /*Q_SD(I)*/ case when pr.data < :data_inicial then 'VC'
                       when pr.data > :data_final then 'AV' else 'PR' end /*Q_SD(F)*/
       /*Q_AR(I)*/ case when pr.data < kalmo.soma_dias(:data_inicial, -5) then 'VC'
                         when pr.data < :data_inicial then 'V5'
                         when pr.data > :data_final then 'AV' else 'PR' end /*Q_AR(F)*/ as tipo_data
       /*Q_AR(I)*/ , c.codigo_empresa as codigo_empresa /*Q_AR(F)*/
  from cheque_receber_fluxo c
  left join prorrogacao pr on pr.chave = c.chave and pr.data_bruta = c.data_bruta
  /*Q_AR(I)*/ join kalmo_fin.cliente cl on cl.codigo_cliente = c.codigo_cliente /*Q_AR(F)*/
  /*Q_D(I)*/ left join kalmo_fin.cliente cl on cl.codigo_cliente = c.codigo_cliente /*Q_D(F)*/
 where (:inclui_vencidos <> 0 or pr.data >= :data_inicial)
 /*Q_AR(I)*/ and pr.data <= :data_final /*Q_AR(F)*/
union all
-- S8 to S14, freight and commission forecasts, due on their entity's closing date.
select /*Q_AR(I)*/ p.tipo_lancamento, /*Q_AR(F)*/
       pr.data as data,
       /*Q_AD(I)*/ 'PREVISAO' as documento, p.nome as nome_entidade, /*Q_AD(F)*/
       'D' as tipo,
       p.codigo_empenho as codigo_empenho,
       /*Q_R(I)*/ p.conta as conta_contabil, /*Q_R(F)*/
       'A' as situacao_aprovacao,
       p.valor as valor,
       'PR' as tipo_data
       /*Q_AR(I)*/ , p.codigo_empresa as codigo_empresa /*Q_AR(F)*/
  from previsao_fechamento p
  left join prorrogacao pr on pr.chave = p.chave and pr.data_bruta = p.data_bruta
union all
-- S15 supply purchase orders: per payment installment, its percentage of what is still to be
-- received of the order.
select /*Q_AR(I)*/ '07' as tipo_lancamento, /*Q_AR(F)*/
       pr.data as data,
       /*Q_AD(I)*/ 'OC(Supr) ' || SUBSTR('          ' || CAST(o.numero_ordem_compra AS VARCHAR(20)),
                                         LENGTH(CAST(o.numero_ordem_compra AS VARCHAR(20))) + 1, 10) as documento,
       f.razao_social as nome_entidade, /*Q_AD(F)*/
       'D' as tipo,
       -1 as codigo_empenho,
       /*Q_R(I)*/ o.codigo_empenho as conta_contabil, /*Q_R(F)*/
       'A' as situacao_aprovacao,
       o.valor as valor,
       case when pr.data < :data_inicial then 'VC' when pr.data > :data_final then 'AV' else 'PR' end as tipo_data
       /*Q_AR(I)*/ , o.codigo_empresa as codigo_empresa /*Q_AR(F)*/
  from ordem_compra_fluxo o
  left join prorrogacao pr on pr.chave = o.chave and pr.data_bruta = o.data_bruta
  /*Q_AR(I)*/ join kalmo_mat.fornecedor f on f.codigo_fornecedor = o.codigo_fornecedor /*Q_AR(F)*/
  /*Q_D(I)*/ left join kalmo_mat.fornecedor f on f.codigo_fornecedor = o.codigo_fornecedor /*Q_D(F)*/
union all
-- S16 cattle purchase orders less the owner's advances (step 6).
select /*Q_AR(I)*/ '03' as tipo_lancamento, /*Q_AR(F)*/
       v.data as data,
       /*Q_A(I)*/ 'OC(Gado) ' || SUBSTR('          ' || CAST(v.id_ordem_compra_gado AS VARCHAR(20)),
                                         LENGTH(CAST(v.id_ordem_compra_gado AS VARCHAR(20))) + 1, 10) as documento,
       v.nome as nome_entidade, /*Q_A(F)*/
       /*Q_D(I)*/ 'OC(Gado)' as documento,
                  case when MIN(v.nome) = MAX(v.nome) then MIN(v.nome) else MIN(v.nome) || ' e outros' end
                  as nome_entidade, /*Q_D(F)*/
       'D' as tipo,
       -9 as codigo_empenho,
       /*Q_R(I)*/ 0 as conta_contabil, /*Q_R(F)*/
       'A' as situacao_aprovacao,
       ROUND(SUM(v.valor), 2) as valor,
       case when v.data < :data_inicial then 'VC' when v.data > :data_final then 'AV' else 'PR' end as tipo_data
       /*Q_AR(I)*/ , v.codigo_empresa as codigo_empresa /*Q_AR(F)*/
  from valor_gado v
 group by v.metade, v.data
          /*Q_AR(I)*/ , v.id_ordem_compra_gado, v.nome, v.codigo_empresa /*Q_AR(F)*/
)
