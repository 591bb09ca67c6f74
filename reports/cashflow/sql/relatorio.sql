--sintetico
select /*PRG #8142*/
       case when l.ordem = 2 then
            case ((kalmo.dias_entre('1900-01-07', l.data) % 7) + 7) % 7
                 when 0 then 'DOM' when 1 then 'SEG' when 2 then 'TER' when 3 then 'QUA'
                 when 4 then 'QUI' when 5 then 'SEX' else 'SÁB' end
       end as SEMANA,
       l.ordem as ORDEM,
       case l.ordem when 1 then 'VENCIDOS' when 3 then 'A VENCER'
            else CAST(l.data AS VARCHAR(10)) end as DATA,
       SUBSTR(CAST(:data_inicial AS VARCHAR(10)), 9, 2) || '/' || SUBSTR(CAST(:data_inicial AS VARCHAR(10)), 6, 2)
           || '/' || SUBSTR(CAST(:data_inicial AS VARCHAR(10)), 1, 4) as PRIMEIRA_DATA,
       case when l.ordem = 1 then 'S' else 'N' end as PRIMEIRA_LINHA,
       l.valor_receita as VALOR_RECEITA,
       l.valor_despesa_bruta as VALOR_DESPESA_BRUTA,
       l.valor_pecuarista as VALOR_PECUARISTA,
       l.valor_comissao as VALOR_COMISSAO,
       l.valor_frete as VALOR_FRETE,
       l.valor_despesa_pendente as VALOR_DESPESA_PENDENTE,
       l.ordem_movimentos as ORDEM_MOVIMENTOS,
       ROUND(l.valor_despesa_bruta - l.valor_pecuarista - l.valor_comissao - l.valor_frete, 2) as VALOR_DESPESA,
       ROUND(:saldo_inicial + SUM(l.valor_receita - l.valor_despesa_bruta)
                                 over (order by l.ordem_movimentos rows between unbounded preceding and current row),
             2) as SALDO_FINAL,
       ROUND(l.valor_receita - l.valor_despesa_bruta, 2) as SALDO_DIA,
       case when :empresa_local = 0 then '< Todas >' else CAST(:empresa_local AS VARCHAR(20)) end as P_EMPRESA_LOCAL,
       case when :empresa = 0 then '< Todas >' else CAST(:empresa AS VARCHAR(20)) end as P_EMPRESA,
       :data_base as P_DATA_BASE,
       :data_inicial as P_DATA_INICIAL,
       :data_final as P_DATA_FINAL,
       CAST(USER AS VARCHAR(30)) as P_USERNAME,
       :saldo_inicial as P_SALDO_INICIAL,
-- The options the figures were made with, so that rows kept from a run say what they are.
       case when :inclui_vencidos <> 0 then 'S' else 'N' end as P_INCLUI_VENCIDOS,
       CAST(:previsao_compras AS VARCHAR(1)) as P_PREVISAO_COMPRAS,
       CAST(:previsao_gado AS VARCHAR(1)) as P_PREVISAO_GADO,
       CAST(:previsao_comissao AS VARCHAR(1)) as P_PREVISAO_COMISSAO,
       CAST(:previsao_frete AS VARCHAR(1)) as P_PREVISAO_FRETE
  from (
-- Lines: everything overdue (VC) in one line, each day of the period and each day of a forecast
-- always in the period's bucket in a line of its own, everything after the period (AV) in one
-- line; numbered in line order before the overdue line is left out.
        select d.ordem, d.data,
               ROUND(SUM(case when d.tipo = 'R' then d.valor else 0 end), 2) as valor_receita,
               ROUND(SUM(case when d.tipo = 'D' and d.situacao_aprovacao <> 'N' then d.valor else 0 end), 2)
                   as valor_despesa_bruta,
               ROUND(SUM(case when d.tipo = 'D' and d.situacao_aprovacao <> 'N' and d.codigo_empenho = -9
                              then d.valor else 0 end), 2) as valor_pecuarista,
               ROUND(SUM(case when d.tipo = 'D' and d.situacao_aprovacao <> 'N' and d.codigo_empenho = -11
                              then d.valor else 0 end), 2) as valor_comissao,
               ROUND(SUM(case when d.tipo = 'D' and d.situacao_aprovacao <> 'N' and d.codigo_empenho = -10
                              then d.valor else 0 end), 2) as valor_frete,
               ROUND(SUM(case when d.tipo = 'D' and d.situacao_aprovacao = 'N' then d.valor else 0 end), 2)
                   as valor_despesa_pendente,
               ROW_NUMBER() over (order by d.ordem, d.data) as ordem_movimentos
          from (
/*FONTES*/
                select case m.tipo_data when 'VC' then 1 when 'AV' then 3 else 2 end as ordem,
                       case when m.tipo_data in ('VC', 'AV') then null else m.data end as data,
                       m.tipo, m.codigo_empenho, m.situacao_aprovacao, m.valor
                  from movimento m
                 where m.valor > 0
               ) d
         group by d.ordem, d.data
       ) l
-- The overdue line counts only with the overdue option. The opening balance enters once, on
-- the first line that remains.
 where l.ordem <> 1 or :inclui_vencidos <> 0
 order by l.ordem, l.data
