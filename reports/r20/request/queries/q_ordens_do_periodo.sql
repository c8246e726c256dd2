-- InsereOrdensDoPeriodo: key 1 gets every production order with production lots of the line
-- and period, in one statement whatever the number of orders. A line of 0 and a switched-off
-- slaughter range leave their condition out. The production range is always a plain BETWEEN
-- (the widest bounds when it is switched off; the final bound is the last second of its day),
-- so the index on the production date and line drives it. The slaughter date may be null, so
-- its range keeps its switch. Only lines of the companies the user may see count.
INSERT INTO TULMO.CLAUSULA_IN (CHAVE, NUMERO)
SELECT /*PRG #7867*/ DISTINCT 1, l.id_tabela_pcp
  FROM tulmo_pcp.lote_entrada l
 WHERE (:ID_LINHA_PRODUCAO = 0 OR l.id_linha_producao = :ID_LINHA_PRODUCAO)
   AND l.data_producao BETWEEN :data_producao_inicial AND :data_producao_final
   AND ((:filtrar_data_abate = 1 AND l.data_abate BETWEEN :data_abate_inicial AND :data_abate_final)
        OR :filtrar_data_abate = 0)
   AND l.id_tabela_pcp IS NOT NULL
   AND l.id_linha_producao IN (SELECT lp.id_linha_producao
                                 FROM tulmo_pcp.linha_producao lp
                                WHERE lp.codigo_empresa IN (SELECT codigo_empresa
                                                              FROM tulmo.empresas_permitidas))
