-- Q_EntradasSemSaidas: the production orders of the line and period with deboning weighings
-- and no production lot at all (key 4), on lines of the companies the user may see. The
-- orders chosen in key 1 do not restrict it. It runs on every request: the orders of the
-- period come from the index on the order's DATA and order, first (CROSS JOIN, an inner join to
-- Oracle, keeps them in the outer loop on the embedded database, whose planner may otherwise
-- read every order of the history), and a line of 0 leaves the line's condition out (a DECODE
-- of the column would hide it from the optimizer).
SELECT /*PRG #7867*/ DISTINCT TP.ID_TABELA_PCP OP
  --Entradas sem saída
  FROM TULMO_PCP.ORDEM_PRODUCAO OP
       CROSS JOIN TULMO_PCP.TABELA_PCP TP
       LEFT JOIN TULMO_PCP.FAMILIA F ON F.ID_FAMILIA = TP.ID_FAMILIA
       CROSS JOIN TULMO_PEC.PESAGEM_DESOSSA PD
       LEFT JOIN TULMO_PEC.REGISTRO_ABATE R ON R.ID_REGISTRO_ABATE = PD.ID_REGISTRO_ABATE,
       TULMO_PCP.PROCEDENCIA PR,
       TULMO_VEN.PRODUTO P
       LEFT JOIN TULMO_PCP.GRUPO GR ON GR.ID_GRUPO = P.ID_GRUPO,
       TULMO_MAT.MATERIAL M,
       TULMO_PCP.LINHA_PRODUCAO LP,
       TULMO_FIS.EMPRESA EMP
 WHERE PD.ID_ORDEM_PRODUCAO = OP.ID_ORDEM_PRODUCAO
   AND OP.ID_TABELA_PCP = TP.ID_TABELA_PCP
   AND TP.ID_LINHA_PRODUCAO = LP.ID_LINHA_PRODUCAO
   AND LP.CODIGO_EMPRESA = EMP.CODIGO_EMPRESA
   AND LP.CODIGO_EMPRESA IN (SELECT CODIGO_EMPRESA FROM TULMO.EMPRESAS_PERMITIDAS)
   AND OP.ID_PROCEDENCIA = PR.ID_PROCEDENCIA
   AND PD.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO
   AND P.CODIGO_MATERIAL = M.CODIGO_MATERIAL
   AND P.CODIGO_PRODUTO = DECODE(:CODIGO_PRODUTO, 0, P.CODIGO_PRODUTO, :CODIGO_PRODUTO)
   AND (:ID_LINHA_PRODUCAO = 0 OR LP.ID_LINHA_PRODUCAO = :ID_LINHA_PRODUCAO)
   AND ((:filtrar_data_abate = 1 AND R.DATA_ABATE BETWEEN :data_abate_inicial AND :data_abate_final)
        OR :filtrar_data_abate = 0)
   AND NOT EXISTS (SELECT 1 FROM TULMO_PCP.LOTE_ENTRADA L WHERE L.ID_TABELA_PCP = OP.ID_TABELA_PCP)
   AND OP.DATA BETWEEN :data_producao_inicial AND :data_producao_final
