--detalhe
select /*PRG #8142*/ d.data as DATA,
       d.documento as DOCUMENTO,
       d.nome_entidade as NOME_ENTIDADE,
       SUM(d.valor) as VALOR
  from (
/*FONTES*/
-- The movements of the daily query, each on the line the daily query puts it (1 overdue, 2 its
-- day, 3 after the period) and in the column it counts in there: receipts, then expenses awaiting
-- approval, then the cattle, commission and freight parts of the counted expenses, the rest in
-- the ordinary expenses.
        select case m.tipo_data when 'VC' then 1 when 'AV' then 3 else 2 end as ordem,
               m.data, m.documento, m.nome_entidade,
               case when m.tipo = 'R' then 'RECEITA'
                    when m.situacao_aprovacao = 'N' then 'PENDENTE'
                    when m.codigo_empenho = -9 then 'PECUARISTA'
                    when m.codigo_empenho = -11 then 'COMISSAO'
                    when m.codigo_empenho = -10 then 'FRETE'
                    else 'DESPESA' end as coluna,
               m.valor
          from movimento m
         where m.valor > 0
       ) d
-- One line and column of the daily report; a day line also by its day. The sum is not rounded
-- per document: the rows add up to the line's figure as the daily query rounds it.
 where d.ordem = :ordem
   and (d.ordem <> 2 or d.data = :dia)
   and d.coluna = :coluna
 group by d.data, d.documento, d.nome_entidade
 order by d.data, d.documento nulls last, d.nome_entidade nulls last
