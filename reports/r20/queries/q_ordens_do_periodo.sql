-- InsereOrdensDoPeriodo: key 1 gets every production order with production lots of the line
-- and period, in one statement whatever the number of orders. A line of 0 and a switched-off
-- range leave their condition out. Only lines of the companies the user may see count.
INSERT INTO TULMO.CLAUSULA_IN (CHAVE, NUMERO)
SELECT /*PRG #7867*/ DISTINCT 1, l.id_tabela_pcp
  FROM tulmo_pcp.lote_entrada l
 WHERE (:id_linha_producao = 0 OR l.id_linha_producao = :id_linha_producao)
   AND ((:filtrar_data_producao = 1
         AND l.data_producao BETWEEN :data_producao_inicial AND :data_producao_final)
        OR :filtrar_data_producao = 0)
   AND ((:filtrar_data_abate = 1 AND l.data_abate BETWEEN :data_abate_inicial AND :data_abate_final)
        OR :filtrar_data_abate = 0)
   AND l.id_tabela_pcp IS NOT NULL
   AND l.id_linha_producao IN (SELECT lp.id_linha_producao
                                 FROM tulmo_pcp.linha_producao lp
                                WHERE lp.codigo_empresa IN (SELECT codigo_empresa
                                                              FROM tulmo.empresas_permitidas))
