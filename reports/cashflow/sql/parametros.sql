select /*PRG #8142*/
-- The report's parameters as its headers print them, one row: the headers read them from here,
-- so that a report without movements still says what it was made for. The opening balance is
-- not among them: the headers print the one the report's cash position starts from.
       case when :empresa_local = 0 then '< Todas >' else CAST(:empresa_local AS VARCHAR(20)) end as P_EMPRESA_LOCAL,
       case when :empresa = 0 then '< Todas >' else CAST(:empresa AS VARCHAR(20)) end as P_EMPRESA,
       :data_base as P_DATA_BASE,
       :data_inicial as P_DATA_INICIAL,
       :data_final as P_DATA_FINAL,
       CAST(USER AS VARCHAR(30)) as P_USERNAME,
       TRIM(CAST(USER AS VARCHAR(30))) as P_USUARIO,
-- "Dados até ..." when the report reads a standby, else empty
       CAST(:dados_ate AS VARCHAR(40)) as P_DADOS_ATE
  from dual
