select /*PRG #8142*/ ROUND(SUM(p.valor), 2) as SALDO
-- The proposal is an amount of money: to the cent, as the form shows it (accounts in another
-- currency convert to fractions of a cent).
  from (
-- Bank accounts of the cash flow (active, of the local company or of all when 0), each with the
-- factor that turns its currency into local currency at the base date.
        with conta as (
          select cc.sequencial_conta_corrente, cc.valor_limite,
                 kalmo_fin.valor_indice(cc.codigo_indice, :data_base) as indice
            from kalmo_fin.conta_corrente cc
           where cc.incide_fluxo = 1
             and cc.ativa = 'S'
             and (cc.codigo_empresa = :codigo_empresa_local or :codigo_empresa_local = 0)
        )
-- Balance before the earlier of base date and start.
        select kalmo_fin.saldo_anterior(c.sequencial_conta_corrente,
                   case when :data_base < :data_inicial then :data_base else :data_inicial end) * c.indice as valor
          from conta c
        union all
-- Credits less debits of the period up to the base date, and the credit limit of each account
-- that moved.
        select SUM(COALESCE(s.valor_credito, 0) - COALESCE(s.valor_debito, 0)) * c.indice
                   + COALESCE(c.valor_limite, 0)
          from conta c
          join kalmo_fin.saldo_conta s on s.sequencial_conta_corrente = c.sequencial_conta_corrente
         where s.data between :data_inicial and :data_final
           and s.data <= :data_base
         group by c.sequencial_conta_corrente, c.indice, c.valor_limite
        union all
-- Post-dated cheques issued up to the base date, due after it and not cleared by then.
        select mb.valor
          from conta c
          join kalmo_fin.movimento_bancario mb on mb.sequencial_conta_corrente = c.sequencial_conta_corrente
          join kalmo_fin.especie_movimento em on em.codigo_especie_movimento = mb.codigo_especie_movimento
         where em.tipo = 'D'
           and em.compensacao = 1
           and (mb.situacao <> 'C' or (mb.situacao = 'C' and mb.data_conciliacao > :data_base))
           and mb.data <= :data_base
           and mb.data_vencimento > :data_base
        union all
-- Electronic payments sent in the period.
        select -kalmo_fin.total_pagar_eletronico(pe.sequencial_pagamento)
          from conta c
          join kalmo_fin.pagamento_eletronico pe on pe.sequencial_conta_corrente = c.sequencial_conta_corrente
         where pe.situacao = 'E'
           and pe.data_pagamento between :data_inicial and :data_final
       ) p
