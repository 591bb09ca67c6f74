select /*PRG #8142*/ incluir_titulo_pendente_fluxo from kalmo_fin.parametros 
 where codigo_empresa = :codigo_empresa 
