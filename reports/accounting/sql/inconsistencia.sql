SELECT i.*, substr(i.descricao_erro, 1, 250) AS descricao
  FROM KALMO_FIS.INCONSISTENCIA_CONTABILIZACAO i
 ORDER BY i.data, i.especie
