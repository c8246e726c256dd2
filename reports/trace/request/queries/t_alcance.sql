-- One level each way from the start, in one statement: forward, every box of the orders that
-- consumed a traced input (key 23); backward, every weighing of the orders of the start boxes
-- (key 22). :ADIANTE and :ATRAS switch each way on (1) or off (0). Only the start's own keys
-- are read, so neither way feeds the other. Lines of companies the user may not see give nothing.
-- The unary + keeps the receipt column's index out: nearly every box has it null, and that
-- index would read them all instead of the order's own.
SELECT /*PRG #7867*/ 23 CHAVE, L.ID_LOTE_ENTRADA NUMERO
  FROM TULMO_PCP.LOTE_ENTRADA L,
       TULMO_PCP.ITEM_TABELA_PCP I,
       TULMO_PCP.LINHA_PRODUCAO LP
 WHERE :ADIANTE = 1
   AND LP.ID_LINHA_PRODUCAO = L.ID_LINHA_PRODUCAO
   AND LP.CODIGO_EMPRESA IN (SELECT CODIGO_EMPRESA FROM TULMO.EMPRESAS_PERMITIDAS)
   AND L.ID_TABELA_PCP IN (SELECT OP.ID_TABELA_PCP
                             FROM TULMO.CLAUSULA_IN W,
                                  TULMO_PEC.PESAGEM_DESOSSA PD,
                                  TULMO_PCP.ORDEM_PRODUCAO OP
                            WHERE W.CHAVE = 20
                              AND PD.ID_PESAGEM_DESOSSA = W.NUMERO
                              AND OP.ID_ORDEM_PRODUCAO = PD.ID_ORDEM_PRODUCAO)
   AND I.ID_ITEM_TABELA_PCP = L.ID_ITEM_TABELA_PCP
   AND L.ID_ITEM_LOTE_DEVOLUCAO IS NULL
   AND +L.ID_ITEM_RECEPCAO_PRODUTO IS NULL
   AND L.ESPECIE_MOVIMENTO <> 'DEV'
UNION ALL
SELECT 22 CHAVE, PD.ID_PESAGEM_DESOSSA NUMERO
  FROM TULMO_PCP.ORDEM_PRODUCAO OP,
       TULMO_PEC.PESAGEM_DESOSSA PD,
       TULMO_PCP.TABELA_PCP TP,
       TULMO_PCP.LINHA_PRODUCAO LP
 WHERE :ATRAS = 1
   AND TP.ID_TABELA_PCP = OP.ID_TABELA_PCP
   AND LP.ID_LINHA_PRODUCAO = TP.ID_LINHA_PRODUCAO
   AND LP.CODIGO_EMPRESA IN (SELECT CODIGO_EMPRESA FROM TULMO.EMPRESAS_PERMITIDAS)
   AND OP.ID_TABELA_PCP IN (SELECT L.ID_TABELA_PCP
                              FROM TULMO.CLAUSULA_IN S,
                                   TULMO_PCP.LOTE_ENTRADA L
                             WHERE S.CHAVE = 21
                               AND L.ID_LOTE_ENTRADA = S.NUMERO)
   AND PD.ID_ORDEM_PRODUCAO = OP.ID_ORDEM_PRODUCAO
