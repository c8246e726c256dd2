-- The orders a trace reaches (key 24): the orders of the traced inputs and of the start boxes,
-- on lines of the companies the user may see (the start keys already hold no other).
SELECT /*PRG #7867*/ DISTINCT 24 CHAVE, OP.ID_TABELA_PCP NUMERO
  FROM TULMO.CLAUSULA_IN W,
       TULMO_PEC.PESAGEM_DESOSSA PD,
       TULMO_PCP.ORDEM_PRODUCAO OP
 WHERE W.CHAVE = 20
   AND PD.ID_PESAGEM_DESOSSA = W.NUMERO
   AND OP.ID_ORDEM_PRODUCAO = PD.ID_ORDEM_PRODUCAO
UNION
SELECT 24 CHAVE, L.ID_TABELA_PCP NUMERO
  FROM TULMO.CLAUSULA_IN S,
       TULMO_PCP.LOTE_ENTRADA L
 WHERE S.CHAVE = 21
   AND L.ID_LOTE_ENTRADA = S.NUMERO
