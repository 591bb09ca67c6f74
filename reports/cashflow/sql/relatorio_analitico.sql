--analitico
select /*PRG #8142*/
       a.tipo_lancamento as TIPO_LANCAMENTO,
       a.ordem as ORDEM,
       a.descricao_data as DESCRICAO_DATA,
       a.data as DATA,
       a.documento as DOCUMENTO,
       a.nome_entidade as NOME_ENTIDADE,
       a.tipo as TIPO,
       a.codigo_empresa as CODIGO_EMPRESA,
       a.situacao_aprovacao as SITUACAO_APROVACAO,
       a.valor_receita as VALOR_RECEITA,
       a.valor_despesa as VALOR_DESPESA,
       a.valor_pecuarista as VALOR_PECUARISTA,
       a.valor_comissao as VALOR_COMISSAO,
       a.valor_frete as VALOR_FRETE,
       a.valor_despesa_pendente as VALOR_DESPESA_PENDENTE,
       ABS(kalmo.dias_entre(:data_base, a.data)) as DIAS,
       :saldo_inicial as P_SALDO_INICIAL,
       case when :empresa = 0 then '< Todas >' else CAST(:empresa AS VARCHAR(20)) end as P_EMPRESA,
       :data_base as P_DATA_BASE,
       :data_inicial as P_DATA_INICIAL,
       :data_final as P_DATA_FINAL,
       TRIM(CAST(USER AS VARCHAR(30))) as P_USUARIO
  from (
/*FONTES*/
        select m.tipo_lancamento,
               case m.tipo_data when 'VC' then 1 when 'V5' then 2 when 'AV' then 4 else 3 end as ordem,
               case m.tipo_data when 'VC' then 'VENCIDOS' when 'V5' then 'VENCIDOS 5 DIAS'
                    when 'AV' then 'A VENCER' else CAST(m.data AS VARCHAR(10)) end as descricao_data,
               m.data, m.documento, m.nome_entidade, m.tipo, m.codigo_empresa, m.situacao_aprovacao,
               ROUND(SUM(case when m.tipo = 'R' then m.valor else 0 end), 2) as valor_receita,
               ROUND(SUM(case when m.tipo = 'D' and m.situacao_aprovacao = 'A'
                               and COALESCE(m.codigo_empenho, 0) not in (-9, -10, -11)
                              then m.valor else 0 end), 2) as valor_despesa,
               ROUND(SUM(case when m.tipo = 'D' and m.situacao_aprovacao = 'A' and m.codigo_empenho = -9
                              then m.valor else 0 end), 2) as valor_pecuarista,
               ROUND(SUM(case when m.tipo = 'D' and m.situacao_aprovacao = 'A' and m.codigo_empenho = -11
                              then m.valor else 0 end), 2) as valor_comissao,
               ROUND(SUM(case when m.tipo = 'D' and m.situacao_aprovacao = 'A' and m.codigo_empenho = -10
                              then m.valor else 0 end), 2) as valor_frete,
               ROUND(SUM(case when m.tipo = 'D' and m.situacao_aprovacao <> 'A' then m.valor else 0 end), 2)
                   as valor_despesa_pendente
          from movimento m
         where m.valor > 0
           and m.data <= :data_final
           and (:inclui_vencidos <> 0 or m.tipo_data not in ('VC', 'V5'))
         group by m.tipo_lancamento, m.tipo_data, m.data, m.documento, m.nome_entidade, m.tipo,
                  m.codigo_empresa, m.situacao_aprovacao
       ) a
-- The dates of the period in order, each bucket before or after them under its label; then the
-- ordering the user picked (exactly one of the three blocks is switched on before opening). Each
-- block ends with the rest of the row's key, so that equal rows come in the same order on every
-- run and engine.
 order by a.ordem,
          case when a.ordem = 3 then CAST(a.data AS VARCHAR(10)) else a.descricao_data end
          /*DOCUMENTO(I)*/, a.tipo_lancamento, a.data, a.documento nulls last, a.nome_entidade nulls last,
                            a.tipo, a.codigo_empresa, a.situacao_aprovacao/*DOCUMENTO(F)*/
          /*ENTIDADE(I)*/, case when a.ordem <= 2 then a.nome_entidade else CAST(a.data AS VARCHAR(10)) end nulls last,
                           case when a.ordem <= 2 then CAST(a.data AS VARCHAR(10)) else a.nome_entidade end nulls last,
                           a.documento nulls last, a.tipo_lancamento, a.tipo, a.codigo_empresa,
                           a.situacao_aprovacao/*ENTIDADE(F)*/
          /*DATA(I)*/, a.data, a.tipo, a.nome_entidade nulls last, a.tipo_lancamento, a.documento nulls last,
                       a.codigo_empresa, a.situacao_aprovacao/*DATA(F)*/
