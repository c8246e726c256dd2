-- The entries of Q_RelEntradas for every order section of the report at once: key 5 of the
-- session filter table holds one row per section (NUMERO = the order, DATA = the section's
-- production date) and takes the place of the ID_TABELA_PCP and DATA_PRODUCAO binds. Each
-- section's rows, taken apart by OP and DATA_PRODUCAO, are the per-order statement's rows in
-- its order.
-- Each branch starts from its sections (CROSS JOIN, an inner join to Oracle, keeps them in the
-- outer loop on the embedded database); the branches that need outputs on the production date
-- start from COM_SAIDA, so a section without them is dropped before its weighings are read.
-- Production and slaughter dates may carry a time of day: a lot counts on its day (>= the day,
-- and TRUNC to that day, so the index on the order and production date still drives) and the
-- slaughter date is reported by its day. Each branch keeps to the lines of the companies the
-- user may see, on the line it has joined. The traced receipt of a quartered lot (TRI, TRR, TRP
-- and its destination TR) is read lot by lot from the lot's own keys: as a view joined to the
-- lot, the embedded database would build every traced receipt of the plant's history first.
-- The receipt counts only whole (TR found); its SIF and maturation are taken under that
-- condition (its slaughter date is the lot's own).
-- LEADING(SECAO): the filter table has no statistics; the sections are few and come first.
WITH COM_SAIDA AS (
  -- the sections whose order has outputs on the section's production date, in the
  -- columns of key 5; EXISTS stops at the section's first output
  SELECT /*+ LEADING(SECAO) */ SECAO.NUMERO, SECAO.DATA
    FROM TULMO.CLAUSULA_IN SECAO
   WHERE SECAO.CHAVE = 5
     AND :AGRUPAR_HABILITACAO = 0
     AND SECAO.NUMERO IN (SELECT NUMERO FROM TULMO.CLAUSULA_IN WHERE CHAVE = 1)
     AND EXISTS (
           SELECT 1
             FROM TULMO_FIS.EMPRESA EMP,
                  TULMO_PCP.LINHA_PRODUCAO LP,
                  TULMO_PCP.LOTE_ENTRADA L,
                  TULMO_VEN.PRODUTO P
                  LEFT JOIN TULMO_VEN.TIPO_CONSERVACAO T ON T.ID_TIPO_CONSERVACAO = P.ID_TIPO_CONSERVACAO
                  LEFT JOIN TULMO_PCP.GRUPO GR ON GR.ID_GRUPO = P.ID_GRUPO,
                  TULMO_PCP.ITEM_TABELA_PCP I
                  LEFT JOIN TULMO_VEN.ORDEM_VENDA O ON O.ID_ORDEM_VENDA = I.ID_ORDEM_VENDA
                  LEFT JOIN TULMO_PEC.DESTINO_ABATE D ON D.ID_DESTINO_ABATE = O.ID_DESTINO_ABATE
            WHERE EMP.CODIGO_EMPRESA = LP.CODIGO_EMPRESA
              AND LP.ID_LINHA_PRODUCAO = L.ID_LINHA_PRODUCAO
              AND L.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO
              AND L.ID_ITEM_TABELA_PCP = I.ID_ITEM_TABELA_PCP
              AND L.ID_TABELA_PCP = SECAO.NUMERO
              AND L.DATA_PRODUCAO >= SECAO.DATA
              AND TRUNC(L.DATA_PRODUCAO) = SECAO.DATA
              AND LP.ID_LINHA_PRODUCAO = DECODE(:ID_LINHA_PRODUCAO, 0, LP.ID_LINHA_PRODUCAO, :ID_LINHA_PRODUCAO)
              AND ((:filtrar_data_abate = 1
                    AND L.DATA_ABATE BETWEEN :data_abate_inicial AND :data_abate_final)
                   OR :filtrar_data_abate = 0)
              AND ((:filtrar_destino = 1
                    AND NVL(D.SIGLA, 'MI') IN (SELECT CARACTER FROM TULMO.CLAUSULA_IN WHERE CHAVE = 3))
                   OR :filtrar_destino = 0)
              AND L.ESPECIE_MOVIMENTO <> 'DEV')
)
SELECT /*PRG #7867*/
       DESCRICAO,
       OP,
       RASTREABILIDADE,
       DATA_ABATE,
       DATA_PRODUCAO,
       CERTIFICADO_SANITARIO,
       COUNT(1) TOTAL,
       SUM(PESO) PESO,
       SIF
  FROM (SELECT /*+ LEADING(SECAO) */ DISTINCT 1 ORDEM,
               NVL(NVL(CASE WHEN TR.ID_DESTINO_ABATE IS NOT NULL THEN NVL(TRI.SIF, TRR.SIF) END, LE.CODIGO_SIF), EMP.SIF) SIF,
               F.REFERENCIA_RASTREABILIDADE,
               SECAO.DATA DATA_PRODUCAO,
               CASE
                 WHEN Q.ID_QUARTEIO IS NULL OR F.REFERENCIA_RASTREABILIDADE IS NULL
                   THEN P.CODIGO_PRODUTO || ' - ' || P.DESCRICAO
                 ELSE DECODE(F.REFERENCIA_RASTREABILIDADE,
                             1, 'TRASEIRO', 2, 'PONTA DE AGULHA', 3, 'DIANTEIRO')
               END DESCRICAO,
               R.SEQUENCIA_ABATE,
               TRUNC(NVL(R.DATA_ABATE, LE.DATA_ABATE)) DATA_ABATE,
               TRUNC(PD.DATA_MOVIMENTO) DATA_MOVIMENTO,
               PR.DESCRICAO PROCEDENCIA,
               NVL(PD.PESO, 0) PESO,
               PD.ID_PESAGEM_DESOSSA,
               TP.ID_TABELA_PCP OP,
               OP.NUMERO_CERTIFICADO CERTIFICADO_SANITARIO,
               TULMO_PCP.PKG_PARAMETROS.FORMATA_COD_RASTREABILIDADE(
                 LP.CODIGO_EMPRESA, NVL(OP.SIF, NVL(LP.SIF, EMP.SIF)),
                 NVL(R.DATA_ABATE, LE.DATA_ABATE)) RASTREABILIDADE
          FROM COM_SAIDA SECAO
               CROSS JOIN TULMO_PEC.PESAGEM_DESOSSA PD
               LEFT JOIN TULMO_PEC.REGISTRO_ABATE R ON R.ID_REGISTRO_ABATE = PD.ID_REGISTRO_ABATE
               LEFT JOIN TULMO_PEC.LOTE_ABATE LA ON LA.ID_LOTE_ABATE = R.ID_LOTE_ABATE,
               TULMO_PCP.ORDEM_PRODUCAO OP,
               TULMO_PCP.PROCEDENCIA PR,
               TULMO_PCP.TABELA_PCP TP
               LEFT JOIN TULMO_PCP.FAMILIA F ON F.ID_FAMILIA = TP.ID_FAMILIA,
               TULMO_VEN.PRODUTO P,
               TULMO_MAT.MATERIAL M,
               TULMO_PCP.LINHA_PRODUCAO LP,
               TULMO_FIS.EMPRESA EMP,
               TULMO_PCP.LOTE_ENTRADA LE
               LEFT JOIN TULMO_PCP.QUARTEIO Q ON Q.ID_LOTE_ENTRADA = LE.ID_LOTE_ENTRADA
               LEFT JOIN TULMO_VEN.ITEM_RECEPCAO_PRODUTO TRI
                      ON TRI.ID_ITEM_RECEPCAO_PRODUTO = LE.ID_ITEM_RECEPCAO_PRODUTO AND Q.ID_LOTE_ENTRADA IS NOT NULL
               LEFT JOIN TULMO_PCP.RECEPCAO_ITEM_RASTREADO TRR
                      ON TRR.ID_RECEPCAO_ITEM_RASTREADO = TRI.ID_RECEPCAO_ITEM_RASTREADO
               LEFT JOIN TULMO_VEN.RECEPCAO_PRODUTO TRP ON TRP.ID_RECEPCAO_PRODUTO = TRR.ID_RECEPCAO_PRODUTO
               LEFT JOIN TULMO_PEC.DESTINO_ABATE TR ON TR.ID_DESTINO_ABATE = TRP.ID_DESTINO_ABATE
         WHERE PD.ID_LOTE_ENTRADA = LE.ID_LOTE_ENTRADA
           AND PD.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO
           AND P.CODIGO_MATERIAL = M.CODIGO_MATERIAL
           AND OP.ID_PROCEDENCIA = PR.ID_PROCEDENCIA
           AND PD.ID_ORDEM_PRODUCAO = OP.ID_ORDEM_PRODUCAO
           AND OP.ID_TABELA_PCP = TP.ID_TABELA_PCP
           AND TP.ID_LINHA_PRODUCAO = LP.ID_LINHA_PRODUCAO
           AND LP.CODIGO_EMPRESA = EMP.CODIGO_EMPRESA
           AND LP.CODIGO_EMPRESA IN (SELECT CODIGO_EMPRESA FROM TULMO.EMPRESAS_PERMITIDAS)
           AND P.CODIGO_PRODUTO = DECODE(:CODIGO_PRODUTO, 0, P.CODIGO_PRODUTO, :CODIGO_PRODUTO)
           AND TP.ID_TABELA_PCP = SECAO.NUMERO
           AND LP.ID_LINHA_PRODUCAO = DECODE(:ID_LINHA_PRODUCAO, 0, LP.ID_LINHA_PRODUCAO, :ID_LINHA_PRODUCAO)
           AND NOT EXISTS (SELECT 1 FROM TULMO.CLAUSULA_IN C4
                            WHERE C4.CHAVE = 4 AND C4.NUMERO = TP.ID_TABELA_PCP)
        UNION ALL
        --Entradas sem saída
        SELECT /*+ LEADING(SECAO) */ DISTINCT 1 ORDEM,
               EMP.SIF SIF,
               F.REFERENCIA_RASTREABILIDADE,
               SECAO.DATA DATA_PRODUCAO,
               P.CODIGO_PRODUTO || ' - ' || P.DESCRICAO DESCRICAO,
               R.SEQUENCIA_ABATE,
               TRUNC(R.DATA_ABATE) DATA_ABATE,
               TRUNC(PD.DATA_MOVIMENTO) DATA_MOVIMENTO,
               PR.DESCRICAO PROCEDENCIA,
               NVL(PD.PESO, 0) PESO,
               PD.ID_PESAGEM_DESOSSA,
               TP.ID_TABELA_PCP OP,
               OP.NUMERO_CERTIFICADO CERTIFICADO_SANITARIO,
               TULMO_PCP.PKG_PARAMETROS.FORMATA_COD_RASTREABILIDADE(
                 LP.CODIGO_EMPRESA, NVL(OP.SIF, NVL(LP.SIF, EMP.SIF)), R.DATA_ABATE) RASTREABILIDADE
          FROM TULMO.CLAUSULA_IN SECAO
               CROSS JOIN TULMO_PEC.PESAGEM_DESOSSA PD
               LEFT JOIN TULMO_PEC.REGISTRO_ABATE R ON R.ID_REGISTRO_ABATE = PD.ID_REGISTRO_ABATE,
               TULMO_PCP.ORDEM_PRODUCAO OP,
               TULMO_PCP.PROCEDENCIA PR,
               TULMO_PCP.TABELA_PCP TP
               LEFT JOIN TULMO_PCP.FAMILIA F ON F.ID_FAMILIA = TP.ID_FAMILIA,
               TULMO_VEN.PRODUTO P
               LEFT JOIN TULMO_PCP.GRUPO GR ON GR.ID_GRUPO = P.ID_GRUPO,
               TULMO_MAT.MATERIAL M,
               TULMO_PCP.LINHA_PRODUCAO LP,
               TULMO_FIS.EMPRESA EMP
         WHERE PD.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO
           AND P.CODIGO_MATERIAL = M.CODIGO_MATERIAL
           AND OP.ID_PROCEDENCIA = PR.ID_PROCEDENCIA
           AND PD.ID_ORDEM_PRODUCAO = OP.ID_ORDEM_PRODUCAO
           AND OP.ID_TABELA_PCP = TP.ID_TABELA_PCP
           AND TP.ID_LINHA_PRODUCAO = LP.ID_LINHA_PRODUCAO
           AND LP.CODIGO_EMPRESA = EMP.CODIGO_EMPRESA
           AND LP.CODIGO_EMPRESA IN (SELECT CODIGO_EMPRESA FROM TULMO.EMPRESAS_PERMITIDAS)
           AND SECAO.CHAVE = 5
           AND TP.ID_TABELA_PCP = SECAO.NUMERO
           AND EXISTS (SELECT 1 FROM TULMO.CLAUSULA_IN C4
                        WHERE C4.CHAVE = 4 AND C4.NUMERO = TP.ID_TABELA_PCP))
 GROUP BY DESCRICAO, OP, RASTREABILIDADE, CERTIFICADO_SANITARIO, DATA_ABATE, DATA_PRODUCAO, SIF
 ORDER BY DESCRICAO NULLS LAST, OP NULLS LAST, RASTREABILIDADE NULLS LAST,
          CERTIFICADO_SANITARIO NULLS LAST, DATA_ABATE DESC NULLS FIRST, DATA_PRODUCAO NULLS LAST,
          SIF NULLS LAST
