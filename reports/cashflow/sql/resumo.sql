select /*PRG #8142*/ r.lista as LISTA, r.tipo_data as TIPO_DATA, r.data_grupo as DATA_GRUPO,
       r.grupo_empenho as GRUPO_EMPENHO, ROUND(SUM(r.valor), 2) as VALOR
  from (
--resumo
        select /*PRG #8142*/ s.lista, s.tipo_data, s.data_grupo,
               COALESCE(s.grupo,
                        case when s.receita <> 0 then 'RECEBER'
                             when s.despesa <> 0 then 'PAGAR'
                             when s.pecuarista <> 0 then 'PECUARISTA'
                             when s.comissao <> 0 then 'COMISSÕES'
                             when s.frete <> 0 then 'FRETE' end) as grupo_empenho,
               s.receita - s.despesa - s.pecuarista - s.comissao - s.frete as valor
          from (
/*FONTES*/
,
-- The movements the summaries count, with their date group and financial group.
movimento_resumo as materialized (
  select m1.*,
-- The date group: the day for the period's days, the whole bucket otherwise.
         case when m1.tipo_data = 'PR' then m1.data end as data_grupo,
-- The financial group of the account with the movement's number in a chart of the movement's
-- company. Two such accounts are a fault of the chart: the report stops and names the account.
         case when gc.contas > 1
              then kalmo.erro('Conta contábil ' || CAST(m1.conta_contabil AS VARCHAR(20))
                              || ' repetida nos planos de contas da empresa '
                              || CAST(m1.codigo_empresa AS VARCHAR(20)) || '.')
              else gc.descricao end as grupo
    from movimento m1
    left join (select pl.codigo_empresa, cc.conta, COUNT(*) as contas, MAX(ge.descricao) as descricao
                 from (
-- Chart companies: a branch uses the chart of its head company, every company its own.
                       select f.codigo_empresa_filial as codigo_empresa, f.codigo_empresa as codigo_empresa_plano
                         from kalmo_fis.filial f
                        where f.coligada = 0
                          and (f.codigo_empresa = :empresa or :empresa = 0)
                          and exists (select 1 from kalmo.empresas_permitidas ep where ep.codigo_empresa = f.codigo_empresa_filial)
                       union
                       select f.codigo_empresa_filial, f.codigo_empresa
                         from kalmo_fis.filial f
                        where f.coligada = 1
                          and f.codigo_empresa_filial = case when :empresa = 0 then f.codigo_empresa else :empresa end
                          and exists (select 1 from kalmo.empresas_permitidas ep where ep.codigo_empresa = f.codigo_empresa_filial)
                       union
                       select emp.codigo_empresa, emp.codigo_empresa
                         from kalmo_fis.empresa emp
                        where (emp.codigo_empresa = :empresa or :empresa = 0)
                          and exists (select 1 from kalmo.empresas_permitidas ep where ep.codigo_empresa = emp.codigo_empresa)
                      ) pl
                 join kalmo_fis.conta_contabil cc on cc.codigo_empresa = pl.codigo_empresa_plano
                 join kalmo_ger.grupo_empenho ge on ge.codigo_grupo_empenho = cc.codigo_grupo_empenho
                group by pl.codigo_empresa, cc.conta) gc
      on gc.codigo_empresa = m1.codigo_empresa and gc.conta = m1.conta_contabil
   where m1.valor > 0
     and m1.data <= :data_final
     and (:inclui_vencidos <> 0 or m1.tipo_data not in ('VC', 'V5'))
)
-- Each date group's list (LISTA 'D', keyed by TIPO_DATA and DATA_GRUPO) and the whole report's
-- (LISTA 'F'), each summed by financial group, empenho code and account before labelling. Every
-- movement counts in its date group's list and in the whole report's.
                select m.lista, m.tipo_data, m.data_grupo, m.grupo, m.codigo_empenho, m.conta_contabil,
                       SUM(case when m.tipo = 'R' then m.valor else 0 end) as receita,
                       SUM(case when m.tipo = 'D' and m.situacao_aprovacao = 'A'
                                 and COALESCE(m.codigo_empenho, 0) not in (-9, -10, -11)
                                then m.valor else 0 end) as despesa,
                       SUM(case when m.tipo = 'D' and m.situacao_aprovacao = 'A' and m.codigo_empenho = -9
                                then m.valor else 0 end) as pecuarista,
                       SUM(case when m.tipo = 'D' and m.situacao_aprovacao = 'A' and m.codigo_empenho = -11
                                then m.valor else 0 end) as comissao,
                       SUM(case when m.tipo = 'D' and m.situacao_aprovacao = 'A' and m.codigo_empenho = -10
                                then m.valor else 0 end) as frete
                  from (select 'D' as lista, m0.tipo_data, m0.data_grupo, m0.grupo, m0.codigo_empenho,
                               m0.conta_contabil, m0.tipo, m0.situacao_aprovacao, m0.valor
                          from movimento_resumo m0
                        union all
                        select 'F', NULL, NULL, m0.grupo, m0.codigo_empenho,
                               m0.conta_contabil, m0.tipo, m0.situacao_aprovacao, m0.valor
                          from movimento_resumo m0) m
                 group by m.lista, m.tipo_data, m.data_grupo, m.grupo, m.codigo_empenho, m.conta_contabil
               ) s
       ) r
 group by r.lista, r.tipo_data, r.data_grupo, r.grupo_empenho
 order by r.lista, r.tipo_data, r.data_grupo,
          case when r.grupo_empenho is null then 1 else 0 end, r.grupo_empenho
